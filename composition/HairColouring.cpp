/*
 * Changes the hair overlay's colour and orientation through the composition's shared parts and the
 * overlay view. A preset recolours the master in the image processor, copies it and undoes at
 * once, then records a Preset with a move. A shade recolours the model's hair master, and the
 * beard with it, in one document step. Mirroring rewrites the overlay's pixels and records a Flip.
 */
#include "HairColouring.h"

#include "BusyCursor.h"
#include "CompositionHost.h"
#include "CompositionParts.h"
#include "FaceDetector.h"
#include "HairKeyGuard.h"
#include "HairOverlayView.h"
#include "HairPixels.h"
#include "HairRecolour.h"
#include "PhotoLight.h"
#include "TImage.h"
#include "TImageProc.h"
#include "TImageView.h"
#include "TResizeHandle.h"

void HairColouring::ClearHairBackground()
{
    // Pictures one pixel or less on a side are not whitened; the overlay is still repainted.
    if (p.Image2->Picture().width() > 1 && p.Image2->Picture().height() > 1) {
        Picture24 picture = p.Image2->Picture();
        WhitenHairBackground(picture);
        HairKeyGuard::KeepHairVisible(p.ImageAux2->Bitmap(), picture);
        m_view.SetOverlayPixelsKeepingGeometry(std::move(picture));
    }
    p.Image2->update();
}

void HairColouring::ApplyPreset(int number)
{
    TImageProc *proc = p.ImageProc2;
    switch (number) {
    case 1: // Amarelo
        proc->ShiftChannels(100, 100, 0);
        break;
    case 2: // Marrom
        proc->ShiftHSV(0, 0, -20);
        break;
    case 3: // Vermelho
        proc->ShiftChannels(65, 0, 0);
        break;
    case 4: // Preto
        proc->ShiftHSV(0, 0, -40);
        break;
    case 5: // Normal: the master as loaded
        break;
    default:
        // Numbers outside 1 to 5 return before anything is taken or shown.
        return;
    }
    // The master recoloured, taken, and the master put back as loaded.
    Picture24 picture = p.ImageAux2->Bitmap();
    // Only the four recolouring cases changed the processor, so Normal has nothing to undo.
    if (number != 5)
        proc->Undo();
    if (picture.width() > 1 && picture.height() > 1) {
        WhitenHairBackground(picture);
        HairKeyGuard::KeepHairVisible(p.ImageAux2->Bitmap(), picture);
    }
    // The hair's look from now on, at full resolution, shown at its
    // natural size where the overlay stands.
    const PhotoRect at = m_view.PlacementAtOwnSize(QSize(picture.width(), picture.height()));
    m_view.Apply(CompositionOperation::Preset(number, CompositionModel::Share(std::move(picture)))
                     .With(CompositionOperation::Move(at)));
    m_view.Draw();
}

QString HairColouring::ApplyShade(const ShadeRecipe &wanted)
{
    const CompositionModel &m = p.m_document.Model();
    if (p.Image2->Picture().isNull() || !m.HairMaster())
        return {};
    if (p.SH1->Attached())
        p.SH1->Detach();
    ShadeRecipe recipe = wanted;
    QString problem;
    // Light is measured only when matching is asked for and the recipe has none. A failed face
    // search leaves it unmeasured and returns the message.
    if (recipe.matchLight && !recipe.light.measured) {
        // The same cached search "Ajustar ao Rosto" makes.
        const Picture24 &photo = p.Image1->Bitmap();
        const std::optional<FaceFound> face = FaceCache::Find(p.lblFilename.toStdString(), photo);
        if (face)
            recipe.light =
                PhotoLight::Measure(photo, face->face.x, face->face.y, face->face.width, face->face.height);
        else
            problem = QStringLiteral("Nenhum rosto encontrado na foto.");
    }
    // Without matching, any light the caller passed is reset to its default.
    if (!recipe.matchLight)
        recipe.light = {};
    Picture24 coloured = HairRecolour::Apply(*m.HairMaster(), recipe);
    // Held until return, so the hair's and the beard's Apply calls fall in one step.
    const CompositionDocument::Step step(p.m_document);
    // At the overlay's place and size, mirrored when the hair is.
    m_view.Apply(CompositionOperation::Shade(CompositionModel::Share(std::move(coloured)), recipe)
                     .With(m_view.PlaceOfOverlay(CompositionOperation::Kind::Shade)));
    // The beard takes the same colouring, in the same step.
    if (const BeardLayer &beard = p.m_document.Model().Beard(); beard.Present())
        m_view.Apply(CompositionOperation::BeardShade(
            recipe.IsActive() ? CompositionModel::Share(HairRecolour::Apply(*beard.master, recipe)) : nullptr,
            recipe));
    m_view.Draw();
    return problem;
}

bool HairColouring::FlipHair()
{
    if (p.Image2->isHidden())
        return false;
    BusyCursor busy;
    // Hidden while its pixels change, so no half-mirrored frame is shown.
    p.Image2->hide();
    Picture24 picture = p.Image2->Picture();
    MirrorHair(picture);
    // Image2 still holds the unmirrored pixels here, passed beside the mirrored copy with the
    // mirrored mapping.
    HairKeyGuard::KeepHairVisible(p.Image2->Picture(), picture, HairKeyGuard::Mapping::MirroredLeftRight);
    m_view.SetOverlayPixelsKeepingGeometry(std::move(picture));
    p.Image2->show();
    m_view.Apply(CompositionOperation::Flip());
    return true;
}

void HairColouring::applyPresetKey(int number)
{
    if (p.SH1->Attached())
        p.SH1->Detach();
    BusyCursor busy;
    p.m_host->ApplyPreset(p.m_self, number);
}

void HairColouring::NextPreset()
{
    int step = p.PresetIndex;
    // Index 5 wraps to 0, so the keys run 1, 2, 3, 4, 5, 1; from 3 the next is 4.
    if (step == 5)
        step = 0;
    applyPresetKey(step + 1);
    p.PresetIndex = step + 1;
}

void HairColouring::PreviousPreset()
{
    int step = p.PresetIndex;
    // With no preset yet (0), the step becomes 2, giving 1. From 1 it becomes 6, giving 5. From 3
    // it gives 2.
    if (step == 0)
        step = 2;
    if (step == 1)
        step = 6;
    applyPresetKey(step - 1);
    p.PresetIndex = step - 1;
}
