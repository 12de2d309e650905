#include "CompositionBuilder.h"

#include "BusyCursor.h"
#include "CompositionHandOff.h"
#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairColouring.h"
#include "HairFileLoader.h"
#include "HairFiles.h"
#include "HairOverlayView.h"
#include "PhotoFraming.h"
#include "TImage.h"
#include "TImageIO.h"
#include "TImageProc.h"
#include "TImageView.h"

#include <QFileInfo>
#include <QMdiSubWindow>

void CompositionBuilder::fail(const QString &message, const QString &fileName)
{
    p.m_built = false;
    p.m_buildError = message;
    p.m_buildErrorFile = fileName;
}

bool CompositionBuilder::PhotoLost() const
{
    p.Image1->Bitmap();
    return !p.Image1->DecodeFailure().empty();
}

void CompositionBuilder::ClosePhotoLost(const QString &message)
{
    // As if the file had failed to open: a window whose photo is only its
    // preview enlarged would be worked on and saved as the client's photo.
    CompositionHost *host = p.m_host;
    const QString file = p.lblFilename;
    if (auto *window = qobject_cast<QMdiSubWindow *>(p.m_widget->parentWidget()))
        window->close();
    else
        p.m_widget->close();
    host->ShowFileMessage(message, file, QStringLiteral("QUENDA"));
}

bool CompositionBuilder::restoreSourcePhoto()
{
    CompositionHandOff &h = p.m_host->HandOff();
    const ImageStatus status = p.ImageIO1->LoadFromFile(h.SourcePhotoFile);
    if (!status) {
        fail(QString::fromStdString(status.message), h.SourcePhotoFile);
        return false;
    }
    p.lblFilename = h.SourcePhotoFile;
    p.lblTipo = h.HairType;
    // Zoom first, so the offsets are clamped against the zoomed size.
    p.Image1->SetZoom(h.SourceZoom);
    p.Image1->SetViewY(h.SourceViewY);
    p.Image1->SetViewX(h.SourceViewX);
    return true;
}

bool CompositionBuilder::readPhotoFile()
{
    CompositionHandOff &h = p.m_host->HandOff();
    const QString fileName = p.m_host->OpenDialogFileName();
    const ImageStatus status = p.ImageIO1->LoadFromFile(fileName);
    if (!status) {
        fail(QString::fromStdString(status.message), fileName);
        return false;
    }
    p.lblFilename = fileName;
    p.m_photoOwnFile = fileName;
    p.Hair = h.CatalogueFolder;
    p.HairNumber = 1;
    p.m_widget->setWindowTitle(QStringLiteral("1"));
    p.Image2->move(0, 0);
    p.Image2->hide();
    return true;
}

bool CompositionBuilder::pasteClipboardPhoto()
{
    CompositionHandOff &h = p.m_host->HandOff();
    // Each paste takes the undo snapshot first, so after the second one
    // the snapshot holds the pasted picture itself.
    const bool first = p.ImageProc1->PasteFromClipboard();
    p.Image1->Refresh();
    const bool second = first && p.ImageProc1->PasteFromClipboard();
    h.FromClipboard = false;
    if (!second) {
        fail(QStringLiteral("O Clipboard não contém Bitmap."));
        return false;
    }
    p.HairNumber = 1;
    const QString temp = HairFiles::TempPhotoPath(h.AppDir, h.CatalogueFolder, h.CaptureCount);
    h.Claim(temp);
    const ImageStatus saved = p.ImageIO1->SaveToFile(temp);
    if (!saved) {
        // An installed salon below /usr or a folder of another user: say
        // what to do rather than only that the file failed.
        const QString folder = QFileInfo(temp).absolutePath();
        if (QFileInfo(folder).isDir() && !HairFiles::CanWriteIn(folder)) {
            fail(QStringLiteral("A pasta do salão não permite gravação. Inicie o Quenda com --home e "
                                "uma pasta onde seja possível gravar."));
            return false;
        }
        fail(QString::fromStdString(saved.message), temp);
        return false;
    }
    p.lblFilename = temp;
    const ImageStatus reloaded = p.ImageIO1->LoadFromFile(temp);
    if (!reloaded) {
        fail(QString::fromStdString(reloaded.message), temp);
        return false;
    }
    return true;
}

void CompositionBuilder::Build()
{
    BusyCursor busy;
    CompositionHandOff &h = p.m_host->HandOff();
    p.PresetIndex = 0;
    m_framing.SetClientSize(CompositionParts::kClientWidth, CompositionParts::kClientHeight);
    p.m_built = true;
    // A consultation being opened: the window is built from its model once
    // created (CompositionRestore); nothing is read from a file.
    if (h.FromConsultation)
        return;

    if (h.FromFile && !readPhotoFile())
        return;
    if (h.FromClipboard && !pasteClipboardPhoto())
        return;
    if (h.InsertPending || h.ReplayPending)
        p.m_photoOwnFile = h.SourcePhotoOwnFile;
    if (h.InsertPending) {
        if (!restoreSourcePhoto())
            return;
        p.m_host->ClickMoveTool();
        p.Hair = h.CatalogueFolder;
        p.HairNumber = h.PendingHairId.trimmed().toInt();
        p.lblTipo = (h.HairType == QLatin1String("7")) ? QStringLiteral("0") : h.HairType;
        if (m_files.ExistingHairFile(p.HairNumber).isEmpty())
            p.HairNumber = 1;
        p.m_widget->setWindowTitle(QString::number(p.HairNumber));
    }
    if (h.ReplayPending) {
        if (!restoreSourcePhoto())
            return;
        p.Hair = h.CatalogueFolder;
        h.CopyNumber += 1;
        p.HairNumber = h.CopyNumber;
        p.lblTipo = (h.HairType == QLatin1String("7")) ? QStringLiteral("0") : h.HairType;
        if (m_files.ExistingHairFile(p.HairNumber).isEmpty())
            p.HairNumber = 1;
        p.m_widget->setWindowTitle(QString::number(p.HairNumber));
    }
    if (h.HairType == QLatin1String("7"))
        h.HairType = QStringLiteral("0");
    p.lblTipo = h.HairType;
    p.Hair = h.CatalogueFolder;

    // An insert or a replay starts from a copy of its source's model; the
    // photo is the one just read from the file, as the window shows it.
    const bool copied = (h.InsertPending || h.ReplayPending) && h.SourceModel;
    if (copied) {
        CompositionModel copy = *h.SourceModel;
        // Her own hair brushed away stays with the photo, but the new hair
        // need not cover what the old one did: the strokes show only under
        // it, never as a patch of skin beside the face.
        ClientHairLayer carried = copy.ClientHair();
        carried.KeepUnderHair();
        copy.SetClientHair(std::move(carried));
        p.m_document.Reset(std::move(copy));
    }
    // A replay or an insert copies the source's colouring onto its hair.
    const ShadeRecipe shade = p.m_document.Model().Shade();
    h.SourceModel.reset();
    // A photo still being decoded joins the model when it is first asked
    // for (Model()), so opening does not wait for it.
    if (!p.Image1->PictureDecoding()) {
        const Picture24 &photo = p.Image1->Bitmap();
        const CompositionModel::PicturePtr &same = p.m_document.Model().OriginalPhoto();
        m_view.Apply(CompositionOperation::Photo(
            p.lblFilename.toStdString(), same && *same == photo ? same : CompositionModel::Share(photo)));
    } else {
        m_view.Apply(CompositionOperation::PhotoFile(p.lblFilename.toStdString()));
    }
    m_view.Apply(CompositionOperation::SoftEdges(p.m_softEdges));
    // Hiding her hair only improves a look started here; a copied look
    // keeps its source's choice.
    if (!copied)
        m_view.Apply(CompositionOperation::HideOwnHair(true));

    const QString hairFile = m_files.HairFilePathFor(p.HairNumber);
    const ImageStatus hair = m_files.LoadHair(hairFile);
    if (!hair) {
        // The photo is shown without hair; the user is told why.
        p.Image2->hide();
        p.m_host->ShowFileMessage(QString::fromStdString(hair.message), hairFile, QStringLiteral("QUENDA"));
    } else if (h.ReplayPending || h.InsertPending) {
        p.Image2->move(h.SourceHairLeft, h.SourceHairTop);
        p.Image2->show();
    }
    if (hair && shade.IsActive())
        m_colouring.ApplyShade(shade);
    m_view.RememberHairPlace();
    m_view.ApplyAsShown(m_view.PlaceOfOverlay(CompositionOperation::Kind::Move));
}
