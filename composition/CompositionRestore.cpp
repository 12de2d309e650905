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
    c.m_model = model;
    c.overlayKnown();
    c.setWindowTitle(QString::number(c.HairNumber));
}

int CompositionRestore::PresetStep(const TF_FILHO &c)
{
    return c.PresetIndex;
}

void CompositionRestore::Show(TF_FILHO &c, const CompositionModel &model, int zoom, int viewX, int viewY,
                              int presetStep)
{
    c.PresetIndex = std::clamp(presetStep, 0, CompositionModel::kPresetCount);
    // Zoom first, so the offsets are clamped against the zoomed size.
    c.Image1->SetZoom(zoom);
    c.Image1->SetViewY(viewY);
    c.Image1->SetViewX(viewX);
    // Sizing the window and moving the view took the overlay's place, not
    // yet laid, into the model: the model is the one built from again.
    c.m_model = model;

    const CompositionModel &m = c.m_model;
    const TargetRect at = CompositionRenderer::HairRect(m.Placement(), c.ViewOfPhoto());
    if (m.HairPicture() && !at.isEmpty()) {
        Picture24 hair = *m.HairPicture();
        if (m.Flipped())
            MirrorHair(hair);
        const bool stretch = (at.width != hair.width() || at.height != hair.height()) &&
                             at.width <= kMaxOverlaySide && at.height <= kMaxOverlaySide &&
                             std::int64_t(at.width) * at.height <= kMaxOverlayPixels;
        if (stretch && c.m_softEdges) {
            hair = HairSoftEdge::SmoothResize(hair, at.width, at.height);
        } else if (stretch) {
            // As a resize is fixed: colours taken over, never mixed, so the
            // background stays one colour for the transparency rule.
            hair = PictureImage::FromQImage(PictureImage::ToQImage(hair).scaled(
                at.width, at.height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        const QSize size(hair.width(), hair.height());
        c.Image2->SetPicture(std::move(hair));
        c.Image2->setGeometry(QRect(QPoint(at.left, at.top), size));
        c.Image2->setVisible(m.HairVisible());
    }
    c.RememberHairPlace();
    // What the window shows now is the model, fractions included: the
    // overlay's whole client pixels must not be read back over them.
    c.overlayKnown();
    c.m_syncedGeometry = c.Image2->geometry();
    c.m_syncedView = c.viewState();
    c.Image1->update();
}
