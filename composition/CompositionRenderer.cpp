#include "CompositionRenderer.h"

#include "HairSoftEdge.h"
#include "OwnHairFill.h"
#include "ParallelRows.h"
#include "ShapedHairDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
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

// The axis's weights in whole numbers of 2^-kFixedBits, each pixel's
// rounded so that its running sum stays within half a unit of the exact
// one: the taps of a pixel then add up to exactly one.
constexpr int kFixedBits = 14;

std::vector<std::int32_t> fixedWeights(const Axis &axis)
{
    std::vector<std::int32_t> out(axis.weights.size());
    for (const Taps &t : axis.taps) {
        double exact = 0;
        std::int32_t given = 0;
        for (int k = 0; k < t.count; ++k) {
            exact += axis.weights[std::size_t(t.offset + k)];
            const auto upTo = std::int32_t(std::lround(exact * (1 << kFixedBits)));
            out[std::size_t(t.offset + k)] = upTo - given;
            given = upTo;
        }
    }
    return out;
}

// An axis's taps in pairs, each pair's two 16-bit weights packed in one
// word (the first in the low half), a lone last tap paired with zero.
struct PairedTaps
{
    std::vector<int> first;
    std::vector<int> pairs;
    std::vector<int> offset; // into packed
    std::vector<std::int32_t> packed;
    bool onePairEach = true; // every pixel has two taps at most (enlarging)
};

PairedTaps pairedTaps(const Axis &axis, const std::vector<std::int32_t> &weights)
{
    PairedTaps out;
    const std::size_t n = axis.taps.size();
    out.first.resize(n);
    out.pairs.resize(n);
    out.offset.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Taps &t = axis.taps[i];
        out.first[i] = t.first;
        out.pairs[i] = (t.count + 1) / 2;
        out.onePairEach = out.onePairEach && out.pairs[i] == 1;
        out.offset[i] = int(out.packed.size());
        for (int k = 0; k < t.count; k += 2) {
            const auto lo = std::uint32_t(weights[std::size_t(t.offset + k)]);
            const auto hi = k + 1 < t.count ? std::uint32_t(weights[std::size_t(t.offset + k + 1)]) : 0u;
            out.packed.push_back(std::int32_t(lo | hi << 16));
        }
    }
    return out;
}

// One target row's taps summed down the premultiplied rows (`stride` words
// apart, `columns` pixels from `cache`) into `down`: four 16-bit values a
// pixel, in 2^-7 of a level. Two rows at a time, their bytes interleaved so
// that one multiply-add weighs both.
void sumDown(const std::uint32_t *cache, int stride, const Taps &taps, const std::int32_t *weights,
             int columns, std::int32_t *acc, std::int16_t *down)
{
    const int values = columns * 4;
    std::fill(acc, acc + values, 0);
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < taps.count; k += 2) {
        const auto *r0 = reinterpret_cast<const std::uint8_t *>(cache + std::size_t(taps.first + k) * stride);
        const bool pair = k + 1 < taps.count;
        const auto *r1 =
            pair ? reinterpret_cast<const std::uint8_t *>(cache + std::size_t(taps.first + k + 1) * stride)
                 : r0;
        const auto w0 = std::uint32_t(weights[k]);
        const auto w1 = pair ? std::uint32_t(weights[k + 1]) : 0u;
        const __m128i w = _mm_set1_epi32(std::int32_t(w0 | w1 << 16));
        int i = 0;
        for (; i + 16 <= values; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r0 + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r1 + i));
            const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
            const __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
            auto *out = reinterpret_cast<__m128i *>(acc + i);
            _mm_storeu_si128(
                out, _mm_add_epi32(_mm_loadu_si128(out), _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), w)));
            _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1),
                                                    _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), w)));
            _mm_storeu_si128(out + 2, _mm_add_epi32(_mm_loadu_si128(out + 2),
                                                    _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), w)));
            _mm_storeu_si128(out + 3, _mm_add_epi32(_mm_loadu_si128(out + 3),
                                                    _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), w)));
        }
        for (; i < values; ++i)
            acc[i] += std::int32_t(w0) * r0[i] + std::int32_t(w1) * r1[i];
    }
    const int shift = kFixedBits - 7;
    const __m128i half = _mm_set1_epi32(1 << (shift - 1));
    int i = 0;
    for (; i + 8 <= values; i += 8) {
        const __m128i a = _mm_srai_epi32(
            _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(acc + i)), half), shift);
        const __m128i b = _mm_srai_epi32(
            _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(acc + i + 4)), half), shift);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(down + i), _mm_packs_epi32(a, b));
    }
    for (; i < values; ++i)
        down[i] = std::int16_t((acc[i] + (1 << (shift - 1))) >> shift);
}

// The same rounded to bytes: one word a pixel, 0xAARRGGBB like the cache.
void sumAcrossToBytes(const std::int16_t *down, int lo, const PairedTaps &taps, std::uint32_t *out)
{
    const int *first = taps.first.data(), *pairs = taps.pairs.data(), *offset = taps.offset.data();
    const std::int32_t *packed = taps.packed.data();
    const int count = int(taps.first.size());
    const __m128i half = _mm_set1_epi32(1 << 20);
    int i = 0;
    if (taps.onePairEach) {
        // Two pixels a step, rounded and packed together.
        auto one = [&](int at) {
            const std::int16_t *d = down + std::size_t(first[at] - lo) * 4;
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d + 4));
            return _mm_srai_epi32(_mm_add_epi32(half, _mm_madd_epi16(_mm_unpacklo_epi16(a, b),
                                                                     _mm_set1_epi32(packed[offset[at]]))),
                                  21);
        };
        for (; i + 2 <= count; i += 2) {
            const __m128i words = _mm_packs_epi32(one(i), one(i + 1));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(words, words));
        }
    }
    for (; i < count; ++i) {
        const std::int16_t *d = down + std::size_t(first[i] - lo) * 4;
        const std::int32_t *w = packed + offset[i];
        __m128i total = half;
        for (int k = 0; k < pairs[i]; ++k, d += 8) {
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d + 4));
            total = _mm_add_epi32(total, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(w[k])));
        }
        const __m128i words = _mm_packs_epi32(_mm_srai_epi32(total, 21), _mm_setzero_si128());
        out[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
}

// A target row's pixels summed across their taps from `down` (source
// column `lo` first) into `sums`: blue, green, red and alpha in 2^-21 of a
// level. Kept apart from the blend so that nothing written to the target
// makes the compiler read the taps again.
void sumAcross(const std::int16_t *down, int lo, const PairedTaps &taps, std::int32_t *sums)
{
    const int *first = taps.first.data(), *pairs = taps.pairs.data(), *offset = taps.offset.data();
    const std::int32_t *packed = taps.packed.data();
    const int count = int(taps.first.size());
    for (int i = 0; i < count; ++i) {
        const std::int16_t *d = down + std::size_t(first[i] - lo) * 4;
        const std::int32_t *w = packed + offset[i];
        __m128i total = _mm_setzero_si128();
        for (int k = 0; k < pairs[i]; ++k, d += 8) {
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d + 4));
            total = _mm_add_epi32(total, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(w[k])));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + std::size_t(i) * 4), total);
    }
}

// Premultiplied hair pixels over a target row: the hair's inside covers
// it, the feathered outline blends, the rest leaves it alone.
void blendRow(const std::uint32_t *hair, std::uint8_t *dst, int count)
{
    for (int i = 0; i < count; ++i, dst += 3) {
        const std::uint32_t v = hair[i];
        const std::uint32_t alpha = v >> 24;
        if (alpha == 0)
            continue;
        if (alpha == 255) {
            dst[0] = std::uint8_t(v);
            dst[1] = std::uint8_t(v >> 8);
            dst[2] = std::uint8_t(v >> 16);
            continue;
        }
        const std::uint32_t inv = 255 - alpha;
        // Premultiplied colour never exceeds its alpha.
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t colour = std::min(alpha, (v >> (8 * c)) & 0xFF);
            dst[c] = std::uint8_t(std::min(255u, colour + (dst[c] * inv + 127) / 255));
        }
    }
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

// Draws the model's hair into `canvas`, which shows the photo's pixels of
// `box` one for one, as the composition lays it.
void drawHairOver(Picture24 &canvas, const CompositionModel &model, const PixelRect &box)
{
    if (!model.Geometry().isIdentity()) {
        ShapedHairDrawer::Draw(canvas, model.HairPicture(),
                               ShapedHairDrawer::Frame(model.Placement(), box.left, box.top, 1.0),
                               model.Geometry(), ShapedLook{model.Flipped(), model.SoftEdges(), false},
                               PixelRect{0, 0, box.width, box.height});
        return;
    }
    const RenderView atPhoto{double(box.left), double(box.top), 1.0, box.width, box.height, false};
    CompositionRenderer::DrawHair(canvas, *model.HairPicture(),
                                  CompositionRenderer::HairRect(model.Placement(), atPhoto),
                                  HairLook{model.Flipped(), model.SoftEdges(), false});
}

// Which pixels of `region` the visible hair covers, where strokes shown
// only under the hair lie: drawn once over black and once over white, a
// pixel the hair leaves alone stays black in one and white in the other.
HairCover hairCover(const CompositionModel &model, const PixelRect &region)
{
    HairCover cover;
    const ClientHairLayer &layer = model.ClientHair();
    if (!layer.HasUnderHair() || !model.HairVisible() || model.Placement().isEmpty() ||
        orEmpty(model.HairPicture()).isNull())
        return cover;
    const PixelRect under = layer.Bounds(true);
    const int x0 = std::max(under.left, region.left), y0 = std::max(under.top, region.top);
    const int x1 = std::min(under.left + under.width, region.left + region.width);
    const int y1 = std::min(under.top + under.height, region.top + region.height);
    if (x1 <= x0 || y1 <= y0)
        return cover;
    cover.box = PixelRect{x0, y0, x1 - x0, y1 - y0};
    Picture24 black(cover.box.width, cover.box.height), white(cover.box.width, cover.box.height);
    black.fill(0, 0, 0);
    white.fill(255, 255, 255);
    drawHairOver(black, model, cover.box);
    drawHairOver(white, model, cover.box);
    cover.covered.resize(std::size_t(cover.box.width) * std::size_t(cover.box.height));
    for (int y = 0; y < cover.box.height; ++y)
        for (int x = 0; x < cover.box.width; ++x)
            cover.covered[std::size_t(y) * std::size_t(cover.box.width) + std::size_t(x)] =
                black.pixel(x, y) != 0x000000u || white.pixel(x, y) != 0xFFFFFFu;
    return cover;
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
                part = model.ClientHair().Region(photo, box, hairCover(model, box));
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
    // The beard under the hair, where the two meet at the sideburns. Its
    // outline is always feathered: a beard has no hard edge on a face.
    if (withHair && model.Beard().Shown())
        CompositionRenderer::DrawHair(out, *model.Beard().Picture(),
                                      CompositionRenderer::HairRect(model.BeardPlacement(), view),
                                      HairLook{false, true, false});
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
    // scaled from the hair's size to the rectangle's. The sums run in
    // whole numbers (weights of 2^-14), which is what lets a 24 MP export
    // draw its hair in a fraction of the encode; a flipped hair has its
    // rows mirrored once here so the columns are read in order.
    const Axis ax = axisFor(sw, 0, double(rect.width) / sw, x0 - rect.left, x1 - x0);
    const Axis ay = axisFor(sh, 0, double(rect.height) / sh, y0 - rect.top, y1 - y0);
    const std::vector<std::int32_t> wx = fixedWeights(ax), wy = fixedWeights(ay);
    if (flipped) {
        ParallelRows::run(ay.hi - ay.lo, std::size_t(ay.hi - ay.lo) * sw * 4, [&](int begin, int end) {
            for (int r = ay.lo + begin; r < ay.lo + end; ++r) {
                std::uint32_t *row = cache.data() + std::size_t(r) * sw;
                std::reverse(row, row + sw);
            }
        });
    }
    const PairedTaps px = pairedTaps(ax, wx);
    ParallelRows::run(y1 - y0, work, [&](int begin, int end) {
        // Per source column its four premultiplied bytes (blue, green, red,
        // alpha, as the cache stores them) summed down the row's taps, kept
        // to 2^-7 of a level so that the row is summed across in pairs of
        // 16-bit products.
        const int columns = std::max(0, ax.hi - ax.lo);
        std::vector<std::int32_t> acc(std::size_t(columns) * 4 + 4);
        std::vector<std::int16_t> down(std::size_t(columns) * 4 + 8);
        std::vector<std::int32_t> sums(softEdges ? 0 : std::size_t(x1 - x0) * 4);
        std::vector<std::uint32_t> bytes(softEdges ? std::size_t(x1 - x0) : 0);
        for (int y = y0 + begin; y < y0 + end; ++y) {
            const Taps &ty = ay.taps[std::size_t(y - y0)];
            sumDown(cache.data() + ax.lo, sw, ty, wy.data() + ty.offset, columns, acc.data(), down.data());
            std::uint8_t *dst = target.scanLine(y);
            if (softEdges) {
                sumAcrossToBytes(down.data(), ax.lo, px, bytes.data());
                blendRow(bytes.data(), dst + std::size_t(3) * x0, x1 - x0);
                continue;
            }
            sumAcross(down.data(), ax.lo, px, sums.data());
            const std::int32_t *rowSums = sums.data();
            for (int x = x0; x < x1; ++x) {
                const std::int32_t *sum = rowSums + std::size_t(x - x0) * 4;
                // The sums are in 2^-21 of a level.
                const std::uint32_t alpha = std::uint32_t(sum[3] + (1 << 20)) >> 21;
                // A hard outline: hair where it covers half the pixel or
                // more, in the mean colour of the hair under it.
                if (alpha < 128)
                    continue;
                std::uint8_t *p = dst + 3 * x;
                const float inv = 255.0f / float(sum[3]);
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(std::min(255.0f, float(sum[c]) * inv + 0.5f));
            }
        }
    });
}
