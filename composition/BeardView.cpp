/*
 * A child widget the size of the beard over the client area shows the model's beard picture with a
 * feathered key and lets the user drag it. During a drag the widget moves on its own and Refresh
 * leaves it alone. On release the new rectangle goes once to the Moved callback, and Refresh
 * realigns the widget to the model.
 */
#include "BeardView.h"

#include "HairSoftEdge.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

BeardView::BeardView(QWidget *clientArea, ModelOf model, ViewOf view, Moved moved)
    : QWidget(clientArea), m_model(std::move(model)), m_view(std::move(view)), m_moved(std::move(moved))
{
    setObjectName(QStringLiteral("BeardView"));
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void BeardView::Refresh()
{
    // Realigning mid-drag would snap the widget back to the model's place under the cursor.
    if (m_dragging)
        return;
    const CompositionModel &m = m_model();
    const BeardLayer &beard = m.Beard();
    const RenderView v = m_view();
    // Hidden when there is no beard to show or when the view's scale is not positive.
    if (!beard.Shown() || !(v.scale > 0)) {
        hide();
        return;
    }
    // A pointer comparison: the cached image is rebuilt only when the picture object changes.
    if (beard.Picture() != m_source) {
        m_source = beard.Picture();
        const Picture24 &p = *m_source;
        // The renderer's feathered outline, as premultiplied words.
        m_image = QImage(p.width(), p.height(), QImage::Format_ARGB32_Premultiplied);
        // The key colour is the bottom-left pixel, and the stride is given in 32-bit words, hence
        // bytesPerLine / 4.
        HairSoftEdge::SoftCache(p, p.pixel(0, p.height() - 1),
                                reinterpret_cast<std::uint32_t *>(m_image.bits()),
                                int(m_image.bytesPerLine() / 4));
    }
    const TargetRect r = CompositionRenderer::HairRect(m.BeardPlacement(), v);
    setGeometry(r.left, r.top, r.width, r.height);
    show();
    update();
}

PhotoRect BeardView::PlacementAsShown() const
{
    const PhotoRect at = m_model().BeardPlacement();
    const RenderView v = m_view();
    if (!m_dragging || !(v.scale > 0))
        return at;
    const QPoint moved = pos() - m_startRect.topLeft();
    // The pixel offset divided by the scale gives photo units: a 30-pixel move at scale 0.5 is 60
    // photo pixels.
    return {at.left + moved.x() / v.scale, at.top + moved.y() / v.scale, at.width, at.height};
}

void BeardView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect(), m_image);
}

void BeardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Parent coordinates are used because the widget itself moves, so its own coordinates would
    // shift under the cursor.
    m_grab = mapToParent(event->position().toPoint());
    m_startRect = geometry();
}

void BeardView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint now = mapToParent(event->position().toPoint());
    move(m_startRect.topLeft() + now - m_grab);
}

void BeardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    // Read before m_dragging is cleared, because PlacementAsShown adds the drag offset only while
    // dragging.
    const PhotoRect at = PlacementAsShown();
    const bool moved = pos() != m_startRect.topLeft();
    m_dragging = false;
    if (moved && m_moved)
        m_moved(at);
    // Snaps to whatever the model now holds: the moved place, or the old one if nothing was
    // applied.
    Refresh();
}
