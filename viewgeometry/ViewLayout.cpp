/*
 * Derives every layout figure from the stored inputs on each call. The zoomed size comes from
 * bitmap size and zoom, and the drawn size cuts it to the client area. The centring offset comes
 * from the leftover client room, and the scroll limit from how far the zoomed picture exceeds the
 * client. sourceRect maps the scroll offset and drawn size back to picture pixels, and both
 * renderDrawn overloads resample that rectangle by nearest neighbour through renderRows. Every
 * formula rounds through Round, so the conversions agree with each other.
 */
#include "ViewLayout.h"

#include "Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Far inside int so that offsets added to a rounded value cannot overflow.
constexpr double kRoundLimit = 1'000'000'000.0;
} // namespace

int ViewLayout::Round(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, -kRoundLimit, kRoundLimit);
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    double result = floorValue;
    // With this rule 2.5 stays 2, 3.5 becomes 4, and -0.5 becomes 0, since floor(-0.5) is -1,
    // which is odd.
    if (fraction > 0.5) {
        result = floorValue + 1.0;
    } else if (fraction == 0.5) {
        // Ties go to the even neighbour.
        if (std::fmod(floorValue, 2.0) != 0.0)
            result = floorValue + 1.0;
    }
    return static_cast<int>(result);
}

int ViewLayout::autoFitZoom(int bitmapWidth, int bitmapHeight, int outerWidth, int outerHeight)
{
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return 0;
    // Truncating keeps the picture inside the control. An 800 x 600 picture in 400 x 300 gives
    // trunc(300 / 6) = 50 and trunc(400 / 8) = 50, so the zoom is 50 percent.
    const double byHeight = std::trunc(outerHeight / (bitmapHeight * 0.01));
    const double byWidth = std::trunc(outerWidth / (bitmapWidth * 0.01));
    const double zoom = std::min(byHeight, byWidth);
    // A zoom of 0 would make every later conversion divide by zero.
    return static_cast<int>(std::clamp(zoom, 1.0, kRoundLimit));
}

std::vector<int> ViewLayout::stretchIndices(int srcStart, int srcLen, int dstLen)
{
    std::vector<int> map;
    if (srcLen <= 0 || dstLen <= 0)
        return map;
    map.resize(static_cast<std::size_t>(dstLen));
    // The product is taken in 64 bits so that large lengths cannot overflow. For srcStart 10,
    // srcLen 3 and dstLen 6 the map is 10, 10, 11, 11, 12, 12, with each source pixel used twice.
    for (int i = 0; i < dstLen; ++i)
        map[static_cast<std::size_t>(i)] =
            srcStart + static_cast<int>(static_cast<std::int64_t>(i) * srcLen / dstLen);
    return map;
}

int ViewLayout::ZoomedWidth() const
{
    // A width of 801 pixels at 50 percent gives 400.5, which rounds to the even 400.
    return Round(m_bitmapWidth * (m_zoom * 0.01));
}

int ViewLayout::ZoomedHeight() const
{
    return Round(m_bitmapHeight * (m_zoom * 0.01));
}

int ViewLayout::DrawnWidth() const
{
    return std::max(0, std::min(ZoomedWidth(), m_clientWidth));
}

int ViewLayout::DrawnHeight() const
{
    return std::max(0, std::min(ZoomedHeight(), m_clientHeight));
}

int ViewLayout::OffsetX() const
{
    const int drawn = DrawnWidth();
    // Integer halving puts an odd leftover pixel on the right. For example, client 501 and drawn
    // 400 give an offset of 50, leaving 51 pixels on the right.
    return (m_center && drawn < m_clientWidth) ? (m_clientWidth - drawn) / 2 : 0;
}

int ViewLayout::OffsetY() const
{
    const int drawn = DrawnHeight();
    return (m_center && drawn < m_clientHeight) ? (m_clientHeight - drawn) / 2 : 0;
}

bool ViewLayout::fitsOuter() const
{
    // The whole control would show the picture without scroll bars: no
    // scrolling, so that bars never appear only because they took room.
    return m_outerWidth >= ZoomedWidth() && m_outerHeight >= ZoomedHeight();
}

int ViewLayout::MaxViewX() const
{
    const int zw = ZoomedWidth();
    if (zw <= 0 || ZoomedHeight() <= 0 || fitsOuter())
        return 0;
    // A client 500 wide and a zoomed width of 1200 allow offsets 0 to 700. A picture narrower than
    // the client gives 0.
    return std::max(0, zw - m_clientWidth);
}

int ViewLayout::MaxViewY() const
{
    const int zh = ZoomedHeight();
    if (zh <= 0 || ZoomedWidth() <= 0 || fitsOuter())
        return 0;
    return std::max(0, zh - m_clientHeight);
}

int ViewLayout::clampViewX(int x) const
{
    return std::clamp(x, 0, MaxViewX());
}

int ViewLayout::clampViewY(int y) const
{
    return std::clamp(y, 0, MaxViewY());
}

ViewRect ViewLayout::drawnRect() const
{
    return {OffsetX(), OffsetY(), DrawnWidth(), DrawnHeight()};
}

namespace {
// One axis of the source rectangle: start and length in picture pixels.
bool sourceSpan(int view, int drawn, int size, int zoomed, int &start, int &length)
{
    if (size <= 0 || zoomed <= 0 || drawn <= 0)
        return false;
    // A view offset of 700 and a drawn width of 500, over a 600-pixel picture zoomed to 1200, give
    // start 350 and length 250.
    start = ViewLayout::Round(static_cast<double>(view) * size / zoomed);
    length = ViewLayout::Round(static_cast<double>(drawn) * size / zoomed);
    // Both roundings may go up and run one pixel past the edge; extreme
    // zooms and stale offsets may do worse. Stay inside the picture and
    // draw at least one pixel.
    start = std::clamp(start, 0, size - 1);
    length = std::clamp(length, 1, size - start);
    return true;
}
} // namespace

ViewRect ViewLayout::sourceRect() const
{
    ViewRect r;
    int sx = 0, sw = 0, sy = 0, sh = 0;
    if (!sourceSpan(m_viewX, DrawnWidth(), m_bitmapWidth, ZoomedWidth(), sx, sw))
        return r;
    if (!sourceSpan(m_viewY, DrawnHeight(), m_bitmapHeight, ZoomedHeight(), sy, sh))
        return r;
    return {sx, sy, sw, sh};
}

int ViewLayout::ClientToPictureX(int x) const
{
    if (m_zoom <= 0)
        return 0;
    // At zoom 200 with ViewX 100 and no centring offset, client x 51 maps to 0.5 * 151 = 75.5,
    // which rounds to the even 76.
    return Round(100.0 / m_zoom * (static_cast<double>(x) + m_viewX - OffsetX()));
}

int ViewLayout::ClientToPictureY(int y) const
{
    if (m_zoom <= 0)
        return 0;
    return Round(100.0 / m_zoom * (static_cast<double>(y) + m_viewY - OffsetY()));
}

int ViewLayout::PictureToClientX(int x) const
{
    // Nothing is divided here, so a zoom of 0 maps every picture x to OffsetX - ViewX alone.
    return Round(x * (m_zoom * 0.01) + (OffsetX() - m_viewX));
}

int ViewLayout::PictureToClientY(int y) const
{
    return Round(y * (m_zoom * 0.01) + (OffsetY() - m_viewY));
}

ViewScrollBar ViewLayout::horizontalScrollBar() const
{
    ViewScrollBar bar;
    bar.maximum = MaxViewX();
    // A bar shows only when there is at least one pixel to scroll. The offset is clamped for the
    // bar without changing ViewX.
    bar.visible = bar.maximum >= 1;
    bar.page = std::max(0, m_clientWidth);
    bar.position = std::clamp(m_viewX, 0, bar.maximum);
    return bar;
}

ViewScrollBar ViewLayout::verticalScrollBar() const
{
    ViewScrollBar bar;
    bar.maximum = MaxViewY();
    bar.visible = bar.maximum >= 1;
    bar.page = std::max(0, m_clientHeight);
    bar.position = std::clamp(m_viewY, 0, bar.maximum);
    return bar;
}

template <typename RowOf> void ViewLayout::renderRows(const Picture24 &picture, RowOf rowOf) const
{
    const ViewRect src = sourceRect();
    const int dw = DrawnWidth();
    const int dh = DrawnHeight();
    const std::vector<int> columns = stretchIndices(src.x, src.width, dw);
    const std::vector<int> rows = stretchIndices(src.y, src.height, dh);
    // -1 matches no row index, because sourceRect starts at 0 or more, so the first line is always
    // read from the picture. Repeated source rows can only be adjacent because the row map never
    // decreases, which lets the previous target row be copied instead.
    int previousRow = -1;
    for (int ty = 0; ty < dh; ++ty) {
        std::uint8_t *out = rowOf(ty);
        const int sy = rows[static_cast<std::size_t>(ty)];
        if (sy == previousRow) {
            // Enlarged pictures repeat lines; copying the finished one is cheaper.
            std::memcpy(out, rowOf(ty - 1), static_cast<std::size_t>(dw) * 3);
            continue;
        }
        previousRow = sy;
        const std::uint8_t *line = picture.scanLine(sy);
        for (int tx = 0; tx < dw; ++tx) {
            const std::uint8_t *p = line + 3 * columns[static_cast<std::size_t>(tx)];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out += 3;
        }
    }
}

void ViewLayout::renderDrawn(const Picture24 &picture, std::uint8_t *dst, int dstStride) const
{
    // The picture must match the stored bitmap size, because sourceRect and the index maps are
    // derived from that size. dstStride must hold at least DrawnWidth * 3 bytes.
    if (picture.width() != m_bitmapWidth || picture.height() != m_bitmapHeight || !dst)
        return;
    if (sourceRect().isEmpty())
        return;
    renderRows(picture, [&](int ty) { return dst + static_cast<std::size_t>(ty) * dstStride; });
}

void ViewLayout::renderDrawn(const Picture24 &picture, Picture24 &out) const
{
    const ViewRect drawn = drawnRect();
    // An emptied `out` tells the caller there is nothing to draw. This also happens when
    // Picture24::sizeAcceptable refuses the drawn size.
    if (picture.width() != m_bitmapWidth || picture.height() != m_bitmapHeight || sourceRect().isEmpty() ||
        drawn.isEmpty() || !Picture24::sizeAcceptable(drawn.width, drawn.height)) {
        out.reset(0, 0);
        return;
    }
    // A buffer of the right size is reused as it is: every pixel is written.
    if (out.width() != drawn.width || out.height() != drawn.height)
        out.reset(drawn.width, drawn.height);
    renderRows(picture, [&](int ty) { return out.scanLine(ty); });
}
