#include "StrandFlow.h"

#include "HairRecolour.h"
#include "ParallelRows.h"
#include "Picture24.h"
#include "StrandFlowCache.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Hair whose strands run along (dx, dy) (dy > 0): lightness varies across
// them with a period of some six grid cells; `margin` columns of background each side.
std::vector<std::uint16_t> slanted(int w, int h, double dx, double dy, int margin = 0)
{
    const double n = std::hypot(dx, dy);
    dx /= n;
    dy /= n;
    std::vector<std::uint16_t> l(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double across = x * dy - y * dx;
            l[std::size_t(y) * w + x] = x < margin || x >= w - margin
                                            ? 256
                                            : std::uint16_t(120 + 80 * std::sin(across * 2 * M_PI / 24));
        }
    return l;
}

std::vector<float> weights(const StrandFlow &flow, const StrandFlow::Stripes &stripes)
{
    std::vector<float> all(std::size_t(flow.width()) * flow.height());
    for (int y = 0; y < flow.height(); ++y)
        flow.Row(y, stripes, &all[std::size_t(y) * flow.width()]);
    return all;
}

double shareAbove(const std::vector<float> &v)
{
    return double(std::count_if(v.begin(), v.end(), [](float x) { return x > 0.5f; })) / double(v.size());
}

// Widths of the lit runs (weight above one half) along picture line y.
std::vector<int> runs(const std::vector<float> &v, int w, int y)
{
    std::vector<int> out;
    int run = 0;
    for (int x = 0; x < w; ++x) {
        if (v[std::size_t(y) * w + x] > 0.5f) {
            ++run;
        } else if (run > 0) {
            out.push_back(run);
            run = 0;
        }
    }
    return out;
}

// A lock on a white key with strands of varying light, big enough for two
// threads to share its lines.
Picture24 lock(int w, int h)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 20 || x >= w - 20) {
                p.setPixel(x, y, 0xFFFFFF);
                continue;
            }
            const double light = 0.5 + 0.35 * std::sin((x + 0.3 * y) * 0.9) + 0.15 * std::sin(y * 0.05);
            const int v = int(std::lround(25 + 70 * light));
            p.setPixel(x, y, (std::uint32_t(v + 16) << 16) | (std::uint32_t(v + 6) << 8) | std::uint32_t(v));
        }
    return p;
}

ShadeRecipe streaked()
{
    ShadeRecipe r;
    r.shade.level = 5;
    r.shade.tone = "0";
    r.shade.rgb = 0x6F5640;
    r.highlights = true;
    r.highlightShade.level = 10;
    r.highlightShade.tone = "1";
    r.highlightShade.rgb = 0xD9D2BE;
    r.highlightWidth = 5;
    r.highlightDensity = 30;
    return r;
}

} // namespace

TEST(StrandFlow, StrandsStayLitAlongASlantedHair)
{
    const int w = 300, h = 300;
    const std::vector<std::uint16_t> l = slanted(w, h, 0.5, 1);
    const StrandFlow flow(l, w, h);
    const std::vector<float> v = weights(flow, StrandFlow::StripesFor(4, 30));
    // The strands as the hair's directions have them (how well those are
    // found is the direction's own test).
    StrandField::Grid ax, ay;
    StrandField::Directions(l, w, h, StrandFlow::kCell, ax, ay);
    const double slope = ax.At(ax.columns / 2, ax.rows / 2) / ay.At(ax.columns / 2, ax.rows / 2);
    ASSERT_NEAR(slope, 0.5, 0.1);
    // Follow each lit pixel of line 100 eighty lines down its strand: it
    // is still lit there, for nearly every strand.
    int followed = 0, kept = 0;
    for (int x = 60; x < 200; ++x) {
        if (v[std::size_t(100) * w + x] < 0.6f)
            continue;
        ++followed;
        const int x2 = int(std::lround(x + 80 * slope));
        kept += std::max({v[std::size_t(180) * w + x2 - 1], v[std::size_t(180) * w + x2],
                          v[std::size_t(180) * w + x2 + 1]}) > 0.4f;
    }
    ASSERT_GT(followed, 10);
    EXPECT_GE(kept, followed * 8 / 10) << kept << " of " << followed;
}

TEST(StrandFlow, StrandsHaveTheAskedWidthAndShare)
{
    const int w = 600, h = 80;
    const StrandFlow flow(slanted(w, h, 0, 1), w, h);
    for (int width : {2, 4, 8, 16}) {
        const std::vector<float> sparse = weights(flow, StrandFlow::StripesFor(width, 10));
        std::vector<int> r = runs(sparse, w, 40);
        ASSERT_FALSE(r.empty()) << width;
        std::nth_element(r.begin(), r.begin() + std::ptrdiff_t(r.size() / 2), r.end());
        const int median = r[r.size() / 2];
        EXPECT_GE(median, width * 6 / 10) << width;
        EXPECT_LE(median, width * 13 / 10 + 1) << width;
    }
    for (int density : {10, 30, 60, 100})
        EXPECT_NEAR(shareAbove(weights(flow, StrandFlow::StripesFor(6, density))), density / 100.0, 0.06)
            << density;
    for (float v : weights(flow, StrandFlow::StripesFor(6, 0)))
        ASSERT_EQ(v, 0.0f);
}

TEST(StrandFlow, MoreDensityAddsStrandsWithoutMovingTheOthers)
{
    const int w = 400, h = 40;
    const StrandFlow flow(slanted(w, h, 0, 1), w, h);
    const std::vector<float> fewer = weights(flow, StrandFlow::StripesFor(6, 20));
    const std::vector<float> more = weights(flow, StrandFlow::StripesFor(6, 45));
    for (std::size_t i = 0; i < fewer.size(); ++i) {
        if (fewer[i] > 0.5f) {
            ASSERT_GT(more[i], 0.5f) << i;
        }
    }
}

TEST(StrandFlow, BackgroundStaysUnlitAndAnEmptyHairDrawsNothing)
{
    const int w = 200, h = 60;
    const StrandFlow flow(slanted(w, h, 0, 1, 30), w, h);
    const std::vector<float> v = weights(flow, StrandFlow::StripesFor(4, 100));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(v[std::size_t(y) * w + x], 0.0f);
            ASSERT_EQ(v[std::size_t(y) * w + w - 1 - x], 0.0f);
        }
    const StrandFlow empty(std::vector<std::uint16_t>(100 * 50, 256), 100, 50);
    for (float x : weights(empty, StrandFlow::StripesFor(4, 50)))
        ASSERT_EQ(x, 0.0f);
}

TEST(StrandFlowCache, APictureIsKnownByItsPixels)
{
    StrandFlowCache::Clear();
    const Picture24 master = lock(120, 90);
    int made = 0;
    auto make = [&] {
        ++made;
        return StrandFlow(std::vector<std::uint16_t>(std::size_t(120) * 90, 100), 120, 90);
    };
    const auto first = StrandFlowCache::For(master, make);
    const Picture24 sharing = master;
    EXPECT_EQ(StrandFlowCache::For(sharing, make), first);
    EXPECT_EQ(made, 1);
    // The holder paints on its picture afterwards: it gets pixels of its own
    // and is a new picture to the cache.
    Picture24 painted = master;
    painted.setPixel(50, 50, 0x123456);
    EXPECT_NE(StrandFlowCache::For(painted, make), first);
    EXPECT_EQ(made, 2);
    // Same pixels in another block are another picture too.
    Picture24 equal(master.width(), master.height());
    std::copy(master.bits(), master.bits() + master.byteCount(), equal.bits());
    StrandFlowCache::For(equal, make); // pushes out the oldest
    EXPECT_EQ(made, 3);
    StrandFlowCache::For(master, make);
    EXPECT_EQ(made, 4) << "only " << StrandFlowCache::kEntries << " pictures are held";
    StrandFlowCache::Clear();
}

// Mechas give the same pixels whether the strands were found in the cache
// or made anew, and on one thread or two.
TEST(StrandFlowCache, MechasAreTheSameFromTheCacheAndOnTwoThreads)
{
    const Picture24 master = lock(700, 800);
    ASSERT_GE(master.byteCount(), ParallelRows::kMinBytes);
    const ShadeRecipe r = streaked();
    const int threads = ParallelRows::maxThreads();
    StrandFlowCache::Clear();
    ParallelRows::setMaxThreads(1);
    const Picture24 fresh = HairRecolour::Apply(master, r);
    const Picture24 cached = HairRecolour::Apply(master, r);
    ParallelRows::setMaxThreads(2);
    StrandFlowCache::Clear();
    const Picture24 twoThreads = HairRecolour::Apply(master, r);
    ParallelRows::setMaxThreads(threads);
    EXPECT_EQ(fresh, cached);
    EXPECT_EQ(fresh, twoThreads);
    ShadeRecipe plain = r;
    plain.highlights = false;
    EXPECT_NE(fresh, HairRecolour::Apply(master, plain));
    StrandFlowCache::Clear();
}
