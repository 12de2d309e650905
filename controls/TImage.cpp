/*
 * A picture control that keeps a Picture24 and an ARGB cache built from it. Every change to the
 * picture, Transparent or SoftEdges rebuilds the cache, and painting and Rendered only draw the
 * cache stretched to the widget's size. Either a plain colour-key pass or HairSoftEdge::SoftCache
 * builds the cache, depending on both flags. Mouse events are re-emitted as signals with widget
 * coordinates.
 */
#include "TImage.h"

#include "HairSoftEdge.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>

TImage::TImage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves arrive only while a button is held, so MouseMove fires only during
    // drags.
    setMouseTracking(false);
}

void TImage::SetPicture(Picture24 picture)
{
    m_picture = std::move(picture);
    // Revision is raised before the cache is rebuilt, on every replacement, even by an identical
    // picture.
    ++m_revision;
    rebuildCache();
    // A null picture keeps the control's current size.
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.width(), m_picture.height());
    update();
}

void TImage::ExchangePicture(Picture24 &picture)
{
    // The swap hands the previous picture back to the caller.
    m_picture.swap(picture);
    ++m_revision;
    rebuildCache();
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.width(), m_picture.height());
    update();
}

void TImage::SetTransparent(bool on)
{
    // An unchanged flag returns early and skips the cache rebuild.
    if (m_transparent == on)
        return;
    m_transparent = on;
    rebuildCache();
    update();
}

void TImage::SetSoftEdges(bool on)
{
    if (m_softEdges == on)
        return;
    m_softEdges = on;
    rebuildCache();
    update();
}

std::uint32_t TImage::TransparentColour() const
{
    // Returns 0 for an empty picture; otherwise it reads column 0 of row height minus 1.
    if (m_picture.isNull())
        return 0;
    return m_picture.pixel(0, m_picture.height() - 1);
}

void TImage::rebuildCache()
{
    if (m_picture.isNull()) {
        m_cache = QImage();
        return;
    }
    const int w = m_picture.width();
    const int h = m_picture.height();
    // Every pixel is either fully transparent or opaque, so the premultiplied
    // form has the same bytes and is drawn without a conversion.
    m_cache = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // Soft edges need Transparent as well; the stride is passed in 32-bit words, so a 400-byte row
    // gives 100.
    if (m_softEdges && m_transparent) {
        HairSoftEdge::SoftCache(m_picture, TransparentColour(),
                                reinterpret_cast<std::uint32_t *>(m_cache.bits()),
                                int(m_cache.bytesPerLine() / 4));
        return;
    }
    // No colour has bit 24 set, so without transparency nothing matches.
    const std::uint32_t key = m_transparent ? TransparentColour() : 0x1000000u;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t *src = m_picture.scanLine(y);
        auto *dst = reinterpret_cast<QRgb *>(m_cache.scanLine(y));
        // Four bytes read per pixel (blue, green, red and one more, masked
        // off); the row's last pixel is read bytewise so as not to run past
        // the picture's end.
        for (int x = 0; x + 1 < w; ++x) {
            std::uint32_t v;
            // For every pixel but the last, four bytes are read from offset 3x; the fourth is the
            // next pixel's first byte and is masked off.
            std::memcpy(&v, src + 3 * x, 4);
            const std::uint32_t rgb = v & 0xFFFFFFu;
            // Key pixels become 0, which is fully transparent; others get alpha 0xFF. Bytes 0x10,
            // 0x20, 0x30 (blue, green, red) give 0x302010 on a little-endian host, and then
            // 0xFF302010.
            dst[x] = rgb == key ? 0u : (0xFF000000u | rgb);
        }
        const std::uint8_t *last = src + 3 * (w - 1);
        // The last pixel is assembled from its three bytes into the same 0xRRGGBB layout.
        const std::uint32_t rgb = (std::uint32_t(last[2]) << 16) | (std::uint32_t(last[1]) << 8) | last[0];
        dst[w - 1] = rgb == key ? 0u : (0xFF000000u | rgb);
    }
}

QImage TImage::Rendered(QColor background) const
{
    // Transparent cache pixels let the background fill show through; smoothing is on only with
    // soft edges, as in paintEvent.
    QImage out(size(), QImage::Format_RGB32);
    out.fill(background);
    if (!m_cache.isNull()) {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_softEdges);
        p.drawImage(QRect(QPoint(0, 0), size()), m_cache);
    }
    return out;
}

void TImage::SetPainted(bool on)
{
    if (m_painted == on)
        return;
    m_painted = on;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    // With the system background off, returning early leaves whatever lies below visible.
    if (m_cache.isNull() || !m_painted)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_softEdges);
    p.drawImage(rect(), m_cache);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // MouseDown and MouseUp carry the one button that changed; MouseMove carries every button
    // held.
    emit MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseMove(event->buttons(), event->modifiers(), pos.x(), pos.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}
