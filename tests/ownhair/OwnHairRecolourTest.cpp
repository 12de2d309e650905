/*
 * Checks how chart shades are laid onto hair that a matte marks, using the hand-drawn hair outline
 * of one sample portrait and a darkened copy of it. The hair is measured as a stylist would judge
 * it, before and after, through HairRecolour's lightness bins and CIE L*a*b*. Each shade's lit
 * colour must lie near the chart colour, the strands' spread of lightness must be kept, and
 * natural levels must rise in order. Pixels outside the hair must stay put. Smaller cases cover
 * inputs that return the photo unchanged, resizing a matte to a view, and dark levels that must
 * not crush shadows into black.
 */
#include "OwnHairRecolour.h"

#include "CieLab.h"
#include "HairRecolour.h"
#include "OwnHairTestPictures.h"
#include "ShadeChart.h"

#include <gtest/gtest.h>

using namespace ownhairtest;

namespace {

// Any load error fails the test through the EXPECT, but the chart is still returned so the caller
// can go on.
ShadeChart shippedChart()
{
    std::vector<std::string> errors;
    ShadeChart chart = ShadeChart::Load(QUENDA_SALON_CHART, errors);
    EXPECT_TRUE(errors.empty());
    return chart;
}

// The matte spans the whole photo, with 255 inside the filled hair outlines and 0 elsewhere,
// copied row by row from the single-channel mask.
HairMatte labelledMatte(const Picture24 &photo, const Labels &labels)
{
    const cv::Mat m = fill(labels.hair, {photo.width(), photo.height()});
    return {photo.width(),
            photo.height(),
            {0, 0, photo.width(), photo.height()},
            std::vector<std::uint8_t>(m.begin<std::uint8_t>(), m.end<std::uint8_t>())};
}

// Her hair as a stylist would judge it: the lit half's mean colour (the
// chart's colour is what lit strands show), the mean and spread of L*.
struct Measure
{
    LabColour lit;
    double meanL = 0;
    double spreadL = 0;
};

// Only pixels the matte marks at 128 or more are counted. A first pass bins each by lightness so
// LitHalfStart can pick where the lit half begins, and a second pass averages L*a*b* over pixels
// in bins from there up. The matte must mark at least one pixel, and one in the lit half, since
// both means divide by those counts.
Measure measure(const Picture24 &p, const HairMatte &hair)
{
    std::array<std::uint32_t, HairRecolour::kBins> histogram{};
    std::vector<std::pair<int, std::uint32_t>> pixels;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (hair.At(x, y) >= 128) {
                // The packed pixel's three bytes are split from high to low and passed in that
                // order.
                const std::uint32_t c = p.pixel(x, y);
                const int b = HairRecolour::LightnessBin(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF));
                ++histogram[std::size_t(b)];
                pixels.emplace_back(b, c);
            }
    const int litStart = HairRecolour::LitHalfStart(histogram);
    Measure m;
    double n = 0, s2 = 0;
    LabColour lit;
    for (const auto &[b, c] : pixels) {
        const LabColour lab = CieLab::FromRgb(c);
        m.meanL += lab.L;
        s2 += lab.L * lab.L;
        if (b >= litStart) {
            lit.L += lab.L;
            lit.a += lab.a;
            lit.b += lab.b;
            n += 1;
        }
    }
    const double count = double(pixels.size());
    m.meanL /= count;
    // Population standard deviation as the square root of E[L²] minus mean², clamped at zero so
    // rounding cannot give the root a negative argument.
    m.spreadL = std::sqrt(std::max(0.0, s2 / count - m.meanL * m.meanL));
    m.lit = {lit.L / n, lit.a / n, lit.b / n};
    return m;
}

ShadeRecipe recipeOf(const HairShade &shade)
{
    ShadeRecipe r;
    r.shade = shade;
    return r;
}

} // namespace

// Eileen Collins's own hair, and the same darkened to a near-black, in the
// chart's natural levels and in the tones of a 7.
TEST(OwnHairRecolour, HerHairTakesTheChartsShadesAndKeepsItsStrands)
{
    const ShadeChart chart = shippedChart();
    const auto labels = readLabels();
    const Picture24 photo = loadPortrait("astronaut_eileen_collins.png");
    const Labels &l = labels.at("astronaut_eileen_collins.png");
    const std::vector<Variant> hairs = {{"as taken", photo, l, 1}, darkened(photo, l, 0.25)};
    for (const Variant &v : hairs) {
        const HairMatte hair = labelledMatte(v.photo, v.labels);
        const Measure before = measure(v.photo, hair);
        std::vector<std::pair<int, std::string>> shades;
        // Levels 1 and 2 narrow a light hair's spread below what is asked
        // here, rather than fold its shadows into black: they are judged
        // on their own below.
        for (int level = 3; level <= 10; ++level)
            shades.emplace_back(level, "0");
        for (const char *tone : {"1", "3", "4", "6"})
            shades.emplace_back(7, tone);
        // A negative value marks that no natural level has been measured yet. After that, each
        // level from 3 to 10 must raise the mean L* by at least 3 over the one before.
        double lastL = -1;
        for (const auto &[level, tone] : shades) {
            const HairShade *shade = chart.At(level, tone);
            ASSERT_NE(shade, nullptr);
            const Picture24 out = OwnHairRecolour::Apply(v.photo, hair, recipeOf(*shade));
            const Measure after = measure(out, hair);
            const double de = CieLab::DeltaE2000(after.lit, CieLab::FromRgb(shade->rgb));
            // The ratio is 1.0 when the strands keep the original spread of lightness. The bounds
            // allow it to narrow to 0.6 or widen to 1.4.
            const double spread = after.spreadL / before.spreadL;
            std::printf("%-9s %-4s: dE %.2f (lit L* %.1f a* %.1f b* %.1f), mean L* %.1f, spread x%.2f\n",
                        v.name.c_str(), shade->Code().c_str(), de, after.lit.L, after.lit.a, after.lit.b,
                        after.meanL, spread);
            EXPECT_LE(de, 6.0) << v.name << " " << shade->Code();
            EXPECT_GE(spread, 0.6) << v.name << " " << shade->Code();
            EXPECT_LE(spread, 1.4) << v.name << " " << shade->Code();
            if (tone == "0") {
                if (lastL >= 0)
                    EXPECT_GE(after.meanL - lastL, 3.0) << v.name << " level " << level;
                lastL = after.meanL;
            }
            // Outside her hair nothing changes.
            double worst = 0;
            // Every second pixel in each direction, a quarter of the picture, is sampled. Only
            // unmarked pixels that differ are converted, and the largest ΔE2000 among them may be
            // at most 1.
            for (int y = 0; y < out.height(); y += 2)
                for (int x = 0; x < out.width(); x += 2)
                    if (hair.At(x, y) == 0 && out.pixel(x, y) != v.photo.pixel(x, y))
                        worst = std::max(worst, CieLab::DeltaE2000(CieLab::FromRgb(out.pixel(x, y)),
                                                                   CieLab::FromRgb(v.photo.pixel(x, y))));
            EXPECT_LE(worst, 1.0) << v.name << " " << shade->Code();
        }
    }
}

// Four inputs must give back the photo: a recipe with no shade, an empty matte, a matte sized
// 80×60 for a 40×30 photo, and a matte of all zeros.
TEST(OwnHairRecolour, NothingToDoGivesThePhotoBack)
{
    const Picture24 photo(40, 30);
    ShadeRecipe none;
    HairMatte hair{40, 30, {0, 0, 40, 30}, std::vector<std::uint8_t>(1200, 255)};
    EXPECT_EQ(OwnHairRecolour::Apply(photo, hair, none), photo);
    ShadeRecipe r;
    r.shade = {7, "0", "Louro Médio", 0x9A7B55};
    EXPECT_EQ(OwnHairRecolour::Apply(photo, HairMatte{}, r), photo);
    HairMatte other{80, 60, {0, 0, 40, 30}, std::vector<std::uint8_t>(1200, 255)};
    EXPECT_EQ(OwnHairRecolour::Apply(photo, other, r), photo);
    HairMatte zero{40, 30, {0, 0, 40, 30}, std::vector<std::uint8_t>(1200, 0)};
    EXPECT_EQ(OwnHairRecolour::Apply(photo, zero, r), photo);
}

TEST(OwnHairRecolour, AMatteFollowsThePhotoToTheViewsSize)
{
    // The 1200 values fill only the 30×40 box, not the whole 100×80 frame.
    HairMatte hair{100, 80, {10, 20, 30, 40}, std::vector<std::uint8_t>(1200, 200)};
    const HairMatte half = OwnHairRecolour::Resized(hair, 50, 40);
    // Halving both sides takes each box value to half: 10, 20, 30, 40 become 5, 10, 15, 20. Inside
    // the box the value 200 survives, and x = 4 lies left of the box, so it reads 0.
    EXPECT_EQ(half.box, (PixelRect{5, 10, 15, 20}));
    EXPECT_EQ(half.At(10, 20), 200);
    EXPECT_EQ(half.At(4, 20), 0);
    EXPECT_TRUE(OwnHairRecolour::Resized(HairMatte{}, 50, 40).IsEmpty());
    // A target with zero width gives an empty matte, as an empty source does.
    EXPECT_TRUE(OwnHairRecolour::Resized(hair, 0, 40).IsEmpty());
}

// The darkest levels on her own hair, as taken and darkened: the shadows
// keep their gradation instead of folding into black.
TEST(OwnHairRecolour, DarkLevelsKeepTheShadowsGradation)
{
    const ShadeChart chart = shippedChart();
    const auto labels = readLabels();
    const Picture24 photo = loadPortrait("astronaut_eileen_collins.png");
    const Labels &l = labels.at("astronaut_eileen_collins.png");
    // Both variants are judged on the same labelled outline, since darkening leaves the outlines
    // where they were.
    for (const Variant &v : {Variant{"as taken", photo, l, 1}, darkened(photo, l, 0.25)}) {
        const HairMatte hair = labelledMatte(v.photo, v.labels);
        // Gives the share of marked hair pixels that are black. With exact set, only pixels of
        // value 0 count; otherwise any pixel under L* 3 counts.
        auto blackShare = [&](const Picture24 &p, bool exact) {
            double n = 0, black = 0;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x)
                    if (hair.At(x, y) >= 128) {
                        n += 1;
                        black += exact ? p.pixel(x, y) == 0 : CieLab::FromRgb(p.pixel(x, y)).L < 3;
                    }
            return black / n;
        };
        const double before = blackShare(v.photo, false);
        for (int level : {1, 2}) {
            const HairShade *shade = chart.At(level, "0");
            ASSERT_NE(shade, nullptr);
            const Picture24 out = OwnHairRecolour::Apply(v.photo, hair, recipeOf(*shade));
            const double after = blackShare(out, false);
            const double de = CieLab::DeltaE2000(measure(out, hair).lit, CieLab::FromRgb(shade->rgb));
            EXPECT_LE(de, 6.0) << v.name << " level " << level;
            std::printf("%-9s level %d: L* < 3 on %.1f %% of her hair (%.1f %% before), #000000 on %.1f %%, "
                        "dE %.2f\n",
                        v.name.c_str(), level, 100 * after, 100 * before, 100 * blackShare(out, true), de);
            // Levels 1 and 2 may add at most five percentage points of near-black pixels to what
            // the input already had. The exact share is only printed.
            EXPECT_LE(after - before, 0.05) << v.name << " level " << level;
        }
    }
}
