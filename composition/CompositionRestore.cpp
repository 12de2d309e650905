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
    const HairReference &hair = model.Hair();
    c.Hair = QString::fromStdString(hair.collection);
    c.lblTipo = QString::fromStdString(hair.category);
    c.HairNumber = hair.number;
    c.PresetIndex = 0;
    if (const auto &master = model.HairMaster())
        c.ImageAux2->SetBitmap(*master);
    c.m_softEdges = model.SoftEdges();
    c.Image2->SetSoftEdges(c.m_softEdges);
    c.Image2->hide();
    c.m_document.Reset(model);
    c.setWindowTitle(QString::number(c.HairNumber));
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
