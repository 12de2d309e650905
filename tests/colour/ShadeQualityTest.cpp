// Every shipped hair in every shade of the shipped chart, judged the way a
// stylist's eye would be: the lit colour, the order of the levels, the
// strands' spread of light, the key colour, and the two ends of a Degradê.
#include "CieLab.h"
#include "HairRecolour.h"
#include "ImageFile.h"
#include "Picture24.h"
#include "ShadeChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// A loaded picture named by its path relative to the salon directory, used in every failure
// message and report row.
struct Hair
{
    std::string name;
    Picture24 picture;
};

// Walks both collections recursively and keeps regular .gif files in any letter case that loadGif
// accepts, dropping the background it reports. A missing collection is skipped; the caller's size
// assertion catches an empty result.
std::vector<Hair> shippedHairs()
{
    std::vector<Hair> hairs;
    for (const char *collection : {"Quenda5", "Quenda42"}) {
        const fs::path root = fs::path(QUENDA_SALON_DIR) / collection;
        if (!fs::is_directory(root))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(root)) {
            std::string ext = entry.path().extension().string();
            // Lower-cases the extension so ".GIF" matches too.
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (!entry.is_regular_file() || ext != ".gif")
                continue;
            Hair h;
            std::uint32_t background = 0;
            if (!ImageFile::loadGif(entry.path().string(), h.picture, background))
                continue;
            h.name = fs::relative(entry.path(), QUENDA_SALON_DIR).string();
            hairs.push_back(std::move(h));
        }
    }
    // Sorting by name keeps the report rows and failure order the same whatever order the
    // directory walk yields.
    std::sort(hairs.begin(), hairs.end(), [](const Hair &a, const Hair &b) { return a.name < b.name; });
    return hairs;
}

// The key colour is read from the bottom-left corner (x 0, last line), which must be background.
std::uint32_t keyOf(const Picture24 &p)
{
    return p.pixel(0, p.height() - 1);
}

// What is measured on a picture's hair: the mean Lab of its lit half, and
// the mean and spread of L* over all of it. `rows` limits it to picture
// lines [first, last).
struct Measure
{
    LabColour lit;
    double meanL = 0;
    double spreadL = 0;
    double black = 0; ///< share of the hair at L* under 3
    std::size_t pixels = 0;
};

// First pass bins each non-key pixel by lightness and fills the histogram; LitHalfStart then picks
// the first bin of the lit half, and the second pass sums Lab over all pixels and over that lit
// half. An empty region returns with pixels 0 and the other fields at their defaults.
Measure measure(const Picture24 &picture, std::uint32_t key, int first = 0, int last = -1)
{
    if (last < 0)
        last = picture.height();
    std::array<std::uint32_t, HairRecolour::kBins> histogram{};
    std::vector<std::pair<int, std::uint32_t>> pixels; // bin, colour
    for (int y = first; y < last; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t c = picture.pixel(x, y);
            if (c == key)
                continue;
            // Splits 0xRRGGBB into red, green and blue.
            const int bin = HairRecolour::LightnessBin(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF));
            ++histogram[std::size_t(bin)];
            pixels.emplace_back(bin, c);
        }
    Measure m;
    m.pixels = pixels.size();
    if (pixels.empty())
        return m;
    const int litStart = HairRecolour::LitHalfStart(histogram);
    // Lab of each distinct colour once: the hairs are palette pictures.
    std::map<std::uint32_t, LabColour> lab;
    double sl = 0, sa = 0, sb = 0, n = 0, all = 0, square = 0;
    for (const auto &[bin, c] : pixels) {
        auto it = lab.find(c);
        if (it == lab.end())
            it = lab.emplace(c, CieLab::FromRgb(c)).first;
        const LabColour &v = it->second;
        all += v.L;
        square += v.L * v.L;
        // Adds one per near-black pixel; divided by the count below to give a share.
        m.black += v.L < 3;
        if (bin >= litStart) {
            sl += v.L;
            sa += v.a;
            sb += v.b;
            ++n;
        }
    }
    const double count = double(pixels.size());
    m.lit = {sl / n, sa / n, sb / n};
    m.meanL = all / count;
    // Spread is the population standard deviation from E[L²] − mean²; the clamp keeps rounding
    // from taking the root of a tiny negative.
    m.spreadL = std::sqrt(std::max(0.0, square / count - m.meanL * m.meanL));
    m.black /= count;
    return m;
}

// Counts hair pixels that became the key colour, which would then read as background.
std::size_t keyPixelsInHair(const Picture24 &before, const Picture24 &after)
{
    const std::uint32_t key = keyOf(before);
    std::size_t n = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != key && after.pixel(x, y) == key)
                ++n;
    return n;
}

// Counts background pixels the recolour touched; `after` must be at least as large as `before`.
std::size_t backgroundChanged(const Picture24 &before, const Picture24 &after)
{
    const std::uint32_t key = keyOf(before);
    std::size_t n = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) == key && after.pixel(x, y) != key)
                ++n;
    return n;
}

// A load error fails the calling test without stopping it and shows the first message; the chart
// is still returned.
ShadeChart shippedChart()
{
    std::vector<std::string> errors;
    ShadeChart chart = ShadeChart::Load(QUENDA_CHART_FILE, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
    return chart;
}

} // namespace

// Levels 1 to 10 in tones 0 to 7 make 80 entries, the minimum asserted later; also checks two
// doubled tones and one caption.
TEST(ShadeQuality, ShippedChartCoversEveryLevelAndTone)
{
    const ShadeChart chart = shippedChart();
    for (int level = 1; level <= 10; ++level)
        for (const char *tone : {"0", "1", "2", "3", "4", "5", "6", "7"})
            EXPECT_NE(chart.At(level, tone), nullptr) << level << "." << tone;
    EXPECT_NE(chart.Find("6.66"), nullptr);
    EXPECT_NE(chart.Find("7.44"), nullptr);
    ASSERT_NE(chart.Find("7.1"), nullptr);
    EXPECT_EQ(chart.Find("7.1")->Caption(), "7.1 Louro Médio Acinzentado");
}

// One pass over every hair and shade, collecting the table the report
// shows; each limit is checked as it is met.
TEST(ShadeQuality, EveryShippedHairInEveryShade)
{
    const ShadeChart chart = shippedChart();
    const std::vector<Hair> hairs = shippedHairs();
    ASSERT_GE(hairs.size(), 20u) << "the sample salon's hairs were not found in " << QUENDA_SALON_DIR;
    ASSERT_GE(chart.Shades().size(), 80u);

    std::printf("%-36s %9s %9s %9s %9s %9s\n", "hair", "worst dE", "L* margin", "spread lo", "spread hi",
                "to black");
    for (const Hair &hair : hairs) {
        const std::uint32_t key = keyOf(hair.picture);
        const Measure original = measure(hair.picture, key);
        // A large hair keeps the statistics stable and its spread above zero, since the ratio
        // below divides by it.
        ASSERT_GT(original.pixels, 1000u) << hair.name;
        // Start values beyond any reachable result, so the first shade sets each min and max.
        double worstDelta = 0, lowSpread = 10, highSpread = 0, margin = 100, worstBlack = 0;
        // Ordered maps give each tone's levels in ascending order for the step check.
        std::map<std::string, std::map<int, double>> meanByTone; // tone -> level -> mean L*
        for (const HairShade &shade : chart.Shades()) {
            ShadeRecipe recipe;
            recipe.shade = shade;
            const Picture24 out = HairRecolour::Apply(hair.picture, recipe);
            const Measure m = measure(out, key);
            const double delta = CieLab::DeltaE2000(m.lit, CieLab::FromRgb(shade.rgb));
            EXPECT_LE(delta, 6.0) << hair.name << " in " << shade.Code();
            // Example: an original spread of 12 and a recoloured one of 9 give 0.75, inside 0.6 to
            // 1.4.
            const double ratio = m.spreadL / original.spreadL;
            // A light hair's whole spread fits under a level 1 only with its
            // shadows sunk into black; the shadows are kept instead.
            EXPECT_GE(ratio, shade.level == 1 ? 0.4 : 0.6) << hair.name << " in " << shade.Code();
            // The share of near-black hair may grow by at most 5 percentage points.
            EXPECT_LE(m.black - original.black, 0.05) << hair.name << " in " << shade.Code();
            worstBlack = std::max(worstBlack, m.black - original.black);
            EXPECT_LE(ratio, 1.4) << hair.name << " in " << shade.Code();
            EXPECT_EQ(keyPixelsInHair(hair.picture, out), 0u) << hair.name << " in " << shade.Code();
            EXPECT_EQ(backgroundChanged(hair.picture, out), 0u) << hair.name << " in " << shade.Code();
            worstDelta = std::max(worstDelta, delta);
            lowSpread = std::min(lowSpread, ratio);
            highSpread = std::max(highSpread, ratio);
            meanByTone[shade.tone][shade.level] = m.meanL;
        }
        for (const auto &[tone, levels] : meanByTone) {
            // Every tone in the map has at least one level, so std::next(begin) is valid.
            for (auto it = std::next(levels.begin()); it != levels.end(); ++it) {
                const auto below = std::prev(it);
                // Only adjacent levels are compared; with 6 and 8 but no 7, no step is checked.
                if (below->first != it->first - 1)
                    continue;
                // Example: level 7 at mean L* 58 over level 6 at 54 gives a step of 4, above the 3
                // required.
                const double step = it->second - below->second;
                EXPECT_GE(step, 3.0) << hair.name << ": level " << it->first << "." << tone << " over "
                                     << below->first << "." << tone;
                margin = std::min(margin, step);
            }
        }
        std::printf("%-36s %9.2f %9.2f %9.2f %9.2f %8.1f%%\n", hair.name.c_str(), worstDelta, margin,
                    lowSpread, highSpread, 100 * worstBlack);
    }
}

// Recolours each hair with four root and end pairs, both darkening and lightening toward the ends,
// and checks the colour of each unblended region.
TEST(ShadeQuality, OmbreEndsTakeTheirShades)
{
    const ShadeChart chart = shippedChart();
    const std::vector<Hair> hairs = shippedHairs();
    ASSERT_FALSE(hairs.empty());
    // Every code here is one the chart coverage test requires, so dereferencing Find is expected
    // to succeed.
    const std::pair<const char *, const char *> pairs[] = {
        {"4.0", "9.3"}, {"6.7", "10.1"}, {"3.0", "7.44"}, {"8.3", "5.5"}};
    double worst = 0;
    for (const Hair &hair : hairs) {
        const std::uint32_t key = keyOf(hair.picture);
        // The first and last picture lines that hold any non-key pixel; the break leaves each line
        // after its first hair pixel.
        int top = -1, bottom = -1;
        for (int y = 0; y < hair.picture.height(); ++y)
            for (int x = 0; x < hair.picture.width(); ++x)
                if (hair.picture.pixel(x, y) != key) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        const int span = bottom - top;
        for (const auto &[root, end] : pairs) {
            ShadeRecipe recipe;
            recipe.shade = *chart.Find(root);
            recipe.ombre = true;
            recipe.ombreEnd = *chart.Find(end);
            recipe.ombreHeight = 50;
            recipe.ombreSoftness = 20;
            const Picture24 out = HairRecolour::Apply(hair.picture, recipe);
            // The regions outside the blend (40 % .. 60 % of the hair's height).
            const Measure rootPart = measure(out, key, top, top + span * 40 / 100);
            const Measure endPart = measure(out, key, top + span * 60 / 100 + 2, bottom + 1);
            // Regions under 200 pixels are too small for a stable mean and are skipped.
            if (rootPart.pixels < 200 || endPart.pixels < 200)
                continue;
            const double dRoot = CieLab::DeltaE2000(rootPart.lit, CieLab::FromRgb(recipe.shade.rgb));
            const double dEnd = CieLab::DeltaE2000(endPart.lit, CieLab::FromRgb(recipe.ombreEnd.rgb));
            EXPECT_LE(dRoot, 6.0) << hair.name << " root " << root;
            EXPECT_LE(dEnd, 6.0) << hair.name << " end " << end;
            EXPECT_EQ(keyPixelsInHair(hair.picture, out), 0u) << hair.name;
            // The report keeps the worst root or end difference over all hairs and pairs.
            worst = std::max({worst, dRoot, dEnd});
        }
    }
    std::printf("Degradê: worst dE of root and end regions %.2f\n", worst);
}
