#include "StandInPicture.h"

#include <algorithm>
#include <vector>

namespace {

// Stand-in index for each of `count` target pixels showing picture pixels
// first .. first+span of a picture `full` wide, the stand-in `reduced` wide.
std::vector<int> indices(int first, int span, int count, int full, int reduced)
{
    std::vector<int> out(static_cast<std::size_t>(std::max(count, 0)));
    for (int t = 0; t < count; ++t) {
        const std::int64_t picture = first + std::int64_t(t) * span / count;
        out[std::size_t(t)] = int(std::clamp<std::int64_t>(picture * reduced / full, 0, reduced - 1));
    }
    return out;
}

} // namespace

void StandInPicture::Render(const ViewLayout &layout, const Picture24 &standIn, std::uint8_t *dst,
                            int dstStride)
{
    const ViewRect src = layout.sourceRect();
    const int dw = layout.DrawnWidth(), dh = layout.DrawnHeight();
    // Any empty input leaves dst untouched.
    if (!dst || standIn.isNull() || src.isEmpty() || dw <= 0 || dh <= 0 || layout.bitmapWidth() <= 0 ||
        layout.bitmapHeight() <= 0)
        return;
    // Columns map the source rectangle's x range onto the drawn width, rows its y range onto the
    // drawn height.
    const std::vector<int> cols = indices(src.x, src.width, dw, layout.bitmapWidth(), standIn.width());
    const std::vector<int> rows = indices(src.y, src.height, dh, layout.bitmapHeight(), standIn.height());
    for (int ty = 0; ty < dh; ++ty) {
        const std::uint8_t *line = standIn.scanLine(rows[std::size_t(ty)]);
        std::uint8_t *out = dst + std::size_t(ty) * dstStride;
        for (int tx = 0; tx < dw; ++tx, out += 3) {
            const std::uint8_t *p = line + 3 * cols[std::size_t(tx)];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    }
}

Picture24 StandInPicture::Enlarged(const Picture24 &standIn, int width, int height)
{
    Picture24 out(width, height);
    if (standIn.isNull() || out.isNull())
        return out;
    // The target is the whole picture here, so first 0 and span, count and full all equal width:
    // target x maps to x x standIn.width() / width.
    const std::vector<int> cols = indices(0, width, width, width, standIn.width());
    const std::vector<int> rows = indices(0, height, height, height, standIn.height());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *line = standIn.scanLine(rows[std::size_t(y)]);
        std::uint8_t *o = out.scanLine(y);
        for (int x = 0; x < width; ++x, o += 3) {
            const std::uint8_t *p = line + 3 * cols[std::size_t(x)];
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
        }
    }
    return out;
}
