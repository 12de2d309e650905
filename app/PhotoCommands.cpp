#include "PhotoCommands.h"

#include "BusyCursor.h"
#include "PictureImage.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TOpenImageDialog.h"
#include "TSaveImageDialog.h"
#include "SaneDevice.h"
#include "TwainSource.h"

#include <QStatusBar>

#include <QDir>
#include <QFileInfo>

void PhotoCommands::OpenWithDialog(TF_HAIR &w)
{
    QDir::setCurrent(w.m_handOff.AppDir);
    w.ClickMoveTool();
    w.OD_ABRIR->SetInitialDir(w.m_handOff.AppDir);
    if (w.OD_ABRIR->Execute())
        openChosen(w);
}

void PhotoCommands::OpenFile(TF_HAIR &w, const QString &fileName)
{
    w.ClickMoveTool();
    w.OD_ABRIR->SetFileName(QFileInfo(fileName).absoluteFilePath());
    openChosen(w);
}

void PhotoCommands::openChosen(TF_HAIR &w)
{
    w.m_handOff.FromFile = true;
    w.switchCollection(QStringLiteral("Quenda5"), false);
    if (QFileInfo(w.OD_ABRIR->FileName()).isFile())
        w.OpenChild();
    else
        w.ShowFileMessage(QStringLiteral("Arquivo não encontrado."), w.OD_ABRIR->FileName(),
                          QStringLiteral("WARNING"));
    w.m_handOff.FromFile = false;
}

void PhotoCommands::Capture(TF_HAIR &w)
{
    w.ClickMoveTool();
    Picture24 picture;
    const ImageStatus status = w.Twain->Acquire(&w, picture);
    if (!status) {
        // Why, in the status bar; with no device at all, in the box too,
        // with where to choose one.
        const QString why = w.TranslateText(QString::fromStdString(status.message));
        const char *hint = TwainSource::HintFor(status.message);
        const QString todo = hint ? w.TranslateText(QString::fromUtf8(hint)) : QString();
        w.statusBar()->showMessage((why + QLatin1Char(' ') + todo).trimmed());
        QString text = QStringLiteral("Captura Twain falhou.");
        if (status.message == SaneDevice::kNoDevice)
            text = w.TranslateText(text) + QLatin1Char('\n') + why + QLatin1Char('\n') + todo;
        w.ShowMessage(text, QStringLiteral("QUENDA"));
        return;
    }
    w.ImageView1->SetBitmap(std::move(picture));
    // The capture travels through the clipboard, as a paste does.
    w.ImageProc1->CopyToClipboard();
    if (TImageProc::ClipboardHasBitmap())
        openFromClipboard(w);
}

void PhotoCommands::Paste(TF_HAIR &w)
{
    if (!TImageProc::ClipboardHasBitmap()) {
        w.ShowMessage(QStringLiteral("O Clipboard não contém Bitmap."), QStringLiteral("QUENDA"));
        return;
    }
    w.ClickMoveTool();
    openFromClipboard(w);
}

void PhotoCommands::openFromClipboard(TF_HAIR &w)
{
    // Captures and pastes share the numbering of their Temp files.
    w.m_handOff.CaptureCount += 1;
    w.m_handOff.FromClipboard = true;
    w.OpenChild();
    w.m_handOff.FromClipboard = false;
}

void PhotoCommands::SaveAs(TF_HAIR &w)
{
    TF_FILHO *c = w.ActiveComposition();
    if (!c)
        return;
    // The composition as drawn: the photo at its zoom and scroll, the hair
    // at its place, cut to the client area.
    SavePicture(w, PictureImage::FromQImage(c->grab().toImage(), c->palette().color(QPalette::Window)));
}

void PhotoCommands::SavePicture(TF_HAIR &w, const Picture24 &picture)
{
    w.SD_SALVAR->SetInitialDir(w.m_handOff.AppDir);
    if (!w.SD_SALVAR->Execute())
        return;
    ImageStatus status;
    {
        BusyCursor busy;
        w.ImageView1->SetBitmap(picture);
        w.ImageIO1->Options() = w.SD_SALVAR->Options();
        status = w.ImageIO1->SaveToFile(w.SD_SALVAR->FileName());
    }
    if (!status)
        w.ShowFileMessage(QString::fromStdString(status.message), w.SD_SALVAR->FileName(),
                          QStringLiteral("QUENDA"));
}
