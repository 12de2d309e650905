/*
 * A fixed-size framed panel painted with strips from GradientStrips that the mouse can drag inside
 * its parent. Painting fills the strips, then lets QFrame draw its frame over them. Resizes are
 * undone, and a press, moves and a release make one drag that keeps the panel within the parent.
 */
#include "TGradientPanel.h"

#include "GradientStrips.h"

#include <QMouseEvent>
#include <QPainter>

TGradientPanel::TGradientPanel(const QString &name, int width, int height, QWidget *parent)
    : QFrame(parent), m_width(width), m_height(height)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setFixedSize(width, height);
}

void TGradientPanel::SetColours(QColor from, QColor to)
{
    m_from = from;
    m_to = to;
    update();
}

void TGradientPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The alpha byte is masked off, so the strips get plain RGB values.
    for (const GradientStrip &s : GradientStrips(width(), m_from.rgb() & 0xFFFFFF, m_to.rgb() & 0xFFFFFF))
        p.fillRect(QRect(s.left, 0, s.right - s.left, height()), QColor::fromRgb(s.rgb));
    // Ends this painter before QFrame's painting opens its own on the same widget.
    p.end();
    QFrame::paintEvent(event);
}

void TGradientPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Snaps back to the fixed size; Resized is emitted even when the resize was undone.
    if (width() != m_width || height() != m_height)
        resize(m_width, m_height);
    emit Resized();
}

void TGradientPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset of the press inside the panel, so the grabbed point stays under the pointer.
        m_dragOffset = event->position().toPoint();
    }
}

void TGradientPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && parentWidget()) {
        QPoint to = mapToParent(event->position().toPoint()) - m_dragOffset;
        const QRect area = parentWidget()->rect();
        // qMax keeps the upper bound at 0 or more, so a panel larger than its parent stays pinned
        // at the corner.
        to.setX(qBound(0, to.x(), qMax(0, area.width() - width())));
        to.setY(qBound(0, to.y(), qMax(0, area.height() - height())));
        // Only a real change of position marks the panel as moved; pushing against the parent's
        // edge does not.
        if (to != pos())
            m_movedByUser = true;
        move(to);
    }
}

void TGradientPanel::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
