// Where a helper window opens beside what it works on.
#include "BesidePlace.h"

#include <gtest/gtest.h>

using P = BesidePlace::Point;

namespace {
const PixelRect kScreen{0, 0, 1600, 1000};
}

TEST(BesidePlace, RightOfTheAnchorWhenThereIsRoom)
{
    EXPECT_EQ(BesidePlace::Compute({100, 80, 600, 700}, 350, 600, kScreen, 4), (P{704, 80}));
}

TEST(BesidePlace, LeftWhenOnlyTheLeftHasRoom)
{
    EXPECT_EQ(BesidePlace::Compute({900, 50, 600, 700}, 350, 600, kScreen, 4), (P{546, 50}));
}

TEST(BesidePlace, NoRoomEitherSideGoesAgainstTheWiderSidesEdge)
{
    // 1400 wide anchor: 196 right, 0 left.
    EXPECT_EQ(BesidePlace::Compute({0, 0, 1400, 900}, 350, 600, kScreen, 4), (P{1250, 0}));
    EXPECT_EQ(BesidePlace::Compute({200, 0, 1400, 900}, 350, 600, kScreen, 4), (P{0, 0}));
    // A main window larger than the screen: the right edge, not over the
    // top-left where compositions open.
    EXPECT_EQ(BesidePlace::Compute({0, 0, 2000, 1200}, 350, 600, kScreen, 0), (P{1250, 0}));
}

TEST(BesidePlace, StaysOnTheScreenVerticallyAndOnScreensNotAtTheOrigin)
{
    // Anchor low on the screen: the window is moved up to fit.
    EXPECT_EQ(BesidePlace::Compute({100, 700, 300, 250}, 350, 600, kScreen, 4), (P{404, 400}));
    // A second screen to the right, shorter than the window.
    const PixelRect second{1600, 0, 1280, 500};
    EXPECT_EQ(BesidePlace::Compute({1700, 100, 300, 300}, 350, 600, second, 4), (P{2004, 0}));
    // Wider than the screen: its left edge stays in sight.
    EXPECT_EQ(BesidePlace::Compute({100, 100, 300, 300}, 2000, 400, kScreen, 4).x, 0);
}
