#include "CompositionRestore.h"

#include "HairPixels.h"
#include "HairSoftEdge.h"
#include "PictureImage.h"
#include "TF_FILHO.h"
#include "TImage.h"
#include "TImageView.h"

#include <QImage>

#include <algorithm>

void CompositionRestore::Build(TF_FILHO &c, const CompositionModel &model, const QString &photoFile)
{
    c.lblFilename = photoFile;
    if (const auto &photo = model.CurrentPhoto())
        c.Image1->SetBitmap(*photo);
    // Drawn hidden: the window is sized and its view set before Show()
    // lays the hair over it.
    CompositionModel hidden = model;
    hidden.SetHairVisible(false);
    c.m_document.Reset(std::move(hidden));
    c.m_view.DrawState();
    c.m_document.Reset(model);
}

int CompositionRestore::PresetStep(const TF_FILHO &c)
{
    return c.PresetIndex;
}

void CompositionRestore::Show(TF_FILHO &c, const CompositionModel &model, int zoom, int viewX, int viewY,
                              int presetStep)
{
    // Zoom first, so the offsets are clamped against the zoomed size.
    c.Image1->SetZoom(zoom);
    c.Image1->SetViewY(viewY);
    c.Image1->SetViewX(viewX);
    // Sizing the window and moving the view moved the hair, not yet laid,
    // over the photo: the model is the one built from, and the window is
    // drawn from it, fractions and the client's hair brushed away included.
    c.m_document.Reset(model);
    c.m_view.Draw();
    c.PresetIndex = std::clamp(presetStep, 0, CompositionModel::kPresetCount);
    c.Image1->update();
}
