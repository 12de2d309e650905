/*
 * Static commands that bring a photo into the main window and write pictures out, all working
 * through MainWindowHost. Opening goes through the open dialog, either shown or only given a name,
 * and then openChosen raises the hand-off's FromFile flag around OpenChild. Captures and pastes
 * both end in openFromClipboard, which takes the next free Temp number and raises FromClipboard.
 * Saving follows one pattern: ask a dialog, write under a busy cursor (through the scratch view
 * and IO, or through ImageFile for a composition), then report a failed status by message. The
 * photographic outputs reuse one dialog per run, kept as a child of the frame.
 */
#include "PhotoCommands.h"

#include "BusyCursor.h"
#include "CompositionExport.h"
#include "ImageFile.h"
#include "MainWindowHost.h"
#include "PictureImage.h"
#include "SaneDevice.h"
#include "TF_FILHO.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TOpenImageDialog.h"
#include "TSaveImageDialog.h"
#include "TwainSource.h"
#include "WorkName.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>

void PhotoCommands::OpenWithDialog(MainWindowHost &w)
{
    QDir::setCurrent(w.HandOff().AppDir);
    w.ClickMoveTool();
    w.OpenDialog()->SetInitialDir(w.HandOff().AppDir);
    // Only an accepted dialog goes on; openChosen reads the chosen name back from the dialog
    // itself.
    if (w.OpenDialog()->Execute())
        openChosen(w);
}

void PhotoCommands::OpenFile(MainWindowHost &w, const QString &fileName)
{
    w.ClickMoveTool();
    // The dialog is never shown here, only filled, so openChosen finds an absolute path just as it
    // would after a choice.
    w.OpenDialog()->SetFileName(QFileInfo(fileName).absoluteFilePath());
    openChosen(w);
}

void PhotoCommands::openChosen(MainWindowHost &w)
{
    // The flag is raised only around OpenChild and lowered on both branches, so windows made later
    // by other paths do not see it.
    w.HandOff().FromFile = true;
    w.SwitchCollection(QStringLiteral("Quenda5"), false);
    // A missing path or a folder gives a warning instead of a window.
    if (QFileInfo(w.OpenDialog()->FileName()).isFile())
        w.OpenChild();
    else
        w.ShowFileMessage(QStringLiteral("Arquivo não encontrado."), w.OpenDialog()->FileName(),
                          QStringLiteral("WARNING"));
    w.HandOff().FromFile = false;
}

void PhotoCommands::Capture(MainWindowHost &w)
{
    w.ClickMoveTool();
    Picture24 picture;
    const ImageStatus status = w.CaptureSource()->Acquire(&w.Frame(), picture);
    if (!status) {
        // Why, in the status bar; with no device at all, in the box too,
        // with where to choose one.
        const QString why = w.TranslateText(QString::fromStdString(status.message));
        const char *hint = TwainSource::HintFor(status.message);
        const QString todo = hint ? w.TranslateText(QString::fromUtf8(hint)) : QString();
        w.Frame().statusBar()->showMessage((why + QLatin1Char(' ') + todo).trimmed());
        QString text = QStringLiteral("Captura Twain falhou.");
        // Only the no-device case puts the reason and the hint in the box; any other failure shows
        // just the fixed text.
        if (status.message == SaneDevice::kNoDevice)
            text = w.TranslateText(text) + QLatin1Char('\n') + why + QLatin1Char('\n') + todo;
        w.ShowMessage(text, QStringLiteral("QUENDA"));
        return;
    }
    w.ScratchView()->SetBitmap(std::move(picture));
    // The capture travels through the clipboard, as a paste does.
    w.ScratchProc()->CopyToClipboard();
    // The capture is opened only if the copy left a bitmap on the clipboard; otherwise nothing
    // more is said.
    if (TImageProc::ClipboardHasBitmap())
        openFromClipboard(w);
}

void PhotoCommands::Paste(MainWindowHost &w)
{
    // The check comes before ClickMoveTool, so a refused paste leaves the tool as it was.
    if (!TImageProc::ClipboardHasBitmap()) {
        w.ShowMessage(QStringLiteral("O Clipboard não contém Bitmap."), QStringLiteral("QUENDA"));
        return;
    }
    w.ClickMoveTool();
    openFromClipboard(w);
}

void PhotoCommands::openFromClipboard(MainWindowHost &w)
{
    // Captures and pastes share the numbering of their Temp files.
    w.HandOff().CaptureCount = w.HandOff().FreeTempNumber(w.HandOff().CaptureCount + 1);
    w.HandOff().FromClipboard = true;
    w.OpenChild();
    w.HandOff().FromClipboard = false;
}

void PhotoCommands::SaveAs(MainWindowHost &w)
{
    // With no active composition, nothing is saved and nothing is said.
    TF_FILHO *c = w.ActiveComposition();
    if (!c)
        return;
    // The composition as drawn: the photo at its zoom and scroll, the hair
    // at its place, cut to the client area.
    SavePicture(w, PictureImage::FromQImage(c->grab().toImage(), c->palette().color(QPalette::Window)));
}

void PhotoCommands::SavePicture(MainWindowHost &w, const Picture24 &picture)
{
    w.SaveDialog()->SetInitialDir(w.HandOff().AppDir);
    if (!w.SaveDialog()->Execute())
        return;
    ImageStatus status;
    {
        // The cursor lives only inside this block, so it is restored before any message box opens.
        BusyCursor busy;
        w.ScratchView()->SetBitmap(picture);
        w.ScratchIO()->Options() = w.SaveDialog()->Options();
        status = w.ScratchIO()->SaveToFile(w.SaveDialog()->FileName());
    }
    if (!status)
        w.ShowFileMessage(QString::fromStdString(status.message), w.SaveDialog()->FileName(),
                          QStringLiteral("QUENDA"));
}

namespace {
// "JPEG files", the second entry of the dialogs' filter list.
constexpr int kJpegEntry = 2;

// The photographic outputs' dialog: one for the run, so its folder and
// format are remembered between saves.
TSaveImageDialog *photoDialog(MainWindowHost &w)
{
    const QString name = QStringLiteral("SD_FOTO");
    // Looked up by object name among the frame's direct children, so a folder or format changed by
    // a save carries over to the next one.
    if (auto *d = w.Frame().findChild<TSaveImageDialog *>(name, Qt::FindDirectChildrenOnly))
        return d;
    // Parented to the frame, which deletes it with itself; the defaults below are set only on this
    // first creation.
    auto *d = new TSaveImageDialog(name, &w.Frame());
    d->SetDefaultExt(QStringLiteral("jpg"));
    d->SetFilterIndex(kJpegEntry);
    SaveOptions options = d->Options();
    options.jpegQuality = PhotoCommands::kPhotoJpegQuality;
    d->SetOptions(options);
    d->SetInitialDir(PhotoCommands::PicturesFolder());
    return d;
}
} // namespace

QString PhotoCommands::PicturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty Pictures location, or one that is not a folder, falls back to the home folder.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

TSaveImageDialog *PhotoCommands::askPhotographFile(MainWindowHost &w, const QString &title)
{
    TSaveImageDialog *dialog = photoDialog(w);
    dialog->SetTitle(title);
    // Where the last one went, if it is still there.
    if (!QFileInfo(dialog->InitialDir()).isDir())
        dialog->SetInitialDir(PicturesFolder());
    dialog->SetFileName(QDir(dialog->InitialDir()).filePath(WorkName::Suggested(w)));
    // A cancelled dialog gives nullptr, and both callers stop without writing.
    return dialog->Execute() ? dialog : nullptr;
}

void PhotoCommands::photographWritten(MainWindowHost &w, TSaveImageDialog *dialog, const ImageStatus &status)
{
    if (!status) {
        w.ShowFileMessage(QString::fromStdString(status.message), dialog->FileName(),
                          QStringLiteral("QUENDA"));
        return;
    }
    // Only a successful write moves the next initial folder to where this file went; a failure
    // keeps the previous one.
    dialog->SetInitialDir(QFileInfo(dialog->FileName()).absolutePath());
}

void PhotoCommands::SavePhotograph(MainWindowHost &w, const Picture24 &picture, const QString &title)
{
    TSaveImageDialog *dialog = askPhotographFile(w, title);
    if (!dialog)
        return;
    ImageStatus status;
    {
        BusyCursor busy;
        w.ScratchView()->SetBitmap(picture);
        w.ScratchIO()->Options() = dialog->Options();
        status = w.ScratchIO()->SaveToFile(dialog->FileName());
    }
    photographWritten(w, dialog, status);
}

void PhotoCommands::SaveComposition(MainWindowHost &w, const CompositionModel &model, const QString &title)
{
    TSaveImageDialog *dialog = askPhotographFile(w, title);
    if (!dialog)
        return;
    ImageStatus status;
    {
        BusyCursor busy;
        CompositionExport rows(model);
        status = ImageFile::save(TImageIO::LocalPath(dialog->FileName()), rows, dialog->Options());
    }
    photographWritten(w, dialog, status);
}
