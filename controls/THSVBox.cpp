/*
 * A widget that shows the picture drawn by an HsvBoxModel and sends hue, saturation, value,
 * background, marker and left-button mouse input to that model. Each setter and mouse handler
 * first calls syncSize so the model's size matches the widget, then calls the model, and then
 * pictureChanged rebuilds the cached QImage from the model's bitmap and schedules a repaint. Press
 * and move emit OnChange only when the model reports a change. A left release inside the widget
 * emits OnClick.
 */
#include "THSVBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cstring>

namespace {

// Packs red into the low byte and blue into bits 16 to 23, the layout Background() unpacks; red
// 0x12, green 0x34, blue 0x56 gives 0x563412.
std::uint32_t packColour(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) | (std::uint32_t(rgb.blue()) << 16);
}

// Picture24 rows are blue-green-red, padded to 4 bytes and stored bottom-up;
// a 24-bit QImage has the same byte order and padding, only top-down.
QImage toImage(const Picture24 &picture)
{
    if (picture.isNull())
        return {};
    QImage image(picture.width(), picture.height(), QImage::Format_BGR888);
    // Only the pixel bytes of a row are copied, three per pixel, so the row padding is skipped; a
    // 10-pixel row copies 30 bytes.
    const std::size_t bytes = static_cast<std::size_t>(picture.width()) * 3;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.scanLine(y), bytes);
    return image;
}

} // namespace

THSVBox::THSVBox(QWidget *parent)
    : QWidget(parent), m_model(HsvBoxModel::kDefaultSize, HsvBoxModel::kDefaultSize,
                               packColour(palette().color(QPalette::Button)))
{
    // The picture covers every pixel, so there is no background to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(HsvBoxModel::kDefaultSize, HsvBoxModel::kDefaultSize);
    // Builds the first image here, so a paint that comes before any setter still has a picture to
    // draw.
    pictureChanged();
}

QSize THSVBox::sizeHint() const
{
    return {HsvBoxModel::kDefaultSize, HsvBoxModel::kDefaultSize};
}

QColor THSVBox::Background() const
{
    const std::uint32_t c = m_model.Background();
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void THSVBox::setHue(int value)
{
    // The resize comes before the setter so the model draws at the widget's current size; when the
    // size differed, the image is rebuilt once in syncSize and again below.
    syncSize();
    m_model.setHue(value);
    pictureChanged();
}

void THSVBox::setSat(int value)
{
    syncSize();
    m_model.setSat(value);
    pictureChanged();
}

void THSVBox::setVal(int value)
{
    syncSize();
    m_model.setVal(value);
    pictureChanged();
}

void THSVBox::setBackground(const QColor &colour)
{
    syncSize();
    m_model.setBackground(packColour(colour));
    pictureChanged();
}

void THSVBox::ToggleMarkers()
{
    syncSize();
    m_model.ToggleMarkers();
    pictureChanged();
}

// A hidden widget receives its resize event only when it is shown or
// grabbed; anything that touches the picture first brings it to size.
void THSVBox::syncSize()
{
    // Resizes the model only on a real mismatch, so calling this before every model access is
    // cheap.
    if (m_model.width() != width() || m_model.height() != height()) {
        m_model.resize(width(), height());
        pictureChanged();
    }
}

void THSVBox::pictureChanged()
{
    m_image = toImage(m_model.PickerBitmap());
    update();
}

void THSVBox::paintEvent(QPaintEvent *)
{
    // Catches a size change that has not yet arrived through resizeEvent, so the image drawn
    // matches the widget.
    syncSize();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void THSVBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncSize();
}

void THSVBox::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to the base class, which may pass them on to the parent.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    syncSize();
    const QPoint pos = event->position().toPoint();
    if (m_model.mousePress(pos.x(), pos.y())) {
        pictureChanged();
        emit OnChange();
    }
}

void THSVBox::mouseMoveEvent(QMouseEvent *event)
{
    syncSize();
    const QPoint pos = event->position().toPoint();
    // The model decides whether a move changes anything; the image is rebuilt and OnChange emitted
    // only when it does.
    if (m_model.mouseMove(pos.x(), pos.y())) {
        pictureChanged();
        emit OnChange();
    }
}

void THSVBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The model is released for any button; OnClick needs a left release inside the widget's
    // rectangle.
    m_model.mouseRelease();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
    else
        QWidget::mouseReleaseEvent(event);
}
