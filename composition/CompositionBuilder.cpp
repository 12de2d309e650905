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

bool CompositionBuilder::readPhotoFile()
{
    const QString fileName = p.m_host->OpenDialogFileName();
    const ImageStatus status = p.ImageIO1->LoadFromFile(fileName);
    if (!status) {
        fail(QString::fromStdString(status.message), fileName);
        return false;
    }
    p.lblFilename = fileName;
    p.m_photoOwnFile = fileName;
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
    m_framing.SetClientSize(CompositionParts::kClientWidth, CompositionParts::kClientHeight);
    p.m_built = true;
    // A window opened from a look (a consultation, a copy of another
    // window): built from its model once created; nothing is read here.
    if (h.FromConsultation)
        return;

    // A photo opened from a file shows no hair until "Inserir"; a pasted
    // or captured one shows hair 1 at once.
    const bool fromFile = h.FromFile;
    if (fromFile && !readPhotoFile())
        return;
    if (h.FromClipboard && !pasteClipboardPhoto())
        return;
    if (h.HairType == QLatin1String("7"))
        h.HairType = QStringLiteral("0");

    // A photo still being decoded joins the model when it is first asked
    // for (Model()), so opening does not wait for it.
    if (!p.Image1->PictureDecoding())
        m_view.Apply(CompositionOperation::Photo(p.lblFilename.toStdString(),
                                                 CompositionModel::Share(p.Image1->Bitmap())));
    else
        m_view.Apply(CompositionOperation::PhotoFile(p.lblFilename.toStdString()));
    // Hiding her hair only improves a look started here.
    m_view.Apply(CompositionOperation::SoftEdges(p.m_host->SoftEdgesOn())
                     .With(CompositionOperation::HideOwnHair(true)));

    const QString file = m_files.HairFilePathIn(h.CatalogueFolder, h.HairType, 1);
    Picture24 hair;
    QString read;
    const ImageStatus status = m_files.ReadHairFile(file, hair, read);
    HairReference reference{h.CatalogueFolder.toStdString(), h.HairType.toStdString(), 1, read.toStdString()};
    if (!status) {
        // The photo is shown without hair; the user is told why. The hair
        // wanted is still the window's, for the keys and commands that
        // step from it.
        m_view.Apply(CompositionOperation::ChangeHair(std::move(reference), nullptr)
                         .With(CompositionOperation::Show(false)));
        m_view.Draw();
        p.m_host->ShowFileMessage(QString::fromStdString(status.message), file, QStringLiteral("QUENDA"));
        return;
    }
    // At its own size in the top left corner.
    const PhotoRect at = m_view.PlacementAt(QRect(0, 0, hair.width(), hair.height()));
    m_view.Apply(
        CompositionOperation::ChangeHair(std::move(reference), CompositionModel::Share(std::move(hair)))
            .With(CompositionOperation::Move(at))
            .With(CompositionOperation::Show(!fromFile)));
    m_view.Draw();
}

void CompositionBuilder::StartWithHair(const NewHairChoice &choice)
{
    BusyCursor busy;
    const CompositionModel &m = p.m_document.Model();
    // Inserting after the browser showed photos takes the first category.
    const QString category = choice.category == QLatin1String("7") ? QStringLiteral("0") : choice.category;
    int number = choice.number;
    if (m_files.ExistingHairFileIn(choice.collection, category, number).isEmpty())
        number = 1;
    // The copied look's colouring goes onto its new hair.
    const ShadeRecipe shade = m.Shade();
    const QString file = m_files.HairFilePathIn(choice.collection, category, number);
    Picture24 hair;
    QString read;
    const ImageStatus status = m_files.ReadHairFile(file, hair, read);
    if (!status) {
        // The photo is shown without hair; the user is told why.
        m_view.Apply(CompositionOperation::Show(false));
        m_view.Draw();
        p.m_document.StartHistory();
        p.m_host->ShowFileMessage(QString::fromStdString(status.message), file, QStringLiteral("QUENDA"));
        return;
    }
    // At its own size where the source's hair stood in the view.
    const PhotoRect at = m_view.PlacementAt(QRect(choice.at, QSize(hair.width(), hair.height())));
    m_view.Apply(CompositionOperation::ChangeHair(
                     {choice.collection.toStdString(), category.toStdString(), number, read.toStdString()},
                     CompositionModel::Share(std::move(hair)))
                     .With(CompositionOperation::Move(at))
                     .With(CompositionOperation::Show(true))
                     .With(CompositionOperation::SoftEdges(p.m_host->SoftEdgesOn())));
    m_view.Draw();
    if (shade.IsActive())
        m_colouring.ApplyShade(shade);
    // The copy as made is where its own history starts.
    p.m_document.StartHistory();
}
