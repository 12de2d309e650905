// The view-sized recomputation while a slider is dragged: the per-pixel
// effects must show exactly what the whole recomputation shows in the view,
// at any zoom and scroll position, and a new layout or a new capture must
// never show pixels of the old one.
#include "DragPreview.h"

#include "ColourPanelState.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

namespace {

ViewLayout layoutFor(int w, int h, int clientW, int clientH, int zoom, int viewX = 0, int viewY = 0)
{
    ViewLayout l;
    l.setBitmapSize(w, h);
    l.setClientSize(clientW, clientH);
    l.setOuterSize(clientW, clientH);
    l.setZoom(zoom);
    l.setView(l.clampViewX(viewX), l.clampViewY(viewY));
    return l;
}

// What the view would show of the whole recomputation.
Picture24 shownOfWhole(const TRasterBMP &saved, const ViewLayout &layout, const ColourRecompute::Settings &s)
{
    TRasterBMP work;
    ColourRecompute::Apply(saved, work, s);
    Picture24 shown;
    layout.renderDrawn(work.Picture(), shown);
    return shown;
}

ColourRecompute::Settings perPixelEffects()
{
    ColourRecompute::Settings s;
    s.red = 40;
    s.green = -25;
    s.blue = 90;
    s.lightness = 30;
    s.contrast = 60;
    s.saturation = 350;
    return s;
}

} // namespace

TEST(DragPreview, PerPixelEffectsShowWhatTheWholeRecomputationShows)
{
    const TRasterBMP saved = randomPicture(301, 203, 11);
    const struct
    {
        int zoom, viewX, viewY;
    } views[] = {{100, 0, 0}, {100, 57, 31}, {37, 0, 0}, {250, 120, 77}, {13, 0, 0}};
    for (const auto &v : views) {
        SCOPED_TRACE(v.zoom);
        const ViewLayout layout = layoutFor(301, 203, 120, 90, v.zoom, v.viewX, v.viewY);
        DragPreview preview;
        Picture24 out;
        preview.Compute(saved, layout, perPixelEffects(), out);
        const Picture24 expected = shownOfWhole(saved, layout, perPixelEffects());
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(out, expected);
    }
}

TEST(DragPreview, FollowsEveryStepAndEveryNewLayout)
{
    const TRasterBMP saved = randomPicture(400, 300, 5);
    DragPreview preview;
    Picture24 out;
    ColourRecompute::Settings s = perPixelEffects();
    ViewLayout layout = layoutFor(400, 300, 150, 100, 100, 10, 20);
    for (int red = -60; red <= 60; red += 40) {
        s.red = red;
        preview.Compute(saved, layout, s, out);
        EXPECT_EQ(out, shownOfWhole(saved, layout, s)) << red;
    }
    // Scrolled and then zoomed: the kept view-sized copy must not be reused.
    layout = layoutFor(400, 300, 150, 100, 100, 200, 150);
    preview.Compute(saved, layout, s, out);
    EXPECT_EQ(out, shownOfWhole(saved, layout, s));
    layout = layoutFor(400, 300, 150, 100, 30);
    preview.Compute(saved, layout, s, out);
    EXPECT_EQ(out.width(), 120);
    EXPECT_EQ(out, shownOfWhole(saved, layout, s));
}

TEST(DragPreview, SharpeningStaysInsideTheViewAndLeavesTheSavedCopy)
{
    const TRasterBMP saved = randomPicture(200, 160, 3);
    const TRasterBMP before = saved;
    ColourRecompute::Settings s;
    s.sharpen = 2;
    const ViewLayout layout = layoutFor(200, 160, 90, 70, 100, 40, 30);
    DragPreview preview;
    Picture24 out;
    preview.Compute(saved, layout, s, out);
    // Sharpening the view-sized copy alone at the same distance at 100 %.
    Picture24 part;
    layout.renderDrawn(saved.Picture(), part);
    TRasterBMP partBmp;
    partBmp.AdoptPicture(std::move(part));
    TRasterBMP expected;
    ColourRecompute::Apply(partBmp, expected, s);
    EXPECT_EQ(out, expected.Picture());
    EXPECT_EQ(saved.Picture(), before.Picture());
}

TEST(DragPreview, WorthwhileOnlyWhenTheViewShowsFewerPixelsThanThePicture)
{
    EXPECT_TRUE(DragPreview::Worthwhile(layoutFor(6000, 4000, 1904, 1064, 100)));
    EXPECT_TRUE(DragPreview::Worthwhile(layoutFor(6000, 4000, 1904, 1064, 26)));
    // The whole picture at its size or enlarged: the copy would be as big.
    EXPECT_FALSE(DragPreview::Worthwhile(layoutFor(400, 300, 800, 600, 100)));
    EXPECT_FALSE(DragPreview::Worthwhile(layoutFor(400, 300, 800, 600, 200)));
    EXPECT_FALSE(DragPreview::Worthwhile(layoutFor(0, 0, 800, 600, 100)));
    EXPECT_FALSE(DragPreview::Worthwhile(layoutFor(400, 300, 0, 0, 100)));
}

TEST(DragPreview, SharpeningDistanceFollowsTheZoom)
{
    EXPECT_EQ(DragPreview::ScaledDistance(0, 300), 0);
    EXPECT_EQ(DragPreview::ScaledDistance(1, 100), 1);
    EXPECT_EQ(DragPreview::ScaledDistance(1, 10), 1);
    EXPECT_EQ(DragPreview::ScaledDistance(10, 26), 3);
    EXPECT_EQ(DragPreview::ScaledDistance(3, 200), 6);
    EXPECT_EQ(DragPreview::ScaledDistance(-4, 100), 4);
}

TEST(DragPreview, PanelStateKeepsItsWorkingPictureAndForgetsOldCaptures)
{
    const TRasterBMP first = randomPicture(300, 200, 21);
    const TRasterBMP second = randomPicture(300, 200, 22);
    ColourPanelState state;
    state.Capture(first.Picture(), ColourTargetStamp{});
    state.SetPosition(ColourPanelState::Lightness, 40);
    const ViewLayout layout = layoutFor(300, 200, 100, 80, 100, 30, 30);
    Picture24 out;
    state.RecomputeView(layout, out);
    EXPECT_EQ(state.Hint(ColourPanelState::Lightness), "40");
    EXPECT_EQ(state.Work().Picture(), first.Picture());
    ColourRecompute::Settings s;
    s.lightness = 40;
    EXPECT_EQ(out, shownOfWhole(first, layout, s));
    // Same size, same layout, other pixels: the view-sized copy is taken again.
    state.Capture(second.Picture(), ColourTargetStamp{});
    state.RecomputeView(layout, out);
    EXPECT_EQ(out, shownOfWhole(second, layout, s));
    state.Forget();
    state.RecomputeView(layout, out);
    EXPECT_TRUE(out.isNull());
}
