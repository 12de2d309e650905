#include "CompositionRenderer.h"

#include "HairSoftEdge.h"
#include "OwnHairFill.h"
#include "ParallelRows.h"
#include "ShapedHairDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Taps of a tent as wide as the reduction (never narrower than one source
// pixel), for target index i of a side whose pixel centres map to source
// coordinate origin + (i + 0.5) / scale - 0.5. Cut at the source's ends and
// normalised again, so the border keeps its level.
struct Taps
{
    int first = 0;
    int count = 0;
    int offset = 0; // into the weight array
};

struct Axis
{
    std::vector<Taps> taps;
    std::vector<float> weights;
    int lo = 0; // smallest source index used
    int hi = 0; // one past the largest
};

Axis axisFor(int srcSize, double origin, double scale, int first, int count)
{
    Axis axis;
    axis.taps.resize(std::size_t(std::max(0, count)));
    const double radius = std::max(1.0, 1.0 / scale);
    axis.lo = srcSize;
    axis.hi = 0;
    std::vector<double> w;
    for (int i = 0; i < count; ++i) {
        const double centre = origin + (first + i + 0.5) / scale - 0.5;
        int lo = std::max(int(std::ceil(centre - radius)), 0);
        int hi = std::min(int(std::floor(centre + radius)), srcSize - 1);
        w.clear();
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double v = std::max(0.0, 1.0 - std::abs(j - centre) / radius);
            w.push_back(v);
            sum += v;
        }
        Taps &t = axis.taps[std::size_t(i)];
        t.offset = int(axis.weights.size());
        if (sum <= 0) { // the centre lies beyond the source: its edge pixel
            t.first = std::clamp(int(std::lround(centre)), 0, srcSize - 1);
            t.count = 1;
            axis.weights.push_back(1.0f);
        } else {
            std::size_t a = 0, b = w.size();
            while (a < b && w[a] == 0)
                ++a;
            while (b > a && w[b - 1] == 0)
                --b;
            t.first = lo + int(a);
            t.count = int(b - a);
            for (std::size_t k = a; k < b; ++k)
                axis.weights.push_back(float(w[k] / sum));
        }
        axis.lo = std::min(axis.lo, t.first);
        axis.hi = std::max(axis.hi, t.first + t.count);
    }
    return axis;
}

inline std::uint8_t toByte(float v)
{
    return std::uint8_t(std::min(std::max(v + 0.5f, 0.0f), 255.0f));
}

const Picture24 &orEmpty(const CompositionModel::PicturePtr &p)
{
    static const Picture24 empty;
    return p ? *p : empty;
}

void render(const CompositionModel &model, const Picture24 &photo, const RenderView &view, Picture24 &out,
            bool withHair)
{
    if (view.width <= 0 || view.height <= 0) {
        out.reset(0, 0);
        return;
    }
    if (out.width() != view.width || out.height() != view.height)
        out.reset(view.width, view.height);
    // Her own hair hidden, when the look asks for it and it was found.
    std::shared_ptr<const HidePatch> hiding, recoloured;
    if (withHair && model.HidesOwnHair())
        hiding = model.OwnHair().Hiding(model.CurrentPhoto());
    // Her own hair in new colours, where she keeps it.
    if (withHair && model.OwnShade().IsActive())
        recoloured = model.OwnHair().Recoloured(model.CurrentPhoto(), model.OwnShade());
    if (withHair && (!model.ClientHair().IsEmpty() || hiding || recoloured)) {
        // The filled pixels drawn as if they were the photo's, so they are
        // resampled with their neighbours like any other: the part of the
        // photo the view reaches (and the width of a tap beyond) is copied
        // with the fills over it and drawn instead of the photo.
        const double reach = std::max(1.0, 1.0 / view.scale) + 2;
        auto clampTo = [](double v, int size) { return int(std::clamp(v, 0.0, double(size))); };
        const int x0 = clampTo(std::floor(view.left - reach), photo.width());
        const int y0 = clampTo(std::floor(view.top - reach), photo.height());
        const int x1 = clampTo(std::ceil(view.left + view.width / view.scale + reach), photo.width());
        const int y1 = clampTo(std::ceil(view.top + view.height / view.scale + reach), photo.height());
        if (x1 > x0 && y1 > y0 && view.scale > 0) {
            const PixelRect box{x0, y0, x1 - x0, y1 - y0};
            Picture24 part;
            if (!model.ClientHair().IsEmpty()) {
                part = model.ClientHair().Region(photo, box);
            } else {
                part = Picture24(box.width, box.height);
                for (int y = 0; y < box.height; ++y)
                    std::memcpy(part.scanLine(y), photo.scanLine(box.top + y) + 3 * box.left,
                                std::size_t(3) * box.width);
            }
            if (recoloured)
                OwnHairFill::LayOver(*recoloured, part, box.left, box.top);
            if (hiding)
                OwnHairFill::LayOver(*hiding, part, box.left, box.top);
            RenderView shifted = view;
            shifted.left -= x0;
            shifted.top -= y0;
            CompositionRenderer::DrawPhoto(out, part, shifted);
        } else {
            CompositionRenderer::DrawPhoto(out, photo, view);
        }
    } else {
        CompositionRenderer::DrawPhoto(out, photo, view);
    }
    if (!withHair || !model.HairVisible() || model.Placement().isEmpty())
        return;
    const Picture24 &hair = orEmpty(model.HairPicture());
    if (hair.isNull())
        return;
    if (!model.Geometry().isIdentity()) {
        // A turned or bent hair is always resampled smoothly: nearest
        // pixels would show every step of its slanted outline.
        ShapedHairDrawer::Draw(out, model.HairPicture(),
                               ShapedHairDrawer::Frame(model.Placement(), view.left, view.top, view.scale),
                               model.Geometry(), ShapedLook{model.Flipped(), model.SoftEdges(), false},
                               PixelRect{0, 0, out.width(), out.height()});
        return;
    }
    CompositionRenderer::DrawHair(out, hair, CompositionRenderer::HairRect(model.Placement(), view),
                                  HairLook{model.Flipped(), model.SoftEdges(), view.nearest});
}

} // namespace

RenderView CompositionRenderer::WholePhoto(const CompositionModel &model)
{
    const Picture24 &photo = orEmpty(model.CurrentPhoto());
    return {0, 0, 1, photo.width(), photo.height()};
}

RenderView CompositionRenderer::Fitted(const CompositionModel &model, int maxWidth, int maxHeight)
{
    const Picture24 &photo = orEmpty(model.CurrentPhoto());
    if (photo.isNull() || maxWidth <= 0 || maxHeight <= 0)
        return {};
    const double scale = std::min(double(maxWidth) / photo.width(), double(maxHeight) / photo.height());
    const int w = std::clamp(int(std::lround(photo.width() * scale)), 1, maxWidth);
    const int h = std::clamp(int(std::lround(photo.height() * scale)), 1, maxHeight);
    // The scale of each axis is the one the rounded size gives, so the
    // photo fills the target to its last pixel.
    RenderView v{0, 0, double(w) / photo.width(), w, h};
    return v;
}

TargetRect CompositionRenderer::HairRect(const PhotoRect &placement, const RenderView &view)
{
    if (placement.isEmpty() || !(view.scale > 0))
        return {};
    static constexpr double kLimit = 1e9;
    // Halves round up, so moving the view by whole pixels moves the hair by
    // exactly as many.
    auto edge = [](double v) { return long(std::floor(std::clamp(v, -kLimit, kLimit) + 0.5)); };
    const long x0 = edge((placement.left - view.left) * view.scale);
    const long y0 = edge((placement.top - view.top) * view.scale);
    const long x1 = edge((placement.left + placement.width - view.left) * view.scale);
    const long y1 = edge((placement.top + placement.height - view.top) * view.scale);
    return {int(x0), int(y0), int(std::max(1L, x1 - x0)), int(std::max(1L, y1 - y0))};
}

int CompositionRenderer::NearestIndex(int index, int source, int target)
{
    if (source <= 0 || target <= 0)
        return 0;
    // Centre of target pixel `index`, just below a tie, in source pixels.
    const std::int64_t v = ((2 * std::int64_t(index) + 1) * source - 1) / (2 * std::int64_t(target));
    return int(std::clamp<std::int64_t>(v, 0, source - 1));
}

Picture24 CompositionRenderer::Render(const CompositionModel &model, const RenderView &view)
{
    Picture24 out;
    Render(model, view, out);
    return out;
}

void CompositionRenderer::Render(const CompositionModel &model, const RenderView &view, Picture24 &out)
{
    render(model, orEmpty(model.CurrentPhoto()), view, out, true);
}

Picture24 CompositionRenderer::RenderOriginal(const CompositionModel &model, const RenderView &view)
{
    Picture24 out;
    render(model, orEmpty(model.OriginalPhoto()), view, out, false);
    return out;
}

void CompositionRenderer::DrawPhoto(Picture24 &target, const Picture24 &photo, const RenderView &view)
{
    const int tw = target.width();
    const int th = target.height();
    if (tw <= 0 || th <= 0)
        return;
    // Rows of its own before the threads write (copies share pixels).
    target.detach();
    const std::size_t bytes = std::size_t(target.stride()) * th;
    if (photo.isNull() || !(view.scale > 0)) {
        std::memset(target.bits(), 255, bytes);
        return;
    }
    const int pw = photo.width();
    const int ph = photo.height();
    // At the photo's own scale and on whole pixels, rows are copied.
    const double ix = view.left, iy = view.top;
    if (view.scale == 1 && ix == std::floor(ix) && iy == std::floor(iy) && std::abs(ix) < 1e9 &&
        std::abs(iy) < 1e9) {
        const long ox = long(ix), oy = long(iy);
        const long cx0 = std::clamp(-ox, 0L, long(tw)), cx1 = std::clamp(long(pw) - ox, 0L, long(tw));
        ParallelRows::run(th, bytes, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t *dst = target.scanLine(y);
                const long sy = oy + y;
                if (sy < 0 || sy >= ph || cx0 >= cx1) {
                    std::memset(dst, 255, std::size_t(3) * tw);
                    continue;
                }
                if (cx0 > 0)
                    std::memset(dst, 255, std::size_t(3) * cx0);
                std::memcpy(dst + 3 * cx0, photo.scanLine(int(sy)) + 3 * (ox + cx0),
                            std::size_t(3) * (cx1 - cx0));
                if (cx1 < tw)
                    std::memset(dst + 3 * cx1, 255, std::size_t(3) * (tw - cx1));
            }
        });
        return;
    }
    // Target pixels whose centre lies on the photo are resampled; the rest
    // is white.
    auto inside = [&](double origin, int size, int count, int &first, int &last) {
        first = std::clamp(int(std::ceil((0 - origin) * view.scale - 0.5)), 0, count);
        last = std::clamp(int(std::ceil((size - origin) * view.scale - 0.5)), first, count);
    };
    int x0, x1, y0, y1;
    inside(ix, pw, tw, x0, x1);
    inside(iy, ph, th, y0, y1);
    const Axis ax = axisFor(pw, ix, view.scale, x0, x1 - x0);
    const Axis ay = axisFor(ph, iy, view.scale, y0, y1 - y0);
    ParallelRows::run(th, bytes, [&](int begin, int end) {
        std::vector<float> acc(std::size_t(std::max(0, ax.hi - ax.lo)) * 3);
        for (int y = begin; y < end; ++y) {
            std::uint8_t *dst = target.scanLine(y);
            if (y < y0 || y >= y1 || x0 >= x1) {
                std::memset(dst, 255, std::size_t(3) * tw);
                continue;
            }
            std::memset(dst, 255, std::size_t(3) * x0);
            std::memset(dst + 3 * x1, 255, std::size_t(3) * (tw - x1));
            const Taps &ty = ay.taps[std::size_t(y - y0)];
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int k = 0; k < ty.count; ++k) {
                const float wt = ay.weights[std::size_t(ty.offset + k)];
                const std::uint8_t *src = photo.scanLine(ty.first + k) + 3 * ax.lo;
                const int n = (ax.hi - ax.lo) * 3;
                for (int i = 0; i < n; ++i)
                    acc[std::size_t(i)] += wt * float(src[i]);
            }
            for (int x = x0; x < x1; ++x) {
                const Taps &tx = ax.taps[std::size_t(x - x0)];
                float b = 0, g = 0, r = 0;
                for (int k = 0; k < tx.count; ++k) {
                    const float wt = ax.weights[std::size_t(tx.offset + k)];
                    const float *a = acc.data() + std::size_t(tx.first + k - ax.lo) * 3;
                    b += wt * a[0];
                    g += wt * a[1];
                    r += wt * a[2];
                }
                std::uint8_t *p = dst + 3 * x;
                p[0] = toByte(b);
                p[1] = toByte(g);
                p[2] = toByte(r);
            }
        }
    });
}

void CompositionRenderer::DrawHair(Picture24 &target, const Picture24 &hair, const TargetRect &rect,
                                   const HairLook &look)
{
    DrawHair(target, hair, rect, look, TargetRect{0, 0, target.width(), target.height()});
}

void CompositionRenderer::DrawHair(Picture24 &target, const Picture24 &hair, const TargetRect &rect,
                                   const HairLook &look, const TargetRect &clip)
{
    const bool flipped = look.flipped;
    const bool softEdges = look.softEdges;
    if (target.isNull() || hair.isNull() || rect.isEmpty() || clip.isEmpty())
        return;
    const long long rx1 = (long long)rect.left + rect.width, ry1 = (long long)rect.top + rect.height;
    const int x0 = std::max({rect.left, clip.left, 0}), y0 = std::max({rect.top, clip.top, 0});
    const int x1 = int(std::min({(long long)target.width(), rx1, (long long)clip.left + clip.width}));
    const int y1 = int(std::min({(long long)target.height(), ry1, (long long)clip.top + clip.height}));
    if (x0 >= x1 || y0 >= y1)
        return;
    target.detach();
    const int sw = hair.width(), sh = hair.height();
    const std::uint32_t key = hair.pixel(0, sh - 1);
    // The hair at its own size, premultiplied, its key transparent: a few
    // megabytes at most, whatever the size it is drawn at.
    std::vector<std::uint32_t> cache(std::size_t(sw) * sh);
    if (softEdges)
        HairSoftEdge::SoftCache(hair, key, cache.data(), sw);
    else
        HairSoftEdge::HardCache(hair, key, cache.data(), sw);
    // Target column x shows hair column c(x); a flip mirrors the columns.
    auto column = [&](int c) { return flipped ? sw - 1 - c : c; };
    const std::size_t work = std::size_t(y1 - y0) * std::size_t(x1 - x0) * 4;

    if (!softEdges && look.nearest) {
        std::vector<int> cols(std::size_t(x1 - x0));
        for (int x = x0; x < x1; ++x)
            cols[std::size_t(x - x0)] = column(NearestIndex(x - rect.left, sw, rect.width));
        ParallelRows::run(y1 - y0, work, [&](int begin, int end) {
            for (int y = y0 + begin; y < y0 + end; ++y) {
                const std::uint32_t *src =
                    cache.data() + std::size_t(NearestIndex(y - rect.top, sh, rect.height)) * sw;
                std::uint8_t *dst = target.scanLine(y);
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t v = src[cols[std::size_t(x - x0)]];
                    if (!v)
                        continue;
                    std::uint8_t *p = dst + 3 * x;
                    p[0] = std::uint8_t(v);
                    p[1] = std::uint8_t(v >> 8);
                    p[2] = std::uint8_t(v >> 16);
                }
            }
        });
        return;
    }

    // Smoothly: source coordinates of the hair's own pixels, each axis
    // scaled from the hair's size to the rectangle's.
    const Axis ax = axisFor(sw, 0, double(rect.width) / sw, x0 - rect.left, x1 - x0);
    const Axis ay = axisFor(sh, 0, double(rect.height) / sh, y0 - rect.top, y1 - y0);
    ParallelRows::run(y1 - y0, work, [&](int begin, int end) {
        std::vector<float> acc(std::size_t(std::max(0, ax.hi - ax.lo)) * 4);
        for (int y = y0 + begin; y < y0 + end; ++y) {
            const Taps &ty = ay.taps[std::size_t(y - y0)];
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (int k = 0; k < ty.count; ++k) {
                const float wt = ay.weights[std::size_t(ty.offset + k)];
                const std::uint32_t *src = cache.data() + std::size_t(ty.first + k) * sw;
                for (int c = ax.lo; c < ax.hi; ++c) {
                    const std::uint32_t v = src[column(c)];
                    float *a = acc.data() + std::size_t(c - ax.lo) * 4;
                    a[0] += wt * float(v >> 24);
                    a[1] += wt * float((v >> 16) & 0xFF);
                    a[2] += wt * float((v >> 8) & 0xFF);
                    a[3] += wt * float(v & 0xFF);
                }
            }
            std::uint8_t *dst = target.scanLine(y);
            for (int x = x0; x < x1; ++x) {
                const Taps &tx = ax.taps[std::size_t(x - x0)];
                float a = 0, r = 0, g = 0, b = 0;
                for (int k = 0; k < tx.count; ++k) {
                    const float wt = ax.weights[std::size_t(tx.offset + k)];
                    const float *s = acc.data() + std::size_t(tx.first + k - ax.lo) * 4;
                    a += wt * s[0];
                    r += wt * s[1];
                    g += wt * s[2];
                    b += wt * s[3];
                }
                const std::uint32_t alpha = toByte(a);
                if (alpha == 0)
                    continue;
                std::uint8_t *p = dst + 3 * x;
                if (!softEdges) {
                    // A hard outline: hair where it covers half the pixel
                    // or more, in the mean colour of the hair under it.
                    if (alpha < 128)
                        continue;
                    const float inv = 255.0f / a;
                    p[0] = toByte(std::min(b * inv, 255.0f));
                    p[1] = toByte(std::min(g * inv, 255.0f));
                    p[2] = toByte(std::min(r * inv, 255.0f));
                    continue;
                }
                const std::uint32_t inv = 255 - alpha;
                // Premultiplied colour never exceeds its alpha.
                p[0] = std::uint8_t(
                    std::min(255u, std::min<std::uint32_t>(alpha, toByte(b)) + (p[0] * inv + 127) / 255));
                p[1] = std::uint8_t(
                    std::min(255u, std::min<std::uint32_t>(alpha, toByte(g)) + (p[1] * inv + 127) / 255));
                p[2] = std::uint8_t(
                    std::min(255u, std::min<std::uint32_t>(alpha, toByte(r)) + (p[2] * inv + 127) / 255));
            }
        }
    });
}
