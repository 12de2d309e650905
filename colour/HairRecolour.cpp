/*
 * Recolours the hair pixels of a keyed picture by lightness. Each non-key pixel's bytes go through
 * cached tables to a linear-light Y and then to one of kBins L* bins, and a per-bin table or gain
 * gives its new colour. Apply measures the hair's bin histogram and fits a lightness curve towards
 * the shade's lightness, or towards the hair's own lit lightness when there is no shade. From that
 * it builds bin-to-colour tables for the root shade, the ombre end and the highlight shade as the
 * recipe asks. These are blended per line (ombre), per pixel (StrandFlow highlights) and against
 * the original (intensity), and any hair result equal to the key is replaced by a stepped colour.
 */
#include "HairRecolour.h"

#include "CieLab.h"
#include "HairKeyGuard.h"
#include "LightnessCurve.h"
#include "ParallelRows.h"
#include "Picture24.h"
#include "StrandFlow.h"
#include "StrandFlowCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Histogram = std::array<std::uint32_t, HairRecolour::kBins>;
using Table = std::array<std::uint32_t, HairRecolour::kBins>;

// A face in a photo with even, adequate light: the light matching moves
// the hair by part of the face's difference from this.
constexpr double kReferenceFaceLightness = 62.0;
// The spread is compared as a ratio: a face spread of 12.5 gives a contrast gain of 1.25, the
// upper clamp in Apply.
constexpr double kReferenceFaceSpread = 10.0;

// Lookup tables shared by every recolour: the three channel tables add up to Y scaled to 0..65535,
// and bin maps that sum, shifted right by 4, to an L* bin.
struct Tables
{
    std::array<std::uint32_t, 256> red{}, green{}, blue{}; // Y x 65535 of each channel
    std::array<std::uint8_t, 4097> bin{};                  // (Y x 65535) >> 4 to bin
};

const Tables &tables()
{
    // A function-local static is initialised only once, even when several threads call in, so the
    // tables are built a single time on first use.
    static const Tables t = [] {
        Tables t;
        for (int c = 0; c < 256; ++c) {
            // The weights are the sRGB luminance coefficients, so for a grey of byte value c the
            // three entries add up to that grey's Y times 65535.
            const double l = CieLab::Linear(c) * 65535.0;
            t.red[std::size_t(c)] = std::uint32_t(std::lround(0.2126729 * l));
            t.green[std::size_t(c)] = std::uint32_t(std::lround(0.7151522 * l));
            t.blue[std::size_t(c)] = std::uint32_t(std::lround(0.0721750 * l));
        }
        for (int i = 0; i < 4097; ++i) {
            // Each entry stands for the middle of its 16-wide span of Y; for i = 4096 the value
            // passes 1.0 and is clamped to white. L* 0..100 times 2.55 gives bins 0..255.
            const double y = std::min(1.0, (i * 16.0 + 8.0) / 65535.0);
            t.bin[std::size_t(i)] =
                std::uint8_t(std::clamp(std::lround(CieLab::LightnessFromY(y) * 2.55), 0L, 255L));
        }
        return t;
    }();
    return t;
}

inline int binOf(const Tables &t, const std::uint8_t *bgr)
{
    // Bytes are in blue, green, red order, so bgr[2] is red.
    const std::uint32_t y = t.red[bgr[2]] + t.green[bgr[1]] + t.blue[bgr[0]];
    // The min keeps the index within the 4097 entries whatever the sum comes to after rounding.
    return t.bin[std::min<std::uint32_t>(y >> 4, 4096)];
}

inline std::uint32_t keyOf(const Picture24 &p)
{
    // The key is the first pixel of row(0); Apply pairs row r with scanLine(height - 1 - r), so
    // this is the bottom-left pixel the class comment names.
    const std::uint8_t *px = p.row(0);
    return (std::uint32_t(px[2]) << 16) | (std::uint32_t(px[1]) << 8) | px[0];
}

inline bool isKey(const std::uint8_t *px, std::uint32_t key)
{
    return px[0] == (key & 0xFF) && px[1] == ((key >> 8) & 0xFF) && px[2] == (key >> 16);
}

// Blends two packed 0xRRGGBB colours channel by channel, with rounding: t = 0 gives a and t = 256
// gives b. Channels 100 and 200 at t = 128 give (12800 + 25600 + 128) >> 8 = 150.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, int t) // t 0..256
{
    const std::uint32_t u = std::uint32_t(256 - t), v = std::uint32_t(t);
    const std::uint32_t r = (((a >> 16) & 0xFF) * u + ((b >> 16) & 0xFF) * v + 128) >> 8;
    const std::uint32_t g = (((a >> 8) & 0xFF) * u + ((b >> 8) & 0xFF) * v + 128) >> 8;
    const std::uint32_t bl = ((a & 0xFF) * u + (b & 0xFF) * v + 128) >> 8;
    return (r << 16) | (g << 8) | bl;
}

// The hair's lightness histogram with key pixels left out, its total, and the first and last
// scanLine lines holding hair. top and bottom stay -1 when no hair was seen.
struct HairStats
{
    Histogram histogram{};
    std::uint64_t count = 0;
    int top = -1;    // first picture line with hair
    int bottom = -1; // last one
};

// Counts hair pixels per bin over lines [first, last); a last below zero means up to the picture's
// end. When sampling, the counts cover about a quarter of the pixels, and top and bottom can only
// be sampled lines.
HairStats measure(const Picture24 &p, std::uint32_t key, int first = 0, int last = -1)
{
    const Tables &t = tables();
    HairStats s;
    if (last < 0)
        last = p.height();
    // A big hair's light is known well enough from every other pixel of
    // every other line; small ones are read whole.
    const int step = std::int64_t(p.width()) * p.height() > 400'000 ? 2 : 1;
    // For 1000 x 500 pixels (500000, above the limit) step is 2, so lines and columns 0, 2, 4 and
    // so on are read.
    for (int y = std::max(0, first); y < std::min(last, p.height()); y += step) {
        const std::uint8_t *row = p.scanLine(y);
        bool any = false;
        for (int x = 0; x < p.width(); x += step, row += 3 * step) {
            if (isKey(row, key))
                continue;
            ++s.histogram[std::size_t(binOf(t, row))];
            any = true;
        }
        // A line counts for top and bottom only when at least one sampled pixel on it is not the
        // key.
        if (any) {
            if (s.top < 0)
                s.top = y;
            s.bottom = y;
        }
    }
    for (std::uint32_t n : s.histogram)
        s.count += n;
    return s;
}

// The bin-to-colour table for one shade. The fitted curve gives each bin its new L*, the shade's
// a* and b* are scaled to suit that L*, and the result is brought into gamut and packed.
Table shadeTable(const HairStats &s, const HairShade &shade, double lightOffset, double shineGain,
                 double contrastGain)
{
    const LabColour target = CieLab::FromRgb(shade.rgb);
    // Clamped to 3..97 so the target keeps away from pure black and pure white, even after the
    // light offset.
    const double targetL = std::clamp(target.L + lightOffset, 3.0, 97.0);
    const auto curve = LightnessCurve::Fit(s.histogram, targetL, shineGain, contrastGain);
    Table table{};
    for (int b = 0; b < HairRecolour::kBins; ++b) {
        const double l = curve[std::size_t(b)];
        // Shadows of a strand show less colour than its lit side.
        const double k = std::clamp(std::sqrt(std::max(l, 1.0) / std::max(targetL, 1.0)), 0.55, 1.12);
        // With targetL 64, a bin at L* 25 gets k = sqrt(25/64), about 0.63 of the shade's chroma,
        // and one at 80 gets sqrt(1.25), about 1.12; the clamp holds k within 0.55..1.12.
        table[std::size_t(b)] = CieLab::ToRgb(CieLab::IntoGamut({l, target.a * k, target.b * k}));
    }
    return table;
}

// Light matching without a shade: each pixel scaled in linear light so its
// lightness follows the curve, keeping its own hue.
std::array<float, HairRecolour::kBins> lightGains(const HairStats &s, double lightOffset, double contrastGain)
{
    std::array<double, HairRecolour::kBins> source{};
    for (int b = 0; b < HairRecolour::kBins; ++b)
        source[std::size_t(b)] = HairRecolour::BinLightness(b);
    // The hair's own lit lightness is the count-weighted mean L* of its lit half, or 50 when that
    // half is empty.
    const int litStart = LightnessCurve::LitHalfStart(s.histogram);
    double litSum = 0, litCount = 0;
    for (int b = litStart; b < HairRecolour::kBins; ++b) {
        litSum += source[std::size_t(b)] * s.histogram[std::size_t(b)];
        litCount += s.histogram[std::size_t(b)];
    }
    const double sourceLit = litCount > 0 ? litSum / litCount : 50.0;
    // Shine stays at a gain of 1.0 here; only the light offset and the contrast move the curve.
    const auto curve =
        LightnessCurve::Fit(s.histogram, std::clamp(sourceLit + lightOffset, 3.0, 97.0), 1.0, contrastGain);
    std::array<float, HairRecolour::kBins> gains{};
    for (int b = 0; b < HairRecolour::kBins; ++b) {
        // The source L* is floored at 0.5 so the darkest bin never divides by a zero Y. The gain
        // is the ratio of the curve's Y to the bin's Y, and Apply multiplies each linear channel
        // by it.
        const double before = CieLab::YFromLightness(std::max(0.5, source[std::size_t(b)]));
        gains[std::size_t(b)] = float(CieLab::YFromLightness(curve[std::size_t(b)]) / before);
    }
    return gains;
}

// Linear light back to an sRGB byte with the sRGB transfer function; a gain above 1 can push
// values past 1, so they are clamped first.
std::uint8_t encode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::uint8_t(std::lround(v * 255.0));
}

// One picture line through a shade table, background kept: the loop every
// recolour runs over every pixel. What it reads stays in locals, since the
// bytes it writes could otherwise alias them and force reloads per pixel.
void recolourLine(const std::uint8_t *in, std::uint8_t *out, int width, const Tables &t,
                  const std::uint32_t *table, std::uint32_t key)
{
    const std::uint32_t *red = t.red.data(), *green = t.green.data(), *blue = t.blue.data();
    const std::uint8_t *bins = t.bin.data();
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
        const std::uint32_t b = in[0], g = in[1], r = in[2];
        std::uint32_t c = (r << 16) | (g << 8) | b;
        // Key pixels are written back unchanged. Only the plain path calls this, and its table has
        // already been guarded against producing the key.
        if (c != key) {
            const std::uint32_t y = red[r] + green[g] + blue[b];
            c = table[bins[std::min<std::uint32_t>(y >> 4, 4096)]];
        }
        out[0] = std::uint8_t(c);
        out[1] = std::uint8_t(c >> 8);
        out[2] = std::uint8_t(c >> 16);
    }
}

} // namespace

// Reorders the channels into the blue, green, red order that binOf reads.
int HairRecolour::LightnessBin(int red, int green, int blue)
{
    const std::uint8_t bgr[3] = {std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red)};
    return binOf(tables(), bgr);
}

int HairRecolour::LitHalfStart(const std::array<std::uint32_t, kBins> &h)
{
    return LightnessCurve::LitHalfStart(h);
}

// Returns master itself when it is null, when the recipe is inactive or when no hair pixel is
// found; otherwise it returns a new picture.
Picture24 HairRecolour::Apply(const Picture24 &master, const ShadeRecipe &recipe)
{
    if (master.isNull() || !recipe.IsActive())
        return master;
    const std::uint32_t key = keyOf(master);
    const HairStats stats = measure(master, key);
    if (stats.count == 0)
        return master;

    double lightOffset = 0, contrastGain = 1;
    if (recipe.matchLight && recipe.light.measured) {
        // The hair's light moves by half the face's distance from the reference, so a face at L*
        // 52 gives an offset of -5. The face's spread sets the contrast: 14 / 10 = 1.4, clamped to
        // 1.25.
        lightOffset = 0.5 * (recipe.light.lightness - kReferenceFaceLightness);
        contrastGain = std::clamp(recipe.light.spread / kReferenceFaceSpread, 0.8, 1.25);
    }
    // Shine 0..100 maps to a gain of 0.4..1.6, with 50 giving 1.0. Intensity 0..100 maps to 0..256
    // for mix, with 50 giving 128.
    const double shineGain = 0.4 + 1.2 * std::clamp(recipe.shine, 0, 100) / 100.0;
    const int intensity = std::clamp(recipe.intensity, 0, 100) * 256 / 100;
    const Tables &t = tables();
    // The colour that replaces any hair result equal to the key.
    const std::uint32_t stepped = HairKeyGuard::StepAwayFrom(key);
    Picture24 out = master;

    // Without a shade the hair keeps its own hue and only its light changes, worked in place on
    // the copy.
    if (recipe.shade.IsNone()) {
        const auto gains = lightGains(stats, lightOffset, contrastGain);
        for (int r = 0; r < out.height(); ++r) {
            std::uint8_t *px = out.row(r);
            for (int x = 0; x < out.width(); ++x, px += 3) {
                if (isKey(px, key))
                    continue;
                const float g = gains[std::size_t(binOf(t, px))];
                const std::uint32_t c = (std::uint32_t(encode(CieLab::Linear(px[2]) * g)) << 16) |
                                        (std::uint32_t(encode(CieLab::Linear(px[1]) * g)) << 8) |
                                        encode(CieLab::Linear(px[0]) * g);
                const std::uint32_t before =
                    (std::uint32_t(px[2]) << 16) | (std::uint32_t(px[1]) << 8) | px[0];
                // An intensity below 256 keeps part of the original. The key check comes after the
                // mix, since the blend itself can land on the key.
                std::uint32_t v = mix(before, c, intensity);
                if (v == key)
                    v = stepped;
                px[0] = std::uint8_t(v);
                px[1] = std::uint8_t(v >> 8);
                px[2] = std::uint8_t(v >> 16);
            }
        }
        return out;
    }

    Table base = shadeTable(stats, recipe.shade, lightOffset, shineGain, contrastGain);
    // Ombre and highlights run only when a shade is chosen for them; highlights also need a
    // density above zero.
    const bool ombre = recipe.ombre && !recipe.ombreEnd.IsNone();
    const bool highlights =
        recipe.highlights && !recipe.highlightShade.IsNone() && recipe.highlightDensity > 0;
    Table end{}, lifted{};
    std::vector<int> rowBlend; // per picture line, 0 (root shade) .. 256 (end shade)
    if (ombre) {
        rowBlend.assign(std::size_t(master.height()), 0);
        // span is at least 1 so a hair one line tall never divides by zero; soft is at least 0.02
        // so the ramp's division below is never by zero.
        const double span = std::max(1, stats.bottom - stats.top);
        const double centre = std::clamp(recipe.ombreHeight, 0, 100) / 100.0;
        const double soft = std::max(0.02, std::clamp(recipe.ombreSoftness, 0, 100) / 100.0);
        // Each end is placed by its own light: roots and ends of a hair
        // are seldom lit alike.
        const int blendTop = stats.top + int(span * (centre - soft / 2));
        const int blendBottom = stats.top + int(span * (centre + soft / 2));
        const HairStats roots = measure(master, key, 0, blendTop);
        const HairStats ends = measure(master, key, blendBottom + 1);
        // A part with no more than a twentieth of the hair's counted pixels is too small for a
        // curve of its own, so the whole hair's histogram is used instead.
        const std::uint64_t enough = stats.count / 20;
        base = shadeTable(roots.count > enough ? roots : stats, recipe.shade, lightOffset, shineGain,
                          contrastGain);
        end = shadeTable(ends.count > enough ? ends : stats, recipe.ombreEnd, lightOffset, shineGain,
                         contrastGain);
        for (int y = 0; y < master.height(); ++y) {
            const double f = (y - stats.top) / span;
            const double u = std::clamp((f - (centre - soft / 2)) / soft, 0.0, 1.0);
            rowBlend[std::size_t(y)] = int(std::lround(u * u * (3 - 2 * u) * 256));
        }
    }
    std::shared_ptr<const StrandFlow> flow;
    StrandFlow::Stripes stripes;
    if (highlights) {
        lifted = shadeTable(stats, recipe.highlightShade, lightOffset, shineGain, contrastGain);
        // The builder gives StrandFlow one lightness bin per pixel; key pixels get 256, which lies
        // outside the bin range.
        flow = StrandFlowCache::For(master, [&] {
            std::vector<std::uint16_t> lightness(std::size_t(master.width()) * master.height());
            ParallelRows::run(master.height(), master.byteCount(), [&](int begin, int end) {
                for (int y = begin; y < end; ++y) {
                    const std::uint8_t *px = master.scanLine(y);
                    std::uint16_t *l = &lightness[std::size_t(y) * master.width()];
                    for (int x = 0; x < master.width(); ++x, px += 3)
                        l[x] = isKey(px, key) ? 256 : std::uint16_t(binOf(t, px));
                }
            });
            return StrandFlow(lightness, master.width(), master.height());
        });
        stripes = StrandFlow::StripesFor(
            std::clamp(recipe.highlightWidth, ShadeRecipe::kMinWidth, ShadeRecipe::kMaxWidth),
            std::clamp(recipe.highlightDensity, 0, 100));
    }

    // The fast path: only the base table is used, at full intensity.
    const bool plain = !ombre && !highlights && intensity >= 256;
    if (plain) {
        // The key can be produced only through the table here: guard it
        // there once instead of at every pixel.
        for (std::uint32_t &c : base)
            if (c == key)
                c = stepped;
    }
    Picture24 coloured(master.width(), master.height());
    const Picture24 &source = master;
    // weights is created inside the callback, so no two calls share it.
    ParallelRows::run(coloured.height(), coloured.byteCount(), [&](int begin, int finish) {
        std::vector<float> weights(highlights ? std::size_t(source.width()) : 0);
        for (int r = begin; r < finish; ++r) {
            const std::uint8_t *in = source.row(r);
            std::uint8_t *px = coloured.row(r);
            if (plain) {
                recolourLine(in, px, source.width(), t, base.data(), key);
                continue;
            }
            // The lines used by measure, rowBlend and the flow are scanLine lines, which are
            // height - 1 - r for row r.
            const int y = source.height() - 1 - r;
            const int blend = ombre ? rowBlend[std::size_t(y)] : 0;
            if (highlights)
                flow->Row(y, stripes, weights.data());
            for (int x = 0; x < source.width(); ++x, px += 3, in += 3) {
                const std::uint32_t before =
                    (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
                // Key pixels keep the key. Every other pixel takes the base colour, then the ombre
                // end, the highlight and the original in that order, with the key guard last
                // because any of the mixes could produce the key.
                std::uint32_t c = key;
                if (before != key) {
                    const int b = binOf(t, in);
                    c = base[std::size_t(b)];
                    if (ombre)
                        c = mix(c, end[std::size_t(b)], blend);
                    if (highlights) {
                        // Never the whole way: some of the strand underneath shows.
                        const float v = weights[std::size_t(x)];
                        // A smoothstep of the weight, scaled to 218 of 256: a weight of 1 gives
                        // 218 (about 85%) and a weight of 0.5 gives 109.
                        const int m = int(v * v * (3 - 2 * v) * 218.0f + 0.5f);
                        if (m > 0)
                            c = mix(c, lifted[std::size_t(b)], m);
                    }
                    if (intensity < 256)
                        c = mix(before, c, intensity);
                    if (c == key)
                        c = stepped;
                }
                px[0] = std::uint8_t(c);
                px[1] = std::uint8_t(c >> 8);
                px[2] = std::uint8_t(c >> 16);
            }
        }
    });
    return coloured;
}
