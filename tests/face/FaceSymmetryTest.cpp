// The roll read from a face's mirror symmetry, on a drawn face whose turn
// the test knows exactly (the sample portraits are in the tilted search's
// test).
#include "FaceSymmetry.h"

#include "Picture24.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A symmetric face drawn on a grey backdrop, turned clockwise (on the
// screen) by `degrees` about (cx, cy): skin oval, two eyes, a nose to one
// side's shade, a mouth; an uneven backdrop ramp so that the picture as a
// whole is not symmetric.
Picture24 drawnFace(double degrees, double cx = 150, double cy = 140, int scale = 1)
{
    Picture24 p(300 * scale, 280 * scale);
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // Back into the face's own upright frame.
            const double dx = double(x) / scale - cx, dy = double(y) / scale - cy;
            const double u = c * dx + s * dy, v = -s * dx + c * dy;
            int grey = 60 + x / (4 * scale);
            if ((u * u) / (55.0 * 55) + (v * v) / (75.0 * 75) <= 1)
                grey = 190;
            for (double ex : {-24.0, 24.0})
                if (std::hypot(u - ex, v + 18) < 9)
                    grey = 30;
            if (std::abs(u) < 16 && std::abs(v - 35) < 4)
                grey = 70;
            if (std::abs(u) < 4 && v > -5 && v < 18)
                grey = 140;
            p.setPixel(x, y, std::uint32_t(grey) * 0x010101u);
        }
    return p;
}

constexpr FaceRect kDrawnBox{150 - 70, 140 - 70, 140, 140};

} // namespace

TEST(FaceSymmetry, ReadsTheTurnOfADrawnFaceBothWays)
{
    for (double turn : {0.0, 4.0, -4.0, 8.5, -10.0}) {
        const auto roll = FaceSymmetry::Roll(drawnFace(turn), kDrawnBox);
        ASSERT_TRUE(roll) << turn;
        EXPECT_NEAR(*roll, turn, 1.0) << turn;
    }
}

TEST(FaceSymmetry, ABoxOffTheFacesMiddleStillReadsItsTurn)
{
    // The detector's box is seldom centred on the face: the axis is looked
    // for near the middle, not assumed there.
    FaceRect box = kDrawnBox;
    box.x += 6;
    box.y -= 8;
    const auto roll = FaceSymmetry::Roll(drawnFace(6), box);
    ASSERT_TRUE(roll);
    EXPECT_NEAR(*roll, 6, 1.0);
}

TEST(FaceSymmetry, AFaceOnABigPhotoReadsAsOnASmallOne)
{
    // Twelve times larger (a face some 1300 pixels wide): read on a reduced
    // copy of the same size as for the small one.
    const FaceRect box{kDrawnBox.x * 12, kDrawnBox.y * 12, kDrawnBox.width * 12, kDrawnBox.height * 12};
    const auto roll = FaceSymmetry::Roll(drawnFace(-7, 150, 140, 12), box);
    ASSERT_TRUE(roll);
    EXPECT_NEAR(*roll, -7, 1.0);
}

TEST(FaceSymmetry, BeyondItsReachOrWithoutAFaceItSaysNothing)
{
    // Turned further than it looks: the best match is at the end of the
    // range, which must not be taken for the roll.
    EXPECT_FALSE(FaceSymmetry::Roll(drawnFace(25), kDrawnBox));
    Picture24 plain(300, 280);
    plain.fill(128, 128, 128);
    EXPECT_FALSE(FaceSymmetry::Roll(plain, kDrawnBox));
    EXPECT_FALSE(FaceSymmetry::Roll(Picture24(), kDrawnBox));
    EXPECT_FALSE(FaceSymmetry::Roll(drawnFace(0), FaceRect{}));
    // A box reaching over the picture's edges reads the edge pixels, never
    // outside the picture.
    const auto atEdge = FaceSymmetry::Roll(drawnFace(3, 40, 40), FaceRect{-30, -30, 140, 140});
    if (atEdge) {
        EXPECT_NEAR(*atEdge, 3, 2.0);
    }
}
