#include "OwnHairView.h"

#include <QPainter>
#include <QResizeEvent>

OwnHairView::OwnHairView(QWidget *clientArea, ViewOf view) : QWidget(clientArea), m_view(std::move(view))
{
    setObjectName(QStringLiteral("OwnHairView"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setGeometry(clientArea->rect());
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
        for (int x = 0; x < p.box.width; ++x)
            dst[x] = qRgba(src[3 * x + 2], src[3 * x + 1], src[3 * x], k[x]);
    }
}

void OwnHairView::SetPatches(std::shared_ptr<const HidePatch> recoloured,
                             std::shared_ptr<const HidePatch> hiding)
{
    take(m_layers[0], std::move(recoloured));
    take(m_layers[1], std::move(hiding));
    setVisible(m_layers[0].patch || m_layers[1].patch);
    update();
}

void OwnHairView::paintEvent(QPaintEvent *)
{
    const RenderView v = m_view();
    if (!(v.scale > 0))
        return;
    QPainter painter(this);
    // Nearest pixels, as the photo view draws the photo.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Layer &layer : m_layers) {
        if (!layer.patch)
            continue;
        const HidePatch &p = *layer.patch;
        const QRectF target((p.box.left - v.left) * v.scale, (p.box.top - v.top) * v.scale,
                            p.box.width * v.scale, p.box.height * v.scale);
        if (target.intersects(rect()))
            painter.drawImage(target, layer.image);
    }
}
