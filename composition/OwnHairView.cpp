/*
 * Shows her hair's patches and her matte as images laid over the photo view's client area. Each
 * HidePatch or HairMatte handed in is turned once into a QImage, kept beside the pointer it came
 * from, so a repaint only scales and places images. An event filter keeps the widget the same size
 * as the client area. The widget is shown only while it has something to draw. paintEvent asks the
 * view function for the photo's placement on every paint, so panning and zooming need no new
 * images.
 */
#include "OwnHairView.h"

#include <QPainter>
#include <QResizeEvent>

OwnHairView::OwnHairView(QWidget *clientArea, ViewOf view) : QWidget(clientArea), m_view(std::move(view))
{
    setObjectName(QStringLiteral("OwnHairView"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setGeometry(clientArea->rect());
    // The client area's resizes reach eventFilter, which keeps this widget covering it.
    clientArea->installEventFilter(this);
    hide();
}

bool OwnHairView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent *>(event)->size()));
    return QWidget::eventFilter(watched, event);
}

void OwnHairView::take(Layer &layer, std::shared_ptr<const HidePatch> patch)
{
    // Only pointer identity is compared: the same patch keeps its image, while a different pointer
    // with equal pixels makes the image again.
    if (patch == layer.patch)
        return;
    layer.patch = std::move(patch);
    layer.image = QImage();
    if (!layer.patch)
        return;
    const HidePatch &p = *layer.patch;
    layer.image = QImage(p.box.width, p.box.height, QImage::Format_ARGB32);
    for (int y = 0; y < p.box.height; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(layer.image.scanLine(y));
        const std::uint8_t *src = p.pixels.scanLine(y);
        const std::uint8_t *k = p.weight.data() + std::size_t(y) * std::size_t(p.box.width);
        // Source pixels are three bytes each, read in blue, green, red order, and the patch's
        // weight becomes the alpha of a non-premultiplied pixel, so a weight of 0 leaves the photo
        // fully visible there.
        for (int x = 0; x < p.box.width; ++x)
            dst[x] = qRgba(src[3 * x + 2], src[3 * x + 1], src[3 * x], k[x]);
    }
}

void OwnHairView::SetMatte(std::shared_ptr<const HairMatte> matte)
{
    if (matte == m_matte)
        return;
    m_matte = std::move(matte);
    m_matteImage = QImage();
    if (m_matte && !m_matte->IsEmpty()) {
        const HairMatte &m = *m_matte;
        m_matteImage = QImage(m.box.width, m.box.height, QImage::Format_ARGB32_Premultiplied);
        // A green wash as strong as her hair is sure, half seen through.
        for (int y = 0; y < m.box.height; ++y) {
            auto *dst = reinterpret_cast<QRgb *>(m_matteImage.scanLine(y));
            const std::uint8_t *a = m.alpha.data() + std::size_t(y) * std::size_t(m.box.width);
            for (int x = 0; x < m.box.width; ++x) {
                // Halving keeps the wash at most half opaque. For alpha 255, k is 127, giving
                // green 127 and blue 29 at alpha 127, never above alpha as premultiplied pixels
                // require.
                const int k = a[x] / 2;
                dst[x] = qRgba(0, 255 * k / 255, 60 * k / 255, k);
            }
        }
    }
    setVisible(m_layers[0].patch || m_layers[1].patch || !m_matteImage.isNull());
    update();
}

void OwnHairView::SetPatches(std::shared_ptr<const HidePatch> recoloured,
                             std::shared_ptr<const HidePatch> hiding)
{
    take(m_layers[0], std::move(recoloured));
    take(m_layers[1], std::move(hiding));
    setVisible(m_layers[0].patch || m_layers[1].patch || !m_matteImage.isNull());
    update();
}

void OwnHairView::paintEvent(QPaintEvent *)
{
    const RenderView v = m_view();
    // Written as a negated comparison so that zero, negative and NaN scales all skip drawing.
    if (!(v.scale > 0))
        return;
    QPainter painter(this);
    // Nearest pixels, as the photo view draws the photo.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Layer &layer : m_layers) {
        if (!layer.patch)
            continue;
        const HidePatch &p = *layer.patch;
        // Photo coordinates become widget pixels. With box.left 100, v.left 40 and scale 0.5, the
        // patch starts at x 30.
        const QRectF target((p.box.left - v.left) * v.scale, (p.box.top - v.top) * v.scale,
                            p.box.width * v.scale, p.box.height * v.scale);
        if (target.intersects(rect()))
            painter.drawImage(target, layer.image);
    }
    // The matte is painted last, so its tint lies over both patches.
    if (!m_matteImage.isNull()) {
        const HairMatte &m = *m_matte;
        const QRectF target((m.box.left - v.left) * v.scale, (m.box.top - v.top) * v.scale,
                            m.box.width * v.scale, m.box.height * v.scale);
        if (target.intersects(rect()))
            painter.drawImage(target, m_matteImage);
    }
}
