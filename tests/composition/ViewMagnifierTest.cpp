/*
 * Tests that ViewMagnifier zooms and scrolls within a window's RenderView: it starts at the
 * window's own view, keeps the photo point under the cursor while stepping in, clamps scrolling to
 * the magnified content, stops at both ends of its steps, and refuses a view with no photo.
 */
#include "ViewMagnifier.h"

#include <gtest/gtest.h>

namespace {

// A window showing the photo from (120, 80) at half size in 400 x 300.
RenderView windowView()
{
    // Shows photo pixels 120 to 920 across and 80 to 680 down, since 400 / 0.5 = 800 and 300 / 0.5
    // = 600.
    RenderView v;
    v.left = 120;
    v.top = 80;
    v.scale = 0.5;
    v.width = 400;
    v.height = 300;
    // Set so the test below can see that Visible does not carry it over.
    v.nearest = true;
    return v;
}

TEST(ViewMagnifier, StartsAtTheWindowsOwnViewDrawnAsAnExportIs)
{
    const ViewMagnifier m;
    EXPECT_FALSE(m.IsMagnified());
    const RenderView v = m.Visible(windowView(), 400, 300);
    EXPECT_DOUBLE_EQ(v.left, 120);
    EXPECT_DOUBLE_EQ(v.top, 80);
    EXPECT_DOUBLE_EQ(v.scale, 0.5);
    EXPECT_FALSE(v.nearest);
}

TEST(ViewMagnifier, APointUnderTheCursorStaysUnderItWhileSteppingIn)
{
    ViewMagnifier m;
    const RenderView base = windowView();
    double before[2], after[2];
    m.PhotoPointAt(base, 100, 90, before[0], before[1]);
    ASSERT_TRUE(m.ZoomIn(base, 400, 300, 100, 90));
    EXPECT_DOUBLE_EQ(m.Factor(), ViewMagnifier::kFactors[1]);
    m.PhotoPointAt(base, 100, 90, after[0], after[1]);
    // Scroll positions are whole pixels: within one magnified pixel.
    EXPECT_NEAR(after[0], before[0], 1 / (base.scale * m.Factor()));
    EXPECT_NEAR(after[1], before[1], 1 / (base.scale * m.Factor()));
    EXPECT_DOUBLE_EQ(m.Visible(base, 400, 300).scale, base.scale * m.Factor());
}

TEST(ViewMagnifier, ScrollingStaysInsideTheMagnifiedWindow)
{
    ViewMagnifier m;
    const RenderView base = windowView();
    ASSERT_TRUE(m.ZoomIn(base, 400, 300, 0, 0));
    ASSERT_TRUE(m.ZoomIn(base, 400, 300, 0, 0)); // x2
    EXPECT_EQ(m.ContentWidth(base), 800);
    EXPECT_EQ(m.ContentHeight(base), 600);
    m.ScrollTo(base, 400, 300, 10000, -50);
    // Scroll is clamped to content minus viewport, 800 − 400 = 400, and a negative request stops
    // at 0.
    EXPECT_DOUBLE_EQ(m.ScrollX(), 400);
    EXPECT_DOUBLE_EQ(m.ScrollY(), 0);
    // Scrolled to the end, the viewport's far corner is the window view's.
    m.ScrollTo(base, 400, 300, 10000, 10000);
    EXPECT_DOUBLE_EQ(m.ScrollY(), 300);
    double x = 0, y = 0;
    m.PhotoPointAt(base, 400, 300, x, y);
    // 120 + 400 / 0.5 = 920 and 80 + 300 / 0.5 = 680, the far corner of the window's view.
    EXPECT_DOUBLE_EQ(x, base.left + base.width / base.scale);
    EXPECT_DOUBLE_EQ(y, base.top + base.height / base.scale);
    // A corner zoomed about stays at the corner.
    m.Reset();
    ASSERT_TRUE(m.ZoomIn(base, 400, 300, 400, 300));
    m.PhotoPointAt(base, 400, 300, x, y);
    EXPECT_NEAR(x, base.left + base.width / base.scale, 2);
}

TEST(ViewMagnifier, StepsEndAtBothEndsAndComeBackToTheWindowsView)
{
    ViewMagnifier m;
    const RenderView base = windowView();
    // At factor 1 there is nothing to step out of.
    EXPECT_FALSE(m.ZoomOut(base, 400, 300, 10, 10));
    int in = 0;
    while (m.ZoomIn(base, 400, 300, 37, 211))
        ++in;
    // The unmagnified start is the first of kSteps, so only kSteps − 1 steps in succeed.
    EXPECT_EQ(in, ViewMagnifier::kSteps - 1);
    EXPECT_DOUBLE_EQ(m.Factor(), 8);
    int out = 0;
    while (m.ZoomOut(base, 400, 300, 390, 5))
        ++out;
    EXPECT_EQ(out, in);
    EXPECT_FALSE(m.IsMagnified());
    const RenderView v = m.Visible(base, 400, 300);
    EXPECT_DOUBLE_EQ(v.left, base.left);
    EXPECT_DOUBLE_EQ(v.top, base.top);
    EXPECT_DOUBLE_EQ(v.scale, base.scale);
}

TEST(ViewMagnifier, AWindowWithoutAPhotoIsNotMagnified)
{
    ViewMagnifier m;
    RenderView none;
    none.scale = 0;
    // A zero scale is refused rather than magnified.
    EXPECT_FALSE(m.ZoomIn(none, 400, 300, 0, 0));
    EXPECT_FALSE(m.IsMagnified());
}

} // namespace
