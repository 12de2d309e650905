// "Cascata" geometry: every window inside the free area, one step apart.
#include "CascadeLayout.h"

#include <gtest/gtest.h>

using R = CascadeLayout::Rect;

TEST(CascadeLayout, WindowsStepDownAndAllEndInsideTheArea)
{
    const auto rects = CascadeLayout::Arrange(3, 1000, 700, 30, 200, 150);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (R{0, 0, 940, 640}));
    EXPECT_EQ(rects[1], (R{30, 30, 940, 640}));
    EXPECT_EQ(rects[2], (R{60, 60, 940, 640}));
    for (const R &r : rects) {
        EXPECT_LE(r.left + r.width, 1000);
        EXPECT_LE(r.top + r.height, 700);
    }
}

TEST(CascadeLayout, ManyWindowsShrinkTheStepNotTheWindowsBelowTheirSmallestSize)
{
    // 30 windows of 30 pixels' step would need 870 pixels of offsets.
    const auto rects = CascadeLayout::Arrange(30, 1000, 700, 30, 200, 150);
    ASSERT_EQ(rects.size(), 30u);
    const int step = rects[1].top - rects[0].top;
    EXPECT_EQ(step, (700 - 150) / 29);
    for (const R &r : rects) {
        EXPECT_GE(r.width, 200);
        EXPECT_GE(r.height, 150);
        EXPECT_LE(r.left + r.width, 1000);
        EXPECT_LE(r.top + r.height, 700);
    }
}

TEST(CascadeLayout, OneWindowTakesTheAreaAndNothingGivesNothing)
{
    EXPECT_EQ(CascadeLayout::Arrange(1, 800, 600, 30, 200, 150), (std::vector<R>{{0, 0, 800, 600}}));
    EXPECT_TRUE(CascadeLayout::Arrange(0, 800, 600, 30, 200, 150).empty());
    EXPECT_TRUE(CascadeLayout::Arrange(2, 0, 600, 30, 200, 150).empty());
}

TEST(CascadeLayout, AnAreaSmallerThanTheSmallestWindowStillHoldsThemAll)
{
    const auto rects = CascadeLayout::Arrange(4, 150, 100, 30, 200, 150);
    ASSERT_EQ(rects.size(), 4u);
    for (const R &r : rects) {
        EXPECT_EQ(r, (R{0, 0, 150, 100}));
    }
    // A negative step counts as none.
    EXPECT_EQ(CascadeLayout::Arrange(2, 800, 600, -5, 200, 150)[1], (R{0, 0, 800, 600}));
}
