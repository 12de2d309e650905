/*
 * Replaces the pixels under a brush stroke with colours built from the pixels around them, working
 * only on a box around the stroke. Neighbourhood gives that box in photo pixels, and the caller
 * cuts the matching area out of the photo. Fill rasterises the stroke into a 0/1 cover with Cover,
 * then fills it with the patch fill or with OpenCV's Telea or Navier-Stokes inpaint. The result is
 * a copy of the area in which only covered pixels change. With Border::HairKeptOut,
 * HairBorderMask::Grow first widens the unknown region so that nearby hair is not used as a
 * source.
 */
#include "PhotoInpaint.h"

#include "HairBorderMask.h"
#include "OwnHairFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

namespace {

// Pixels each filled pixel is built from, around the edge of what is still
// unknown; also the border kept around a stroke to fill from.
constexpr double kInpaintRadius = 5;
// A cover larger than this is filled at a reduced size and enlarged: the
// fill of a wide area is smooth anyway, and the work grows with the area.
constexpr double kFullSizeCover = 25000;

// Keeping coordinates within 1e7 keeps Cover's 16x fixed-point values (at most 1.6e8) inside int
// range.
bool usable(const BrushStroke &stroke)
{
    if (stroke.points.empty() || !std::isfinite(stroke.radius) || stroke.radius <= 0 ||
        stroke.radius > PhotoInpaint::kMaxRadius)
        return false;
    for (const StrokePoint &p : stroke.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e7 || std::abs(p.y) > 1e7)
            return false;
    return true;
}

// Copies scan line by scan line into a newly allocated Mat, which then owns its pixels.
cv::Mat toMat(const Picture24 &picture)
{
    cv::Mat m(picture.height(), picture.width(), CV_8UC3);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(m.ptr(y), picture.scanLine(y), std::size_t(picture.width()) * 3);
    return m;
}

// The copy of `area` keeps every uncovered pixel as the photo's own; only pixels whose cover byte
// is nonzero take the filled colour.
InpaintPatch patchOf(const Picture24 &area, const PixelRect &box, std::vector<std::uint8_t> cover,
                     const Picture24 &filled)
{
    InpaintPatch patch;
    patch.box = box;
    patch.pixels = area;
    for (int y = 0; y < box.height; ++y) {
        std::uint8_t *dst = patch.pixels.scanLine(y);
        const std::uint8_t *from = filled.scanLine(y);
        const std::uint8_t *c = cover.data() + std::size_t(y) * std::size_t(box.width);
        for (int x = 0; x < box.width; ++x)
            if (c[x])
                std::memcpy(dst + 3 * x, from + 3 * x, 3);
    }
    patch.cover = std::move(cover);
    return patch;
}

// OwnHairFill reads 255 as unknown, so the 0/1 cover is widened to 0/255. Any growth for hair only
// changes what the fill may draw from. The original cover, moved into patchOf, still decides which
// pixels change. Returns false, leaving `out` untouched, when OwnHairFill fails.
bool fillByPatches(const Picture24 &area, const PixelRect &box, std::vector<std::uint8_t> cover,
                   InpaintPatch &out, PhotoInpaint::Border border)
{
    std::vector<std::uint8_t> unknown(cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i)
        unknown[i] = cover[i] ? 255 : 0;
    if (border == PhotoInpaint::Border::HairKeptOut) {
        // HairBorderMask reads lines from the top; the picture keeps them
        // bottom-up.
        std::vector<std::uint8_t> packed(std::size_t(box.width) * 3 * std::size_t(box.height));
        for (int y = 0; y < box.height; ++y)
            std::memcpy(packed.data() + std::size_t(y) * 3 * std::size_t(box.width), area.scanLine(y),
                        std::size_t(box.width) * 3);
        // Grows the unknown region by up to 10 pixels (twice kInpaintRadius).
        HairBorderMask::Grow(packed.data(), std::size_t(box.width) * 3, box.width, box.height, unknown.data(),
                             int(2 * kInpaintRadius));
    }
    Picture24 filled;
    if (!OwnHairFill::Fill(area, unknown, {}, filled))
        return false;
    out = patchOf(area, box, std::move(cover), filled);
    return true;
}

} // namespace

// The box is the points' bounding box widened by `reach` on every side, then clamped to the photo.
// For radius 4, reach is 4 + max(10, 2) = 14; for radius 60 it is 60 + 30 = 90. A stroke wholly
// off the photo clamps to zero width or height and gives an empty rect.
PixelRect PhotoInpaint::Neighbourhood(const BrushStroke &stroke, int photoWidth, int photoHeight)
{
    if (!usable(stroke) || photoWidth <= 0 || photoHeight <= 0)
        return {};
    double x0 = stroke.points.front().x, x1 = x0, y0 = stroke.points.front().y, y1 = y0;
    for (const StrokePoint &p : stroke.points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double reach = stroke.radius + std::max(2 * kInpaintRadius, stroke.radius / 2);
    const int left = int(std::clamp(std::floor(x0 - reach), 0.0, double(photoWidth)));
    const int top = int(std::clamp(std::floor(y0 - reach), 0.0, double(photoHeight)));
    const int right = int(std::clamp(std::ceil(x1 + reach), 0.0, double(photoWidth)));
    const int bottom = int(std::clamp(std::ceil(y1 + reach), 0.0, double(photoHeight)));
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// The Mat wraps the vector's buffer, so drawing writes straight into `cover`. An empty box gives
// an empty vector, and an unusable stroke gives all zeros.
std::vector<std::uint8_t> PhotoInpaint::Cover(const BrushStroke &stroke, const PixelRect &box)
{
    std::vector<std::uint8_t> cover(std::size_t(std::max(0, box.width)) *
                                    std::size_t(std::max(0, box.height)));
    if (cover.empty() || !usable(stroke))
        return cover;
    cv::Mat m(box.height, box.width, CV_8UC1, cover.data());
    // Drawn with 4 bits of fraction so a stroke does not snap to whole
    // pixels; pixel centres lie at whole coordinates here.
    constexpr int kShift = 4;
    auto at = [&](const StrokePoint &p) {
        // Photo pixel centres sit at half coordinates. Subtracting 0.5 moves them to whole ones,
        // so p.x = box.left + 10.5 becomes 160 in fixed point, the centre of column 10.
        return cv::Point(int(std::lround((p.x - box.left - 0.5) * (1 << kShift))),
                         int(std::lround((p.y - box.top - 0.5) * (1 << kShift))));
    };
    const int radius = int(std::lround(stroke.radius * (1 << kShift)));
    for (std::size_t i = 0; i < stroke.points.size(); ++i) {
        cv::circle(m, at(stroke.points[i]), radius, cv::Scalar(1), cv::FILLED, cv::LINE_8, kShift);
        if (i == 0)
            continue;
        // The segment between two centres as the quadrilateral of its sides.
        const StrokePoint &a = stroke.points[i - 1], &b = stroke.points[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0)
            continue;
        // Perpendicular to the segment, one radius long, so the quadrilateral is as wide as the
        // circles it joins.
        const double nx = -dy / len * stroke.radius, ny = dx / len * stroke.radius;
        const cv::Point quad[4] = {at({a.x + nx, a.y + ny}), at({b.x + nx, b.y + ny}),
                                   at({b.x - nx, b.y - ny}), at({a.x - nx, a.y - ny})};
        cv::fillConvexPoly(m, quad, 4, cv::Scalar(1), cv::LINE_8, kShift);
    }
    return cover;
}

// Checks run before `out` is touched, so every false return leaves it unchanged.
bool PhotoInpaint::Fill(const Picture24 &area, const PixelRect &box, const BrushStroke &stroke,
                        InpaintPatch &out, Method method, Border border)
{
    if (area.isNull() || area.width() != box.width || area.height() != box.height)
        return false;
    std::vector<std::uint8_t> cover = Cover(stroke, box);
    const std::size_t covered = std::size_t(std::count(cover.begin(), cover.end(), std::uint8_t(1)));
    if (covered == 0)
        return false;
    // A stroke over the whole area leaves nothing to fill from.
    if (covered == cover.size())
        return false;

    // The patch fill always works at full size; only the OpenCV paths shrink.
    if (method == Method::Patches)
        return fillByPatches(area, box, std::move(cover), out, border);
    const int flags = method == Method::Telea ? cv::INPAINT_TELEA : cv::INPAINT_NS;
    cv::Mat src = toMat(area);
    cv::Mat mask(box.height, box.width, CV_8UC1, cover.data());
    cv::Mat filled;
    // The scale is chosen so the reduced cover holds about kFullSizeCover pixels. For 100000
    // covered pixels, shrink = sqrt(0.25) = 0.5, so the area is halved. For 25000 or fewer, shrink
    // >= 1 and no reduction happens.
    const double shrink = std::sqrt(kFullSizeCover / double(covered));
    // The border pixels the fill is built from, widened by the hair still
    // showing next to the stroke when asked.
    auto keepHairOut = [border](cv::Mat &pixels, cv::Mat &unknown) {
        if (border == Border::HairKeptOut)
            HairBorderMask::Grow(pixels.data, pixels.step, pixels.cols, pixels.rows, unknown.data,
                                 int(2 * kInpaintRadius));
    };
    if (shrink >= 1) {
        // `mask` shares `cover`'s buffer, so the clone keeps Grow from changing the cover used
        // when copying back.
        cv::Mat unknown = mask.clone();
        keepHairOut(src, unknown);
        cv::inpaint(src, unknown, filled, kInpaintRadius, flags);
    } else {
        const cv::Size small(std::max(1, int(std::lround(box.width * shrink))),
                             std::max(1, int(std::lround(box.height * shrink))));
        cv::Mat smallSrc, smallMask, smallFilled;
        cv::resize(src, smallSrc, small, 0, 0, cv::INTER_AREA);
        // Linear resizing leaves partial values along the stroke's edge, which the threshold below
        // turns into 255.
        cv::resize(mask, smallMask, small, 0, 0, cv::INTER_LINEAR);
        // Any part of a reduced pixel under the brush makes it unknown.
        cv::threshold(smallMask, smallMask, 0, 255, cv::THRESH_BINARY);
        keepHairOut(smallSrc, smallMask);
        cv::inpaint(smallSrc, smallMask, smallFilled, kInpaintRadius, flags);
        // Enlarging to the box size lets the copy-back below index `filled` like the area.
        cv::resize(smallFilled, filled, src.size(), 0, 0, cv::INTER_LINEAR);
    }

    // This repeats patchOf's copy-back for a Mat source.
    InpaintPatch patch;
    patch.box = box;
    patch.pixels = area;
    for (int y = 0; y < box.height; ++y) {
        std::uint8_t *dst = patch.pixels.scanLine(y);
        const std::uint8_t *from = filled.ptr(y);
        const std::uint8_t *c = cover.data() + std::size_t(y) * std::size_t(box.width);
        for (int x = 0; x < box.width; ++x)
            if (c[x])
                std::memcpy(dst + 3 * x, from + 3 * x, 3);
    }
    patch.cover = std::move(cover);
    out = std::move(patch);
    return true;
}
