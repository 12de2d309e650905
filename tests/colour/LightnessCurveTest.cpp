/*
 * Tests LightnessCurve::Fit, which maps each lightness bin of a hair histogram to a new L*,
 * against curve_reference's plain halving search over many synthetic histograms and settings. The
 * tests also check the fitted curve's own rules: the brighter half lands on the target, the spread
 * is kept unless the shadows would sink under kBlack, the order of lightness is preserved, and
 * degenerate histograms stay finite. The last test compares HairRecolour::Apply's table-driven
 * result with the per-pixel curve_reference::Recolour, channel by channel.
 */
#include "CurveReference.h"
#include "HairRecolour.h"

#include <gtest/gtest.h>

namespace {

using Histogram = LightnessCurve::Histogram;

// A hair's lightness as a bell of `spread` bins around `centre`, or two of
// them (a streaked hair).
Histogram bell(int centre, double spread, int second = -1)
{
    Histogram h{};
    for (int b = 0; b < LightnessCurve::kBins; ++b) {
        const double u = (b - centre) / spread;
        // A Gaussian with a peak of 5000 counts at centre and an optional second peak of 2000. One
        // spread away, a peak drops to about 3033.
        double v = 5000 * std::exp(-u * u / 2);
        if (second >= 0) {
            const double w = (b - second) / spread;
            v += 2000 * std::exp(-w * w / 2);
        }
        h[std::size_t(b)] = std::uint32_t(std::lround(v));
    }
    return h;
}

struct Looks
{
    double litMean = 0;
    double deviation = 0;
};

// litMean is the count-weighted mean of the curve's outputs over bins from LitHalfStart up, and
// deviation is their weighted standard deviation over all bins. It is computed as E[l^2] - E[l]^2,
// with max(0) absorbing rounding that dips below zero.
Looks looks(const Histogram &h, const LightnessCurve::Curve &c)
{
    const int lit = LightnessCurve::LitHalfStart(h);
    double n = 0, s = 0, q = 0, ln = 0, ls = 0;
    for (int b = 0; b < LightnessCurve::kBins; ++b) {
        const double k = h[std::size_t(b)], l = c[std::size_t(b)];
        n += k;
        s += k * l;
        q += k * l * l;
        if (b >= lit) {
            ln += k;
            ls += k * l;
        }
    }
    return {ls / ln, std::sqrt(std::max(0.0, q / n - (s / n) * (s / n)))};
}

HairShade shade(int level, std::uint32_t rgb)
{
    HairShade s;
    s.level = level;
    s.tone = "0";
    s.name = "teste";
    s.rgb = rgb;
    return s;
}

} // namespace

// The fast fit against the plain halving search, over dark, light, narrow,
// broad and streaked hairs, every target lightness and the slider ends.
TEST(LightnessCurve, FastFitLandsOnTheReferenceCurve)
{
    // The hairs are dark, broad, light, streaked (two peaks), near black and near white. Every bin
    // must match the reference within 0.1 L*, and the largest gap is printed.
    const Histogram hairs[] = {bell(30, 6),      bell(40, 25), bell(180, 12),
                               bell(60, 8, 140), bell(5, 3),   bell(250, 3)};
    double worst = 0;
    for (const Histogram &h : hairs)
        for (double target = 3; target <= 97; target += 4.7)
            for (double shine : {0.4, 1.0, 1.6})
                for (double contrast : {0.8, 1.0, 1.25}) {
                    const auto fast = LightnessCurve::Fit(h, target, shine, contrast);
                    const auto slow = curve_reference::Fit(h, target, shine, contrast);
                    for (int b = 0; b < LightnessCurve::kBins; ++b) {
                        worst = std::max(worst, std::fabs(fast[std::size_t(b)] - slow[std::size_t(b)]));
                        ASSERT_NEAR(fast[std::size_t(b)], slow[std::size_t(b)], 0.1)
                            << "bin " << b << " target " << target << " shine " << shine;
                    }
                }
    std::printf("largest difference from the reference curve: %.4f L*\n", worst);
}

TEST(LightnessCurve, LitHalfSitsOnTheTargetAndTheSpreadIsKept)
{
    for (const Histogram &h : {bell(30, 6), bell(60, 8, 140), bell(180, 12)})
        for (double target : {15.0, 45.0, 80.0}) {
            const auto c = LightnessCurve::Fit(h, target, 1.0, 1.0);
            const Looks after = looks(h, c);
            LightnessCurve::Curve identity{};
            for (int b = 0; b < LightnessCurve::kBins; ++b)
                identity[std::size_t(b)] = LightnessCurve::BinLightness(b);
            EXPECT_NEAR(after.litMean, target, 0.01);
            const Looks before = looks(h, identity);
            // The spread is kept, save where a dark shade could hold it only
            // by sinking the shadows under black: then no more than a few
            // pixels go under, and the spread is what fits above.
            double sunk = 0, all = 0;
            for (int b = 0; b < LightnessCurve::kBins; ++b) {
                all += h[std::size_t(b)];
                // Counts pixels whose lightness was at or above kBlack but which the curve pushes
                // below it.
                if (LightnessCurve::BinLightness(b) >= LightnessCurve::kBlack &&
                    c[std::size_t(b)] < LightnessCurve::kBlack)
                    sunk += h[std::size_t(b)];
            }
            EXPECT_LE(sunk / all, LightnessCurve::kMostSunk + 1e-9) << target;
            // A narrowing of more than 0.05 is accepted only for targets under 20. Otherwise the
            // deviation must stay within 0.05 of the original.
            if (after.deviation < before.deviation - 0.05)
                EXPECT_LT(target, 20.0) << "narrowed where the shade had room";
            else
                EXPECT_NEAR(after.deviation, before.deviation, 0.05) << target;
            // The curve must never decrease, so a brighter strand is never mapped darker than a
            // dimmer one.
            for (int b = 1; b < LightnessCurve::kBins; ++b)
                ASSERT_GE(c[std::size_t(b)], c[std::size_t(b - 1)]) << "the order of the strands' light";
        }
}

TEST(LightnessCurve, DegenerateHairsGiveAFiniteCurve)
{
    Histogram single{};
    single[100] = 40;
    const Histogram empty{};
    for (const Histogram &h : {single, empty}) {
        const auto c = LightnessCurve::Fit(h, 50, 1.0, 1.0);
        for (double v : c) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, 0.0);
            ASSERT_LE(v, 100.0);
        }
    }
    // With all counts in bin 100, that bin is the whole lit half, so it must map to the target 50.
    EXPECT_NEAR(LightnessCurve::Fit(single, 50, 1.0, 1.0)[100], 50.0, 0.01);
}

// The table-driven recolour against the per-pixel one: at most one level
// on any channel, background exact, no hair pixel of the key colour.
TEST(LightnessCurve, RecolourMatchesThePerPixelPath)
{
    Picture24 hair(150, 200);
    for (int y = 0; y < hair.height(); ++y)
        for (int x = 0; x < hair.width(); ++x) {
            // The hair spans x 12 to 135 and y 8 to the bottom, with white around it. Its light
            // keeps v between 10 and 130, so no hair pixel is white.
            if (x < 12 || x > 135 || y < 8) {
                hair.setPixel(x, y, 0xFFFFFF);
                continue;
            }
            const double light = 0.5 + 0.3 * std::sin(x * 0.7 + y * 0.02) + 0.2 * std::sin(y * 0.09);
            const int v = std::clamp(int(std::lround(10 + 120 * light)), 0, 255);
            hair.setPixel(x, y,
                          (std::uint32_t(v + 20) << 16) | (std::uint32_t(v + 8) << 8) | std::uint32_t(v));
        }
    // Covers a near-black, a mid and a very light shade. Each must differ from the reference by at
    // most 1 on any channel, and white must map exactly to white and hair never to white.
    for (const HairShade &s : {shade(1, 0x1C1A1A), shade(6, 0x6B4E35), shade(10, 0xF0E2C0)}) {
        ShadeRecipe recipe;
        recipe.shade = s;
        const Picture24 fast = HairRecolour::Apply(hair, recipe);
        const Picture24 slow = curve_reference::Recolour(hair, s);
        int worst = 0;
        for (int y = 0; y < hair.height(); ++y)
            for (int x = 0; x < hair.width(); ++x) {
                const std::uint32_t a = fast.pixel(x, y), b = slow.pixel(x, y);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                if (hair.pixel(x, y) == 0xFFFFFFu)
                    ASSERT_EQ(a, 0xFFFFFFu);
                else
                    ASSERT_NE(a, 0xFFFFFFu);
            }
        EXPECT_LE(worst, 1) << s.level;
    }
}
