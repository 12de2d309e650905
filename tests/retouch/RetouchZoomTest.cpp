// The retouch editor's zoom steps, fit and the scroll that keeps a point in
// place, without a display.
#include "RetouchZoom.h"

#include <gtest/gtest.h>

TEST(RetouchZoom, StepsInAndOutFromAnyZoom)
{
    EXPECT_EQ(RetouchZoom::ZoomIn(100), 125);
    EXPECT_EQ(RetouchZoom::ZoomOut(100), 75);
    // From a zoom between steps (a fit), to the neighbouring steps.
    EXPECT_EQ(RetouchZoom::ZoomIn(41), 50);
    EXPECT_EQ(RetouchZoom::ZoomOut(41), 33);
    // The ends stay.
    EXPECT_EQ(RetouchZoom::ZoomIn(RetouchZoom::kMaximum), RetouchZoom::kMaximum);
    EXPECT_EQ(RetouchZoom::ZoomOut(RetouchZoom::kMinimum), RetouchZoom::kMinimum);
    EXPECT_EQ(RetouchZoom::ZoomOut(2), RetouchZoom::kMinimum);
    EXPECT_EQ(RetouchZoom::ZoomIn(5000), RetouchZoom::kMaximum);
}

TEST(RetouchZoom, FitShowsTheWholePictureAndNoMore)
{
    // 24 megapixels in a 593 x 380 view: the height decides.
    const int fit = RetouchZoom::FitZoom(6000, 4000, 593, 380);
    EXPECT_EQ(fit, 9);
    EXPECT_LE(6000 * fit / 100, 593);
    EXPECT_LE(4000 * fit / 100, 380);
    EXPECT_GT(4000 * (fit + 1) / 100, 380);
    // A small hair is enlarged, up to the largest zoom.
    EXPECT_EQ(RetouchZoom::FitZoom(100, 50, 400, 400), 400);
    EXPECT_EQ(RetouchZoom::FitZoom(10, 10, 4000, 4000), RetouchZoom::kMaximum);
    // A tall sliver still gets a zoom the view can show.
    EXPECT_EQ(RetouchZoom::FitZoom(1, 100000, 500, 400), RetouchZoom::kMinimum);
    // Nothing to fit.
    EXPECT_EQ(RetouchZoom::FitZoom(0, 10, 400, 400), 100);
    EXPECT_EQ(RetouchZoom::FitZoom(10, 10, 0, 400), 100);
}

struct KeepCase
{
    int pictureX, pictureY, viewX, viewY, zoom, scrollX, scrollY;
};

class RetouchZoomKeep : public ::testing::TestWithParam<KeepCase>
{
};

TEST_P(RetouchZoomKeep, ThePointStaysUnderTheSameViewPoint)
{
    const KeepCase c = GetParam();
    const RetouchZoom::Scroll s =
        RetouchZoom::ScrollKeeping(c.pictureX, c.pictureY, c.viewX, c.viewY, c.zoom);
    EXPECT_EQ(s.x, c.scrollX);
    EXPECT_EQ(s.y, c.scrollY);
    // Back from the view: view point + scroll, divided by the zoom.
    EXPECT_NEAR((c.viewX + s.x) * 100.0 / c.zoom, c.pictureX, 100.0 / c.zoom);
    EXPECT_NEAR((c.viewY + s.y) * 100.0 / c.zoom, c.pictureY, 100.0 / c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Zooms, RetouchZoomKeep,
                         ::testing::Values(KeepCase{1000, 800, 300, 200, 100, 700, 600},
                                           KeepCase{1000, 800, 300, 200, 50, 200, 200},
                                           KeepCase{1000, 800, 300, 200, 200, 1700, 1400},
                                           KeepCase{999, 801, 0, 0, 33, 330, 264},
                                           // Near the corner: negative, for the view to clamp.
                                           KeepCase{10, 10, 300, 200, 100, -290, -190}));
