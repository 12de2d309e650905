/*
 * Exercises HairRecolour::Apply on a synthetic lock of hair, a 120 x 160 picture whose 10-pixel
 * border is the key colour and whose inside is a reddish brown with sine-varying light, measuring
 * results in CIE L* through CieLab. The tests cover the cases that must return the master
 * unchanged, key and background preservation, the ordering of strand light, and the intensity,
 * shine, ombre, highlight and light-match settings. They also check the LitHalfStart and
 * LightnessBin helpers directly. Each test builds its own recipe from shade() and calls Apply,
 * sometimes twice to compare outputs.
 */
#include "HairRecolour.h"

#include "CieLab.h"
#include "Picture24.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fills the shade fields the tests vary, plus a fixed name.
HairShade shade(int level, const char *tone, std::uint32_t rgb)
{
    HairShade s;
    s.level = level;
    s.tone = tone;
    s.name = "teste";
    s.rgb = rgb;
    return s;
}

// A dark brown lock on a white key: strands of varying light, a ring of
// background around it, bottom-left pixel the key.
Picture24 lock(std::uint32_t key = 0xFFFFFF)
{
    Picture24 p(120, 160);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            if (x < 10 || x >= 110 || y < 10 || y >= 150) {
                p.setPixel(x, y, key);
                continue;
            }
            // light stays within 0 to 1, so v runs from 20 to 80 and the pixel is (v + 14, v + 4,
            // v). For example light 0.5 gives v = 50, which is (64, 54, 50). No hair pixel can
            // equal a white key, and the bottom-left pixel always lies in the key border.
            const double light = 0.5 + 0.35 * std::sin(x * 0.9) + 0.15 * std::sin(y * 0.05 + x * 0.2);
            const int v = int(std::lround(20 + 60 * light));
            p.setPixel(x, y, (std::uint32_t(v + 14) << 16) | (std::uint32_t(v + 4) << 8) | std::uint32_t(v));
        }
    return p;
}

double lightness(std::uint32_t c)
{
    return CieLab::FromRgb(c).L;
}

// Averages L* over rows y0 to y1 - 1, across the hair columns 10 to 109 only.
double meanLightness(const Picture24 &p, int y0, int y1)
{
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 10; x < 110; ++x) {
            sum += lightness(p.pixel(x, y));
            ++n;
        }
    return sum / n;
}

} // namespace

TEST(HairRecolour, NothingToApplyGivesTheMasterBack)
{
    const Picture24 master = lock();
    EXPECT_EQ(HairRecolour::Apply(master, ShadeRecipe{}), master);
    ShadeRecipe lightOnly;
    lightOnly.matchLight = true; // no light measured: nothing to match
    EXPECT_EQ(HairRecolour::Apply(master, lightOnly), master);
    EXPECT_TRUE(HairRecolour::Apply(Picture24(), ShadeRecipe{}).isNull());
}

TEST(HairRecolour, DarkHairBecomesBlondeKeepingStrandOrderAndBackground)
{
    const Picture24 master = lock();
    ShadeRecipe r;
    r.shade = shade(10, "0", 0xE2CC9F);
    const Picture24 out = HairRecolour::Apply(master, r);
    EXPECT_GT(meanLightness(out, 10, 150), 70.0);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Pixels that were the key must come out exactly white, and every hair pixel must come
            // out anything but white.
            if (master.pixel(x, y) == 0xFFFFFFu) {
                ASSERT_EQ(out.pixel(x, y), 0xFFFFFFu) << x << "," << y;
                continue;
            }
            ASSERT_NE(out.pixel(x, y), 0xFFFFFFu);
        }
    // Brighter strands stay brighter: the light and shade survive.
    for (int x = 11; x < 109; ++x) {
        const double before = lightness(master.pixel(x, 80)) - lightness(master.pixel(x - 1, 80));
        const double after = lightness(out.pixel(x, 80)) - lightness(out.pixel(x - 1, 80));
        // Only neighbour pairs whose L* differs by more than 2 are checked, and the sign of the
        // difference must stay the same (positive product).
        if (std::fabs(before) > 2)
            EXPECT_GT(before * after, 0.0) << x;
    }
}

TEST(HairRecolour, HairPixelLandingOnTheKeyMovesOneStep)
{
    // Find a colour the recolour gives, then make that the background.
    ShadeRecipe r;
    r.shade = shade(7, "3", 0xB0824C);
    // The first pass finds a colour the recolour actually produces. The second pass uses it as the
    // key, so the hair at (60, 80) would land exactly on the key.
    const Picture24 first = HairRecolour::Apply(lock(), r);
    const std::uint32_t produced = first.pixel(60, 80);
    Picture24 master = lock(produced);
    ASSERT_EQ(master.pixel(0, master.height() - 1), produced);
    const Picture24 out = HairRecolour::Apply(master, r);
    std::size_t hairPixels = 0;
    for (int y = 10; y < 150; ++y)
        for (int x = 10; x < 110; ++x) {
            ++hairPixels;
            EXPECT_NE(out.pixel(x, y), produced) << x << "," << y;
        }
    ASSERT_GT(hairPixels, 0u);
    const std::uint32_t moved = out.pixel(60, 80);
    // The moved colour keeps red and green and differs from the produced one by exactly 1 on blue,
    // and the background stays the new key.
    EXPECT_EQ(moved >> 8, produced >> 8) << "red and green kept";
    EXPECT_EQ(std::abs(int(moved & 0xFF) - int(produced & 0xFF)), 1) << "one step on blue";
    EXPECT_EQ(out.pixel(0, 0), produced);
}

TEST(HairRecolour, IntensityBlendsWithTheHairsOwnColours)
{
    const Picture24 master = lock();
    ShadeRecipe r;
    r.shade = shade(9, "3", 0xD6B37A);
    // Zero intensity must give the master back exactly. Half intensity must land more than 5 L*
    // away from both the untouched hair and the full recolour.
    r.intensity = 0;
    EXPECT_EQ(HairRecolour::Apply(master, r), master);
    r.intensity = 50;
    const double half = meanLightness(HairRecolour::Apply(master, r), 10, 150);
    r.intensity = 100;
    const double full = meanLightness(HairRecolour::Apply(master, r), 10, 150);
    const double none = meanLightness(master, 10, 150);
    EXPECT_GT(half, none + 5);
    EXPECT_LT(half, full - 5);
}

TEST(HairRecolour, ShineRaisesOnlyTheHighlights)
{
    const Picture24 master = lock();
    ShadeRecipe dull, bright;
    dull.shade = bright.shade = shade(6, "0", 0x85684B);
    dull.shine = 20;
    bright.shine = 90;
    const Picture24 a = HairRecolour::Apply(master, dull), b = HairRecolour::Apply(master, bright);
    double maxA = 0, maxB = 0;
    for (int x = 10; x < 110; ++x) {
        maxA = std::max(maxA, lightness(a.pixel(x, 80)));
        maxB = std::max(maxB, lightness(b.pixel(x, 80)));
    }
    // Compares only the brightest L* along row 80: shine 90 must raise it more than 3 above shine
    // 20.
    EXPECT_GT(maxB, maxA + 3);
}

TEST(HairRecolour, OmbreGoesFromRootShadeToEndShade)
{
    const Picture24 master = lock();
    ShadeRecipe r;
    r.shade = shade(3, "0", 0x4A3B2E);
    r.ombre = true;
    r.ombreEnd = shade(10, "0", 0xE2CC9F);
    // With root level 3 fading to level 10, rows 10 to 49 must average below 35 L* and rows 110 to
    // 149 above 70. The sampled rows 66, 73, 80, 87 and 94 must not darken by more than 0.5 from
    // one to the next.
    r.ombreHeight = 50;
    r.ombreSoftness = 20;
    const Picture24 out = HairRecolour::Apply(master, r);
    const double roots = meanLightness(out, 10, 50), ends = meanLightness(out, 110, 150);
    EXPECT_LT(roots, 35.0);
    EXPECT_GT(ends, 70.0);
    // Rows through the blend grow lighter step by step.
    double previous = 0;
    for (int y = 66; y <= 94; y += 7) {
        const double l = meanLightness(out, y, y + 1);
        EXPECT_GE(l, previous - 0.5) << y;
        previous = l;
    }
}

TEST(HairRecolour, HighlightsLightenAboutTheAskedShare)
{
    const Picture24 master = lock();
    ShadeRecipe base;
    base.shade = shade(5, "0", 0x6F5640);
    ShadeRecipe streaked = base;
    streaked.highlights = true;
    streaked.highlightShade = shade(10, "1", 0xD9D2BE);
    streaked.highlightDensity = 30;
    streaked.highlightWidth = 6;
    const Picture24 a = HairRecolour::Apply(master, base), b = HairRecolour::Apply(master, streaked);
    int lifted = 0, total = 0;
    for (int y = 10; y < 150; ++y)
        for (int x = 10; x < 110; ++x) {
            ++total;
            if (lightness(b.pixel(x, y)) > lightness(a.pixel(x, y)) + 10)
                ++lifted;
        }
    // Counts hair pixels lifted by more than 10 L* against the unstreaked result. Density 30 must
    // lift between 12% and 45% of them, and density 0 must reproduce the plain result exactly.
    const double share = double(lifted) / total;
    EXPECT_GT(share, 0.12);
    EXPECT_LT(share, 0.45);
    streaked.highlightDensity = 0;
    EXPECT_EQ(HairRecolour::Apply(master, streaked), a);
}

TEST(HairRecolour, LightMatchFollowsTheFace)
{
    const Picture24 master = lock();
    ShadeRecipe dim, bright;
    dim.shade = bright.shade = shade(7, "0", 0xA07850);
    dim.matchLight = bright.matchLight = true;
    // The measured light is given positionally. The dim and bright cases differ only in the second
    // value (40 against 80), and the brighter one must give hair more than 10 L* lighter.
    dim.light = {true, 40, 10};
    bright.light = {true, 80, 10};
    EXPECT_GT(meanLightness(HairRecolour::Apply(master, bright), 10, 150),
              meanLightness(HairRecolour::Apply(master, dim), 10, 150) + 10);
    // Without a shade the hair keeps its hue and only its light moves.
    ShadeRecipe own = bright;
    own.shade = {};
    const Picture24 out = HairRecolour::Apply(master, own);
    EXPECT_GT(meanLightness(out, 10, 150), meanLightness(master, 10, 150) + 3);
    const LabColour before = CieLab::FromRgb(master.pixel(60, 80)),
                    after = CieLab::FromRgb(out.pixel(60, 80));
    // With no shade, the hue at (60, 80) may drift by at most 8 degrees while the mean L* rises by
    // more than 3.
    EXPECT_NEAR(CieLab::Hue(after), CieLab::Hue(before), 8.0);
}

TEST(HairRecolour, LitHalfIsTheBrighterHalfByCount)
{
    std::array<std::uint32_t, HairRecolour::kBins> h{};
    // An all-zero histogram gives 0. With 70 at bin 10 and 30 at bin 200, the top bin holds less
    // than half of the 100 counts, so the start falls to bin 10. Raising bin 200 to 70 gives it
    // half of 140, so the start is 200.
    EXPECT_EQ(HairRecolour::LitHalfStart(h), 0);
    h[10] = 70;
    h[200] = 30;
    EXPECT_EQ(HairRecolour::LitHalfStart(h), 10);
    h[200] = 70;
    EXPECT_EQ(HairRecolour::LitHalfStart(h), 200);
    EXPECT_EQ(HairRecolour::LightnessBin(0, 0, 0), 0);
    EXPECT_EQ(HairRecolour::LightnessBin(255, 255, 255), 255);
}
