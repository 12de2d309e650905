/*
 * Keeps the hair's turned and bent drawing, the rotation grip and the shape grid in step with the
 * overlay, the model and the view. It also turns grip drags and grid point moves into new geometry
 * through the Access callbacks. Event filters on the overlay, its resize handle and the client
 * area queue a Refresh after moves, resizes, shows, hides and paints. Refresh builds a key of
 * everything it draws from and returns early when the key equals the last one. With identity
 * geometry the layer stays hidden and the overlay's SetPainted gets true; otherwise the layer
 * draws the warped hair.
 */
#include "HairShapeView.h"

#include "CompositionModel.h"
#include "GridHandles.h"
#include "HairWarp.h"
#include "RotationGrip.h"
#include "ShapeGridEditor.h"
#include "ShapedHairDrawer.h"
#include "ShapedHairLayer.h"
#include "TImage.h"
#include "TResizeHandle.h"

#include <QEvent>

#include <cmath>
#include <numbers>

HairShapeView::HairShapeView(Access access, TImage *overlay, TResizeHandle *handle, QWidget *area,
                             QObject *parent)
    : QObject(parent), m_access(std::move(access)), m_overlay(overlay), m_handle(handle), m_area(area),
      m_layer(new ShapedHairLayer(area)), m_grip(new RotationGrip(area)), m_grid(new ShapeGridEditor(area))
{
    m_overlay->installEventFilter(this);
    m_handle->installEventFilter(this);
    m_area->installEventFilter(this);
    connect(m_grip, &RotationGrip::Pressed, this, &HairShapeView::gripPressed);
    connect(m_grip, &RotationGrip::Dragged, this, &HairShapeView::gripDragged);
    connect(m_grid, &ShapeGridEditor::PointMoved, this, &HairShapeView::pointMoved);
}

bool HairShapeView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Events arriving while Refresh runs queue nothing, so its own changes to the watched widgets
    // cannot loop into another Refresh. Returning false lets every event go on to its widget.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Paint:
        // After the event itself: a paint is how a new picture on the
        // overlay shows, and moves arrive before the next paint.
        if (!m_refreshing)
            QMetaObject::invokeMethod(this, &HairShapeView::Refresh, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    (void)watched;
    return false;
}

PhotoRect HairShapeView::placement() const
{
    // When the Access supplies a placement callback, it replaces the model's placement for the
    // frame and the key.
    return m_access.placement ? m_access.placement() : m_access.model().Placement();
}

PhotoRect HairShapeView::frame() const
{
    const RenderView v = m_access.view();
    return ShapedHairDrawer::Frame(placement(), v.left, v.top, v.scale);
}

void HairShapeView::Refresh()
{
    if (m_refreshing)
        return;
    // The guard below clears the flag on every return, the early one on a matching key included.
    m_refreshing = true;
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_refreshing};

    const CompositionModel &m = m_access.model();
    const PhotoRect at = placement();
    const bool visible = !m_overlay->isHidden() && m.HairPicture() && !at.isEmpty();
    // A change in any of these redraws: the model's revision, the view, visibility, shaping mode,
    // the handle's attachment, the area's size or the placement.
    const Key key{m.Revision(),         m_access.view(), visible,          m_shaping,
                  m_handle->Attached(), m_area->width(), m_area->height(), at};
    if (m_drawn && *m_drawn == key)
        return;
    m_drawn = key;

    const HairGeometry &g = m.Geometry();
    const bool plain = g.isIdentity();
    m_overlay->SetPainted(plain);
    const PhotoRect f = frame();
    const HairWarp warp(g);

    if (plain || !visible) {
        m_layer->hide();
    } else {
        // Only the part of the warped hair's bounds inside the client area is drawn, and the
        // buffer is made again only when that part changes size.
        const PixelRect box = ShapedHairDrawer::Bounds(f, g);
        const QRect shown = QRect(box.left, box.top, box.width, box.height).intersected(m_area->rect());
        if (shown.isEmpty()) {
            m_layer->hide();
        } else {
            QImage &buffer = m_layer->Buffer();
            if (buffer.size() != shown.size())
                buffer = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
            // The stride is in 32-bit pixels: a 300-pixel-wide row of 1200 bytes gives 300.
            ShapedHairDrawer::DrawPremultiplied(
                reinterpret_cast<std::uint32_t *>(buffer.bits()), int(buffer.bytesPerLine() / 4),
                {shown.x(), shown.y(), shown.width(), shown.height()}, m.HairPicture(), f, g,
                ShapedLook{m.Flipped(), m.SoftEdges(), false});
            m_layer->setGeometry(shown);
            m_layer->show();
            m_layer->raise();
            m_layer->update();
        }
    }

    // The grip: above the middle of the frame's top edge, turned with it.
    if (visible && m_handle->Attached()) {
        const HairWarp turnOnly([&] {
            HairGeometry t;
            t.angle = g.angle;
            return t;
        }());
        // The grip's distance becomes a fraction of the frame's height, negative so it lies above
        // the top edge. Only the turn is applied, so bends never move the grip, and the max keeps
        // frames under one pixel tall from dividing by almost nothing.
        const double above = -double(RotationGrip::kDistance) / std::max(1.0, f.height);
        const HairWarp::Point p = turnOnly.ToFrame({0.5, above}, f);
        m_grip->move(int(std::lround(p.x)) - RotationGrip::kSize / 2,
                     int(std::lround(p.y)) - RotationGrip::kSize / 2);
        m_grip->show();
        m_grip->raise();
    } else {
        m_grip->hide();
    }

    if (visible && m_shaping) {
        std::vector<GridHandles::Point> points;
        // Points go row by row, each at (i/3, j/3) of the hair's rectangle, so a point's index is
        // j times kGrid plus i, as pointMoved reads it.
        for (int j = 0; j < HairGeometry::kGrid; ++j)
            for (int i = 0; i < HairGeometry::kGrid; ++i) {
                const HairWarp::Point p = warp.ToFrame({i / 3.0, j / 3.0}, f);
                points.push_back({p.x, p.y});
            }
        // Points beyond the view are drawn at its edge, so each can be
        // taken; dragging one puts it where the pointer is.
        QVector<QPointF> handles;
        for (const GridHandles::Point &p : GridHandles::InView(points, m_area->width(), m_area->height(),
                                                               ShapeGridEditor::kPointRadius + 2))
            handles.push_back({p.x, p.y});
        m_grid->SetPoints(handles, HairGeometry::kGrid);
        m_grid->show();
        m_grid->raise();
    } else {
        m_grid->hide();
    }
}

QList<QWidget *> HairShapeView::Widgets() const
{
    return {m_layer, m_grip, m_grid};
}

void HairShapeView::SetShaping(bool on)
{
    m_shaping = on;
    Refresh();
}

void HairShapeView::gripPressed(QPointF at)
{
    const PhotoRect f = frame();
    const double cx = f.left + f.width / 2, cy = f.top + f.height / 2;
    if (m_access.dragStarts)
        m_access.dragStarts();
    // Both angles are taken at the press, and each drag adds the pointer's turn since then to the
    // starting angle.
    m_gripAngle = m_access.model().Geometry().angle;
    m_pointerAngle = std::atan2(at.y() - cy, at.x() - cx) * 180 / std::numbers::pi;
}

void HairShapeView::gripDragged(QPointF at)
{
    const PhotoRect f = frame();
    const double cx = f.left + f.width / 2, cy = f.top + f.height / 2;
    if (std::hypot(at.x() - cx, at.y() - cy) < 2)
        return; // too near the centre to tell a direction
    const double pointer = std::atan2(at.y() - cy, at.x() - cx) * 180 / std::numbers::pi;
    HairGeometry g = m_access.model().Geometry();
    // Whole tenths of a degree: the drag cannot be finer on a screen.
    g.angle = std::round((m_gripAngle + pointer - m_pointerAngle) * 10) / 10;
    m_access.setGeometry(g);
}

void HairShapeView::pointMoved(int index, QPointF at)
{
    if (index < 0 || index >= HairGeometry::kPoints)
        return;
    const PhotoRect f = frame();
    if (f.isEmpty())
        return;
    HairGeometry g = m_access.model().Geometry();
    // The pointer taken back through the turn: the point's new place in
    // the hair's rectangle, before any bend.
    HairGeometry turnOnly;
    turnOnly.angle = g.angle;
    const HairWarp turn(turnOnly);
    const HairWarp::Point u = turn.FromFrame({at.x(), at.y()}, f);
    const int i = index % HairGeometry::kGrid, j = index / HairGeometry::kGrid;
    // The offset is the pointer's unturned place minus the point's rest place. A point resting at
    // (1/3, 1/3) that is dragged to (0.40, 0.30) gets an offset of about (0.067, -0.033).
    g.offsets[std::size_t(index)] = {u.x - i / 3.0, u.y - j / 3.0};
    m_access.setGeometry(g);
}
