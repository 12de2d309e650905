// The shaping tools within reach: grid handles inside the view, and a
// brush size slider whose steps grow the brush evenly.
#include "BrushSizeScale.h"
#include "GridHandles.h"

#include <gtest/gtest.h>

using P = GridHandles::Point;

TEST(GridHandles, PointsInSightStayAndOthersComeToTheNearestEdge)
{
    const std::vector<P> points{{50, 60}, {-300, 60}, {900, -40}, {1200, 900}, {399.5, 7}};
    const std::vector<P> shown = GridHandles::InView(points, 800, 600, 8);
    ASSERT_EQ(shown.size(), points.size());
    EXPECT_EQ(shown[0], (P{50, 60}));
    EXPECT_EQ(shown[1], (P{8, 60}));
    EXPECT_EQ(shown[2], (P{792, 8}));
    EXPECT_EQ(shown[3], (P{792, 592}));
    EXPECT_EQ(shown[4], (P{399.5, 8}));
}

TEST(GridHandles, ATinyViewKeepsEveryHandleInside)
{
    const std::vector<P> shown = GridHandles::InView({{-5, -5}, {100, 100}}, 10, 6, 8);
    for (const P &p : shown) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 6);
    }
    EXPECT_TRUE(GridHandles::InView({}, 800, 600, 8).empty());
}

TEST(BrushSizeScale, EndsAreTheLimitsAndEveryStepGrowsByAboutTheSameShare)
{
    EXPECT_EQ(BrushSizeScale::RadiusAt(0, 2, 120), 2);
    EXPECT_EQ(BrushSizeScale::RadiusAt(BrushSizeScale::kSteps, 2, 120), 120);
    EXPECT_EQ(BrushSizeScale::RadiusAt(-5, 2, 120), 2);
    EXPECT_EQ(BrushSizeScale::RadiusAt(1000, 2, 120), 120);
    // The first third of the slider stays among small brushes (a straight
    // scale reached radius 41 there).
    EXPECT_LE(BrushSizeScale::RadiusAt(BrushSizeScale::kSteps / 3, 2, 120), 9);
    EXPECT_EQ(BrushSizeScale::RadiusAt(BrushSizeScale::kSteps / 2, 2, 120), 15);
    // Never smaller to the right; from a radius of 10 on (where whole
    // pixels no longer hide the share), each step grows it by 2 to 8 %.
    int before = BrushSizeScale::RadiusAt(0, 2, 120);
    for (int p = 1; p <= BrushSizeScale::kSteps; ++p) {
        const int r = BrushSizeScale::RadiusAt(p, 2, 120);
        EXPECT_GE(r, before) << p;
        if (before >= 10) {
            EXPECT_GE(r, before * 1.02 - 0.5) << p;
            EXPECT_LE(r, before * 1.08 + 0.5) << p;
        }
        before = r;
    }
}

TEST(BrushSizeScale, PositionsFindTheirRadiusBack)
{
    for (int r : {2, 5, 10, 16, 40, 77, 120})
        EXPECT_LE(std::abs(BrushSizeScale::RadiusAt(BrushSizeScale::PositionFor(r, 2, 120), 2, 120) - r),
                  std::max(1, r / 25))
            << r;
    EXPECT_EQ(BrushSizeScale::RadiusAt(BrushSizeScale::PositionFor(16, 2, 120), 2, 120), 16);
    EXPECT_EQ(BrushSizeScale::PositionFor(1, 2, 120), 0);
    EXPECT_EQ(BrushSizeScale::PositionFor(500, 2, 120), BrushSizeScale::kSteps);
    // A scale without room gives its one size.
    EXPECT_EQ(BrushSizeScale::RadiusAt(50, 5, 5), 5);
}
