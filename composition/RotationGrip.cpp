/*
 * Paints a small red disc and turns left-button presses, drags and releases on it into signals
 * carrying the pointer's place in the parent's coordinates.
 */
#include "RotationGrip.h"

#include <QMouseEvent>
#include <QPainter>

RotationGrip::RotationGrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RotationGrip"));
    resize(kSize, kSize);
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Arraste para girar o cabelo"));
    // Only the disc takes the mouse.
    setMask(QRegion(0, 0, kSize, kSize, QRegion::Ellipse));
    hide();
}

void RotationGrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::red);
    // Inset by one pixel so the 1.5-pixel white outline stays inside the widget and its elliptic
    // mask.
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
}

void RotationGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    emit Pressed(mapToParent(event->position()));
}

void RotationGrip::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only while a left-button press that began on the grip is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        emit Dragged(mapToParent(event->position()));
}

void RotationGrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit Released();
}
