#include "PhotoEdits.h"

#include "ClientHairControl.h"
#include "CompositionHandOff.h"
#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairFiles.h"
#include "HairKeyGuard.h"
#include "HairOverlayView.h"
#include "TImage.h"
#include "TImageProc.h"
#include "TImageView.h"

#include <utility>

void PhotoEdits::TakeColourPanelResult(bool onHair, bool live)
{
    // A slider held is one step, from its first result to its last.
    constexpr std::uint64_t kColourGesture = 2;
    const ColourRecipe panel = p.m_host ? p.m_host->ColourPanelRecipe() : ColourRecipe{};
    if (onHair) {
        const ColourRecipe recipe =
            panel.target == ColourRecipe::Target::Hair ? panel : m_view.Model().HairRecipe();
        m_view.Apply(CompositionOperation::Colour(m_view.HairOfOverlay(), recipe).InGesture(kColourGesture));
    } else {
        const bool photoRecipe = panel.target == ColourRecipe::Target::Photograph ||
                                 panel.target == ColourRecipe::Target::Selection;
        m_view.Apply(CompositionOperation::PhotoEdit(CompositionModel::Share(p.Image1->Bitmap()),
                                                     photoRecipe ? panel : ColourRecipe{})
                         .InGesture(kColourGesture));
        // Filled again from the photo as edited.
        m_clientHair.ShowLayer();
    }
    if (!live)
        p.m_document.EndGesture();
}

void PhotoEdits::UndoPhoto()
{
    p.ImageProc1->Undo();
    m_view.Apply(CompositionOperation::PhotoEdit(CompositionModel::Share(p.Image1->Bitmap())));
    m_clientHair.ShowLayer();
}

void PhotoEdits::SetRetouchedHair(Picture24 hair)
{
    // Shown at its natural size where the overlay stands.
    const PhotoRect at = m_view.PlacementAtOwnSize(QSize(hair.width(), hair.height()));
    m_view.Apply(CompositionOperation::Retouch(CompositionModel::Share(std::move(hair)))
                     .With(CompositionOperation::Move(at)));
    m_view.Draw();
}

void PhotoEdits::TakeRetouchedHair(Picture24 &picture)
{
    HairKeyGuard::KeepHairVisible(p.ImageAux2->Bitmap(), picture);
    SetRetouchedHair(std::exchange(picture, Picture24()));
}

bool PhotoEdits::TakeRetouchedPhoto(Picture24 &picture)
{
    // The retouched photo takes the next Temp number for itself: a later
    // capture or paste must not overwrite the file this composition (and
    // its inserts and replays) now reads.
    CompositionHandOff &h = p.m_host->HandOff();
    const int number = h.FreeTempNumber(h.CaptureCount + 1);
    const QString temp = HairFiles::TempPhotoPath(h.AppDir, h.CatalogueFolder, number);
    h.Claim(temp);
    const ImageStatus saved = p.m_host->SaveScratch(temp);
    if (!saved) {
        p.m_host->ShowFileMessage(QString::fromStdString(saved.message), temp, QStringLiteral("QUENDA"));
        return false;
    }
    h.CaptureCount = number;
    p.Image1->SetBitmap(std::exchange(picture, Picture24()));
    if (p.m_photoOwnFile.isEmpty())
        p.m_photoOwnFile = p.lblFilename;
    p.lblFilename = temp;
    m_view.Apply(CompositionOperation::PhotoFile(temp.toStdString())
                     .With(CompositionOperation::PhotoEdit(CompositionModel::Share(p.Image1->Bitmap()))));
    m_clientHair.ShowLayer();
    return true;
}
