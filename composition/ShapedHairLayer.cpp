/*
 * Draws its held image at its top left, starting hidden, and paints nothing while that image is
 * null.
 */
#include "ShapedHairLayer.h"

#include <QPainter>

ShapedHairLayer::ShapedHairLayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShapedHairLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a system background, the image's transparent pixels let what lies below show
    // through.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ShapedHairLayer::paintEvent(QPaintEvent *)
{
    if (m_buffer.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_buffer);
}
