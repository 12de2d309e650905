/*
 * Checks StrandField::Directions and StrandFlow::Highlights on synthetic lightness grids whose
 * sine stripes change across a chosen direction and stay constant along it. Directions must give
 * unit vectors along the stripes with a non-negative y part, and a flat grid must fall straight
 * down. Highlights must cover the asked share of the grid, stay alike along the strands and repeat
 * exactly for the same input.
 */
#include "StrandField.h"

#include "StrandFlow.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Lightness stripes running along (dx, dy): the value varies across them.
std::vector<std::uint16_t> stripes(int w, int h, double dx, double dy, double period = 6)
{
    // Moving by (dx, dy) changes `across` by dx·dy − dy·dx = 0, so values are constant along that
    // direction; they range over 128 ± 90.
    std::vector<std::uint16_t> l(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double across = x * dy - y * dx;
            l[std::size_t(y) * w + x] = std::uint16_t(128 + 90 * std::sin(across * 2 * M_PI / period));
        }
    return l;
}

// Samples the centre cell of the direction grids computed with a cell size of 2.
void expectDirection(const std::vector<std::uint16_t> &l, int w, int h, double dx, double dy)
{
    StrandField::Grid ax, ay;
    StrandField::Directions(l, w, h, 2, ax, ay);
    const double gx = ax.At(ax.columns / 2, ax.rows / 2), gy = ay.At(ay.columns / 2, ay.rows / 2);
    EXPECT_NEAR(std::hypot(gx, gy), 1.0, 1e-3);
    // The absolute value accepts either sign of the strand line; the next check then fixes the
    // sign to point down.
    EXPECT_GT(std::fabs(gx * dx + gy * dy), 0.95) << gx << "," << gy;
    EXPECT_GE(gy, 0.0) << "strands point down";
}

} // namespace

TEST(StrandField, DirectionRunsAlongTheStripes)
{
    expectDirection(stripes(120, 120, 0, 1), 120, 120, 0, 1);
    expectDirection(stripes(120, 120, 1, 0), 120, 120, 1, 0);
    const double d = std::sqrt(0.5);
    expectDirection(stripes(120, 120, d, d), 120, 120, d, d);
    expectDirection(stripes(120, 120, -d, d), 120, 120, -d, d);
}

TEST(StrandField, FlatHairFallsStraightDown)
{
    // A uniform grid has no gradient, so the expected direction is the default (0, 1).
    const std::vector<std::uint16_t> flat(100 * 100, 120);
    StrandField::Grid ax, ay;
    StrandField::Directions(flat, 100, 100, 4, ax, ay);
    EXPECT_FLOAT_EQ(ax.At(10, 10), 0.0f);
    EXPECT_FLOAT_EQ(ay.At(10, 10), 1.0f);
}

TEST(StrandField, HighlightsCoverTheShareAndRunAlongTheStrands)
{
    const int w = 160, h = 160;
    const std::vector<std::uint16_t> l = stripes(w, h, 0, 1); // vertical strands
    const StrandField::Grid none = StrandFlow::Highlights(l, w, h, 6, 0);
    for (float v : none.values)
        EXPECT_EQ(v, 0.0f);
    const StrandField::Grid g = StrandFlow::Highlights(l, w, h, 6, 30);
    int above = 0;
    for (float v : g.values)
        above += v > 0.5f;
    // A density of 30 should light about 30 % of cells, give or take 6 points.
    EXPECT_NEAR(double(above) / g.values.size(), 0.30, 0.06);
    // Neighbours along the strands agree far more than neighbours across.
    double along = 0, across = 0;
    // Pairs three pixels apart, once down the vertical strands and once across them.
    for (int y = 2; y + 3 < h; ++y)
        for (int x = 2; x + 3 < w; ++x) {
            along += std::fabs(g.Sample(x, y) - g.Sample(x, y + 3));
            across += std::fabs(g.Sample(x, y) - g.Sample(x + 3, y));
        }
    EXPECT_LT(along * 2, across);
    // The same input gives the same strands.
    EXPECT_EQ(StrandFlow::Highlights(l, w, h, 6, 30).values, g.values);
}
