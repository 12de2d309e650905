#include "HairOverlayView.h"

#include "ClientHairBrush.h"
#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairKeyGuard.h"
#include "HairPixels.h"
#include "HairShapeView.h"
#include "HairSoftEdge.h"
#include "PictureImage.h"
#include "ShapedHairDrawer.h"
#include "TImage.h"
#include "TImageView.h"
#include "TResizeHandle.h"

#include <QImage>
#include <QWidget>

const CompositionModel &HairOverlayView::Model() const
{
    // A photo still decoded in the background when the window was built
    // joins the look the first time the look is asked for once the window
    // stands: drawing it while it is built must not wait for the photo.
    if (p.m_built && !p.m_creating && !p.m_document.Model().CurrentPhoto()) {
        const Picture24 &photo = p.Image1->Bitmap();
        if (!photo.isNull())
            p.m_document.Apply(
                CompositionOperation::Photo(p.lblFilename.toStdString(), CompositionModel::Share(photo)));
    }
    return p.m_document.Model();
}

HairOverlayView::ViewState HairOverlayView::viewState() const
{
    return {p.Image1->Zoom(), p.Image1->PictureToClientX(0), p.Image1->PictureToClientY(0)};
}

RenderView HairOverlayView::ViewOfPhoto() const
{
    const ViewState v = viewState();
    const double k = v.zoom > 0 ? 100.0 / v.zoom : 1.0;
    const QWidget *area = p.Image1->ClientArea();
    // Sampled as the overlay is drawn, so the drawing equals the screen.
    return {-v.originX * k, -v.originY * k, 1.0 / k, area->width(), area->height(), true};
}

PhotoRect HairOverlayView::placementOf(const QRect &g) const
{
    const ViewState v = viewState();
    const double k = v.zoom > 0 ? 100.0 / v.zoom : 1.0;
    return {(g.x() - v.originX) * k, (g.y() - v.originY) * k, g.width() * k, g.height() * k};
}

PhotoRect HairOverlayView::PlacementAsShown() const
{
    if (p.Image2->geometry() == m_placedGeometry && viewState() == m_viewSeen)
        return p.m_document.Model().Placement();
    return placementOf(p.Image2->geometry());
}

PhotoRect HairOverlayView::PlacementAtOwnSize(const QSize &size) const
{
    const PhotoRect shown = PlacementAsShown();
    PhotoRect at = shown.isEmpty() ? placementOf(p.Image2->geometry()) : shown;
    const PhotoRect own = placementOf(QRect(0, 0, size.width(), size.height()));
    at.width = own.width;
    at.height = own.height;
    return at;
}

bool HairOverlayView::Apply(const CompositionOperation &op)
{
    const bool changed = p.m_document.Apply(op);
    // Whatever the operation was, the model now places the hair where the
    // overlay stands over the view as it is.
    m_placedGeometry = p.Image2->geometry();
    m_viewSeen = viewState();
    return changed;
}

CompositionOperation HairOverlayView::PlaceOfOverlay(CompositionOperation::Kind kind) const
{
    const QRect g = p.Image2->geometry();
    if (g == m_placedGeometry && viewState() == m_viewSeen)
        return {kind, {}};
    const PhotoRect at = placementOf(g);
    return {kind, [at](CompositionModel &m) { m.SetPlacement(at); }};
}

bool HairOverlayView::ApplyAsShown(const CompositionOperation &op)
{
    const bool visible = !p.Image2->isHidden() && !p.Image2->Picture().isNull();
    return Apply(op.With(PlaceOfOverlay(op.GetKind())).With(CompositionOperation::Show(visible)));
}

void HairOverlayView::ViewMoved()
{
    if (p.m_creating || !p.m_built)
        return;
    const ViewState v = viewState();
    if (v == m_viewSeen)
        return;
    const PhotoRect was = p.m_document.Model().Placement();
    if (p.Image2->geometry() != m_placedGeometry || m_viewSeen.zoom <= 0 || v.zoom <= 0 || was.isEmpty()) {
        Apply(PlaceOfOverlay(CompositionOperation::Kind::ViewMoved));
        return;
    }
    // The overlay stayed in client pixels while the photo moved or was
    // zoomed beneath it: the fractions are carried over rather than
    // rounded to the new client pixels.
    const double toClient = m_viewSeen.zoom / 100.0, toPhoto = 100.0 / v.zoom;
    Apply(CompositionOperation::ViewMoved({(was.left * toClient + m_viewSeen.originX - v.originX) * toPhoto,
                                           (was.top * toClient + m_viewSeen.originY - v.originY) * toPhoto,
                                           was.width * toClient * toPhoto, was.height * toClient * toPhoto}));
}

void HairOverlayView::RememberHairPlace()
{
    // The overlay's place is the look's; drawn from it, `L` and `T` take it.
    Apply(PlaceOfOverlay(CompositionOperation::Kind::Move));
    Draw();
}

void HairOverlayView::SetOverlayPixelsKeepingGeometry(Picture24 picture)
{
    const QRect bounds = p.Image2->geometry();
    const bool autoSize = p.Image2->AutoSize();
    p.Image2->SetAutoSize(false);
    p.Image2->SetPicture(std::move(picture));
    p.Image2->SetAutoSize(autoSize);
    p.Image2->setGeometry(bounds);
}

void HairOverlayView::BakeHairSize()
{
    if (!p.SH1->Attached())
        return;
    p.SH1->Detach();
    const QRect bounds = p.Image2->geometry();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    // Only the overlay's size changes: the model keeps the hair at its own
    // resolution and takes the new place; the overlay is drawn stretched
    // from it.
    Apply(PlaceOfOverlay(CompositionOperation::Kind::Resize));
    Draw();
}

Picture24 HairOverlayView::stretchedHair(const Picture24 &source, const QSize &size) const
{
    if (source.isNull() || size == QSize(source.width(), source.height()))
        return source;
    // Mixed colours, but the background comes out as exactly the key.
    if (p.m_document.Model().SoftEdges())
        return HairSoftEdge::SmoothResize(source, size.width(), size.height());
    // A plain stretch: colours are taken over, never mixed, so the hair's
    // background stays exactly one colour for the transparency rule.
    const QImage stretched =
        PictureImage::ToQImage(source).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return PictureImage::FromQImage(stretched);
}

void HairOverlayView::SetHairBounds(const QRect &bounds)
{
    if (p.SH1->Attached())
        p.SH1->Detach();
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    // Stretched from the hair's own pixels, as the model keeps them: an
    // overlay already reduced by "Foto Inteira" would come back as blocks.
    Apply(CompositionOperation::Resize(placementOf(bounds)));
    Draw();
}

CompositionModel::PicturePtr HairOverlayView::HairOfOverlay() const
{
    Picture24 shown = p.Image2->Picture();
    if (p.m_document.Model().Flipped())
        MirrorHair(shown);
    return CompositionModel::Share(std::move(shown));
}

Picture24 HairOverlayView::ViewSnapshot() const
{
    const CompositionModel &m = Model();
    QWidget *window = p.m_widget;
    // The window as drawn without its overlay; the hair is drawn over it
    // from the model, cut to the photo view's client area as the overlay is.
    const bool shown = !p.Image2->isHidden();
    if (shown)
        p.Image2->hide();
    // The turned hair's layer and the handles are not part of the picture.
    QList<QWidget *> handles;
    for (QWidget *w : p.m_shapeView->Widgets())
        if (!w->isHidden()) {
            w->hide();
            handles.push_back(w);
        }
    Picture24 shot =
        PictureImage::FromQImage(window->grab().toImage(), window->palette().color(QPalette::Window));
    for (QWidget *w : handles)
        w->show();
    if (shown)
        p.Image2->show();
    if (!shown || !m.HairVisible() || !m.HairPicture())
        return shot;
    const QWidget *area = p.Image1->ClientArea();
    const QPoint at = area->mapTo(window, QPoint(0, 0));
    if (!m.Geometry().isIdentity()) {
        // Drawn as the layer shows it.
        const RenderView view = ViewOfPhoto();
        PhotoRect frame = ShapedHairDrawer::Frame(m.Placement(), view.left, view.top, view.scale);
        frame.left += at.x();
        frame.top += at.y();
        ShapedHairDrawer::Draw(shot, m.HairPicture(), frame, m.Geometry(),
                               ShapedLook{m.Flipped(), m.SoftEdges(), false},
                               PixelRect{at.x(), at.y(), area->width(), area->height()});
        return shot;
    }
    TargetRect hair = CompositionRenderer::HairRect(m.Placement(), ViewOfPhoto());
    hair.left += at.x();
    hair.top += at.y();
    CompositionRenderer::DrawHair(shot, *m.HairPicture(), hair, HairLook{m.Flipped(), m.SoftEdges(), true},
                                  TargetRect{at.x(), at.y(), area->width(), area->height()});
    return shot;
}

template <typename Change> void HairOverlayView::keepingFrame(Change change)
{
    const bool framed = p.SH1->Attached();
    if (framed)
        p.SH1->Detach();
    change();
    Draw();
    if (framed)
        p.SH1->Attach(p.Image2);
}

bool HairOverlayView::UndoHair()
{
    if (!p.m_document.CanUndo())
        return false;
    keepingFrame([this] { p.m_document.Undo(); });
    return true;
}

bool HairOverlayView::RedoHair()
{
    if (!p.m_document.CanRedo())
        return false;
    keepingFrame([this] { p.m_document.Redo(); });
    return true;
}

void HairOverlayView::RestoreHair(const CompositionModel &state)
{
    keepingFrame([&] {
        CompositionModel model = p.m_document.Model();
        model.TakeHairFrom(state);
        p.m_document.Reset(std::move(model));
    });
}

Picture24 HairOverlayView::overlayPictureOfModel() const
{
    const CompositionModel &m = p.m_document.Model();
    Picture24 shown = m.HairPicture() ? *m.HairPicture() : Picture24();
    if (m.Flipped()) {
        // Mirrored, the corner that names the see-through colour may fall
        // on the hair: the guard keeps the background that colour.
        Picture24 mirrored = shown;
        MirrorHair(mirrored);
        HairKeyGuard::KeepHairVisible(shown, mirrored, HairKeyGuard::Mapping::MirroredLeftRight);
        shown = std::move(mirrored);
    }
    return shown;
}

void HairOverlayView::DrawCaption()
{
    m_captionWritten = true;
    m_captionHair = p.m_document.Model().HairMaster();
    bool ok = false;
    const int code = p.lblTipo.toInt(&ok);
    if (ok && code >= 0 && code <= 6 && p.lblTipo.size() == 1)
        p.m_widget->setWindowTitle(QString::number(p.HairNumber) + QStringLiteral(" - ") +
                                   p.m_host->CategoryName(code));
}

void HairOverlayView::DrawState()
{
    const CompositionModel &m = p.m_document.Model();
    const HairReference &hair = m.Hair();
    p.Hair = QString::fromStdString(hair.collection);
    p.lblTipo = QString::fromStdString(hair.category);
    p.HairNumber = hair.number;
    if (m.HairMaster() && !(p.ImageAux2->Bitmap() == *m.HairMaster()))
        p.ImageAux2->SetBitmap(*m.HairMaster());
    p.Image2->SetSoftEdges(m.SoftEdges());
    p.Image2->setVisible(m.HairVisible());
    p.Image2->update();
}

void HairOverlayView::Draw()
{
    DrawState();
    const CompositionModel &m = p.m_document.Model();
    // The overlay shows the hair as the model draws it: the right way
    // round, stretched to its place at the view's zoom.
    const TargetRect r = CompositionRenderer::HairRect(m.Placement(), ViewOfPhoto());
    const QRect bounds(r.left, r.top, r.width, r.height);
    const bool autoSize = p.Image2->AutoSize();
    p.Image2->SetAutoSize(false);
    // The same picture at the same size need not be made again: a move
    // only places the overlay (unless something else drew on it since).
    const DrawnPicture drawn{m.HairPicture(), m.Flipped(), m.SoftEdges(), bounds.size()};
    const bool sameOverlay = drawn == m_drawn && p.Image2->Revision() == m_drawnRevision;
    if (bounds.isEmpty() || bounds.width() > kMaxOverlaySide || bounds.height() > kMaxOverlaySide ||
        std::int64_t(bounds.width()) * bounds.height() > kMaxOverlayPixels) {
        if (!sameOverlay)
            p.Image2->SetPicture(overlayPictureOfModel());
        p.Image2->resize(p.Image2->Picture().width(), p.Image2->Picture().height());
        if (!bounds.isEmpty())
            p.Image2->move(bounds.topLeft());
    } else {
        if (!sameOverlay)
            p.Image2->SetPicture(stretchedHair(overlayPictureOfModel(), bounds.size()));
        p.Image2->setGeometry(bounds);
    }
    m_drawn = drawn;
    m_drawnRevision = p.Image2->Revision();
    p.Image2->SetAutoSize(autoSize);
    p.Image2->update();
    // The placement's fractions stay: the overlay is where they put it.
    m_placedGeometry = p.Image2->geometry();
    m_viewSeen = viewState();
    p.L = QString::number(p.Image2->x());
    p.T = QString::number(p.Image2->y());
    if (p.m_clientHairBrush)
        p.m_clientHairBrush->SetLayer(m.ClientHair());
    p.m_shapeView->Refresh();
    // From creation or a hair change until the window is next activated
    // (DrawCaption), the caption is the hair's bare number.
    const CompositionModel::PicturePtr &master = m.HairMaster();
    const bool sameHair =
        m_captionWritten && !m_captionHair.owner_before(master) && !master.owner_before(m_captionHair);
    if (!sameHair) {
        m_captionWritten = true;
        m_captionHair = master;
        p.m_widget->setWindowTitle(QString::number(p.HairNumber));
    }
}
