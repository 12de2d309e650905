/*
 * Copies the pixels inside a polygon from a picture into a scratch picture and back again. Spans
 * turns the polygon into horizontal pixel runs by even-odd scanline filling. In copies each run
 * into scratch, shifted so the top-left corner of the polygon's bounding box lands at origin, and
 * grows scratch when it is too small. Out reads the same runs back from the same offsets into a
 * target, so In followed by Out with the same polygon and origin returns each pixel to its place.
 */
#include "PolygonCopy.h"

#include "Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<PolygonSpan> PolygonCopy::Spans(const std::vector<ViewPoint> &polygon)
{
    std::vector<PolygonSpan> spans;
    // Fewer than three points enclose nothing and give no spans.
    if (polygon.size() < 3)
        return spans;
    int top = polygon[0].y, bottom = polygon[0].y;
    for (const ViewPoint &p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> crossings;
    const std::size_t n = polygon.size();
    // Rows top to bottom - 1 are sampled, since the centre of row bottom lies below every vertex;
    // y from 0 to 10 gives 10 rows.
    for (int y = top; y < bottom; ++y) {
        // Sampled through the pixel centres: a vertex never lies on the
        // sampling line, so no crossing is counted twice.
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const ViewPoint a = polygon[i];
            const ViewPoint b = polygon[(i + 1) % n];
            // Only edges whose ends lie on opposite sides of the centre line count. Horizontal
            // edges are skipped, so b.y never equals a.y in the division.
            if ((a.y <= yc) == (b.y <= yc))
                continue;
            crossings.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings are paired as entry and exit, the even-odd rule.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixel x is inside when x + 0.5 lies in [from, to).
            const int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
            const int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            if (x1 > x0)
                spans.push_back({y, x0, x1});
        }
    }
    return spans;
}

namespace {

ViewBounds boundsOf(const std::vector<ViewPoint> &polygon)
{
    // Reads polygon[0], so the polygon must not be empty; both callers return early below three
    // points.
    ViewBounds b{polygon[0].x, polygon[0].y, polygon[0].x, polygon[0].y};
    for (const ViewPoint &p : polygon) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Copies the span of `from` at (fx, fy) to `to` at (tx, ty), `count`
// pixels, clipped to both pictures.
void copyRun(const Picture24 &from, int fx, int fy, Picture24 &to, int tx, int ty, int count)
{
    if (fy < 0 || fy >= from.height() || ty < 0 || ty >= to.height())
        return;
    // Drops the pixels that start left of either picture. fx = -3, tx = 5, count = 10 gives skip
    // 3, fx 0, tx 8 and count 7, before count is clamped to both widths.
    const int skip = std::max({0, -fx, -tx});
    fx += skip;
    tx += skip;
    count -= skip;
    count = std::min({count, from.width() - fx, to.width() - tx});
    if (count <= 0)
        return;
    // Three bytes per pixel, one memcpy per run.
    std::memcpy(to.scanLine(ty) + 3 * tx, from.scanLine(fy) + 3 * fx, static_cast<std::size_t>(3 * count));
}

} // namespace

void PolygonCopy::In(const Picture24 &source, const std::vector<ViewPoint> &polygon, ViewPoint origin,
                     Picture24 &scratch)
{
    if (polygon.size() < 3)
        return;
    const ViewBounds b = boundsOf(polygon);
    // The size needed is origin plus the box extent plus one, computed in long long so large
    // origins cannot overflow int. Scratch only grows, never shrinks.
    const long long needW =
        std::max<long long>(scratch.width(), static_cast<long long>(origin.x) + b.right - b.left + 1);
    const long long needH =
        std::max<long long>(scratch.height(), static_cast<long long>(origin.y) + b.bottom - b.top + 1);
    if (needW > scratch.width() || needH > scratch.height()) {
        // A size that Picture24 does not accept leaves scratch unchanged and copies nothing.
        if (!Picture24::sizeAcceptable(needW, needH))
            return;
        Picture24 larger(static_cast<int>(needW), static_cast<int>(needH));
        // The old scratch rows are copied into the top-left of the larger picture before the swap,
        // so earlier contents survive growth.
        for (int y = 0; y < scratch.height(); ++y)
            std::memcpy(larger.scanLine(y), scratch.scanLine(y),
                        static_cast<std::size_t>(3 * scratch.width()));
        scratch.swap(larger);
    }
    for (const PolygonSpan &s : Spans(polygon))
        copyRun(source, s.x0, s.y, scratch, origin.x + s.x0 - b.left, origin.y + s.y - b.top, s.x1 - s.x0);
}

void PolygonCopy::Out(const Picture24 &scratch, const std::vector<ViewPoint> &polygon, ViewPoint origin,
                      Picture24 &target)
{
    if (polygon.size() < 3)
        return;
    const ViewBounds b = boundsOf(polygon);
    for (const PolygonSpan &s : Spans(polygon))
        copyRun(scratch, origin.x + s.x0 - b.left, origin.y + s.y - b.top, target, s.x0, s.y, s.x1 - s.x0);
}
