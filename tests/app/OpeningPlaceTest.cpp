// Where a new composition opens when it shows its whole photo.
#include "OpeningPlace.h"

#include "WholePhotoFit.h"

#include <gtest/gtest.h>

namespace {
// Every test shares a 1400 by 820 area, a 10 by 34 frame, a 2-pixel border, a 30-pixel step and a
// 200 by 150 smallest client; only the photo size and the number of windows opened before change
// between tests.
OpeningPlace::Input input(int photoWidth, int photoHeight, int openBefore = 0)
{
    OpeningPlace::Input in;
    in.areaWidth = 1400;
    in.areaHeight = 820;
    in.frameWidth = 10;
    in.frameHeight = 34;
    in.border = 2;
    in.photoWidth = photoWidth;
    in.photoHeight = photoHeight;
    in.openBefore = openBefore;
    in.step = 30;
    in.minClientWidth = 200;
    in.minClientHeight = 150;
    return in;
}

// The window, frame included, ends inside the area.
void expectInside(const OpeningPlace::Input &in, const OpeningPlace::Result &r)
{
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.left + r.clientWidth + in.frameWidth, in.areaWidth);
    EXPECT_LE(r.top + r.clientHeight + in.frameHeight, in.areaHeight);
}
} // namespace

TEST(OpeningPlace, ALargePhotoIsShrunkUntilItAllFitsAndTheWindowHugsIt)
{
    // 24 megapixels, upright: the height decides.
    const auto in = input(4000, 6000);
    const auto r = OpeningPlace::Compute(in);
    ASSERT_TRUE(r.ok);
    // The photo may use the area less the frame, less the border on both sides: 1400 - 10 - 4 =
    // 1386 wide and 820 - 34 - 4 = 782 high.
    EXPECT_EQ(r.zoom, WholePhotoFit::LargestZoom(4000, 6000, 1400 - 10 - 4, 820 - 34 - 4));
    EXPECT_LT(r.zoom, 100);
    // The client is the zoomed photo plus the 2-pixel border on each side, with no blank margin.
    EXPECT_EQ(r.clientWidth, WholePhotoFit::Zoomed(4000, r.zoom) + 4);
    EXPECT_EQ(r.clientHeight, WholePhotoFit::Zoomed(6000, r.zoom) + 4);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    expectInside(in, r);
}

TEST(OpeningPlace, ASmallPhotoIsEnlargedToUseTheArea)
{
    const auto in = input(400, 300);
    const auto r = OpeningPlace::Compute(in);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.zoom, 100);
    // One side meets the area's edge.
    EXPECT_TRUE(r.clientWidth + in.frameWidth >= in.areaWidth - 5 ||
                r.clientHeight + in.frameHeight >= in.areaHeight - 5);
    expectInside(in, r);
}

TEST(OpeningPlace, LaterWindowsStepDownAndStartAgainBeforeGettingSmall)
{
    const auto first = OpeningPlace::Compute(input(4000, 3000, 0));
    const auto second = OpeningPlace::Compute(input(4000, 3000, 1));
    // One window opened before moves the new one one step (30) right and down.
    EXPECT_EQ(second.left, 30);
    EXPECT_EQ(second.top, 30);
    // An offset window has less room, so its zoom may only stay the same or drop.
    EXPECT_LE(second.zoom, first.zoom);
    // 820 / 3 / 30 = 9 steps of offset at most, then the corner again.
    int last = 0;
    for (int n = 0; n < 30; ++n) {
        const auto in = input(4000, 3000, n);
        const auto r = OpeningPlace::Compute(in);
        ASSERT_TRUE(r.ok) << n;
        expectInside(in, r);
        // 820 / 3 is 273, and the largest multiple of 30 within it is 270, which is nine steps.
        EXPECT_LE(r.top, 820 / 3) << n;
        last = std::max(last, r.top);
    }
    EXPECT_EQ(last, 270);
    // Ten steps would be 300, past 273, so placement starts again at the corner.
    EXPECT_EQ(OpeningPlace::Compute(input(4000, 3000, 10)).top, 0);
}

TEST(OpeningPlace, ANarrowPhotoStillGetsAWindowWideEnoughForItsTitle)
{
    const auto in = input(100, 4000);
    const auto r = OpeningPlace::Compute(in);
    ASSERT_TRUE(r.ok);
    // The photo is zoomed to fit 782 high, which leaves it about 20 wide, so the client is raised
    // to the 200 minimum.
    EXPECT_EQ(r.clientWidth, 200);
    EXPECT_EQ(r.clientHeight, WholePhotoFit::Zoomed(4000, r.zoom) + 4);
    expectInside(in, r);
}

TEST(OpeningPlace, NoPhotoOrNoRoomGivesNothing)
{
    EXPECT_FALSE(OpeningPlace::Compute(input(0, 300)).ok);
    auto tiny = input(400, 300);
    // 12 pixels leave nothing once the 10-pixel frame and the 4 pixels of border are taken away.
    tiny.areaWidth = 12;
    EXPECT_FALSE(OpeningPlace::Compute(tiny).ok);
    auto none = input(400, 300);
    none.areaHeight = 0;
    EXPECT_FALSE(OpeningPlace::Compute(none).ok);
    // No step: every window at the corner.
    auto still = input(400, 300, 5);
    still.step = 0;
    EXPECT_EQ(OpeningPlace::Compute(still).left, 0);
}
