/*
 * Unit tests for the pure layout math behind the thumbnail grid, with no widget involved: column
 * count, cell positions, hit testing, fitted drawing rectangles, visibility, key moves and scroll
 * targets. It also checks JPEG scaled decoding and nearest-pixel resampling of thumbnails. With
 * the browser metrics, each cell is 100 pixels with a 4-pixel border, so cells repeat every 104
 * pixels starting at (4, 4).
 */
#include "ThumbGridLayout.h"

#include "JpegCodec.h"
#include "ThumbnailReader.h"

#include <gtest/gtest.h>

namespace {

GridMetrics browserGrid()
{
    // Only gridWidth differs from the GridMetrics defaults, and -1 asks for as many columns as
    // fit.
    GridMetrics m;
    m.gridWidth = -1;
    return m;
}

TEST(ThumbGridColumns, AsManyAsFitWithGridWidthMinusOne)
{
    const GridMetrics m = browserGrid();
    // Six columns need 4 + 6 * 104 = 628, so 628 gives 6 and 627 gives 5. Even a 50-pixel width
    // gives one column.
    EXPECT_EQ(ThumbGridLayout::Columns(m, 666, 10), 6);
    // Less the width of a vertical scroll bar.
    EXPECT_EQ(ThumbGridLayout::Columns(m, 666 - 17, 10), 6);
    EXPECT_EQ(ThumbGridLayout::Columns(m, 628, 10), 6);
    EXPECT_EQ(ThumbGridLayout::Columns(m, 627, 10), 5);
    EXPECT_EQ(ThumbGridLayout::Columns(m, 50, 10), 1);
}

TEST(ThumbGridColumns, FixedAndSingleRow)
{
    GridMetrics m;
    // A positive gridWidth fixes the column count whatever the width. Zero puts every item in a
    // single row, yet still counts one column when there are no items.
    m.gridWidth = 3;
    EXPECT_EQ(ThumbGridLayout::Columns(m, 1000, 10), 3);
    m.gridWidth = 0;
    EXPECT_EQ(ThumbGridLayout::Columns(m, 100, 10), 10);
    EXPECT_EQ(ThumbGridLayout::Columns(m, 100, 0), 1);
}

TEST(ThumbGridCells, PositionsRowsAndContentSize)
{
    const GridMetrics m = browserGrid();
    // With eight items in six columns, cell 5 ends the first row at x 4 + 5 * 104 and cell 6 opens
    // row 1 at y 108. The fields are x, y, row and column.
    const std::vector<GridCell> cells = ThumbGridLayout::Cells(m, 8, 6);
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], (GridCell{4, 4, 0, 0}));
    EXPECT_EQ(cells[5], (GridCell{4 + 5 * 104, 4, 0, 5}));
    EXPECT_EQ(cells[6], (GridCell{4, 108, 1, 0}));
    int w = 0, h = 0;
    // The content reaches the last cell plus one pitch: 524 + 104 across and 108 + 104 down. The
    // maximum offset is 212 - 150 = 62, and 0 when the client is taller than the content.
    ThumbGridLayout::ContentSize(m, cells, w, h);
    EXPECT_EQ(w, 524 + 104);
    EXPECT_EQ(h, 108 + 104);
    EXPECT_EQ(ThumbGridLayout::MaxOffset(h, 150), 62);
    EXPECT_EQ(ThumbGridLayout::MaxOffset(h, 400), 0);
    ThumbGridLayout::ContentSize(m, {}, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(ThumbGridHit, ImageAtPositionWithOffsets)
{
    const GridMetrics m = browserGrid();
    const std::vector<GridCell> cells = ThumbGridLayout::Cells(m, 8, 6);
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 4, 4, 0, 0), 0);
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 103, 50, 0, 0), 0);
    // Between two cells.
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 104, 50, 0, 0), -1);
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 107, 50, 0, 0), -1);
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 108, 50, 0, 0), 1);
    // The rows run to y + height inclusive.
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 50, 104, 0, 0), 0);
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 50, 105, 0, 0), -1);
    // Scrolled down one row: the second row sits where the first was.
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 50, 50, 0, 104), 6);
    // Past the last item of a partly filled row.
    EXPECT_EQ(ThumbGridLayout::ImageAtPosition(m, cells, 350, 150, 0, 0), -1);
}

TEST(ThumbGridDraw, WidePictureAndSmallPictureFillTheCell)
{
    const GridMetrics m = browserGrid();
    // Pictures are scaled to fit and centred, keeping their aspect. Small pictures are scaled up
    // too, so 50 x 50 fills 100 x 100.
    EXPECT_EQ(ThumbGridLayout::DrawRect(m, 400, 200), (GridDrawRect{0, 25, 100, 50}));
    EXPECT_EQ(ThumbGridLayout::DrawRect(m, 50, 50), (GridDrawRect{0, 0, 100, 100}));
    // A hair picture: 600 x 800 gives 75 x 100.
    EXPECT_EQ(ThumbGridLayout::DrawRect(m, 600, 800), (GridDrawRect{12, 0, 75, 100}));
    // A zero-sized picture gives an empty rectangle.
    EXPECT_EQ(ThumbGridLayout::DrawRect(m, 0, 10), GridDrawRect{});
    GridMetrics gaps = m;
    gaps.upperGap = 10;
    gaps.bottomGap = 10;
    // The two gaps leave 80 pixels of height, so a square picture becomes 80 x 80, centred at x
    // 10.
    EXPECT_EQ(ThumbGridLayout::DrawRect(gaps, 100, 100), (GridDrawRect{10, 10, 80, 80}));
}

TEST(ThumbGridVisibility, OutsideAndWhollyVisible)
{
    const GridMetrics m = browserGrid();
    const GridCell second{4, 108, 1, 0};
    EXPECT_FALSE(ThumbGridLayout::OutsideClient(m, second, 0, 0, 600, 150));
    EXPECT_FALSE(ThumbGridLayout::WhollyVisible(m, second, 0, 0, 600, 150));
    EXPECT_TRUE(ThumbGridLayout::WhollyVisible(m, second, 0, 100, 600, 150));
    // A client 108 high ends exactly where the cell starts, so the cell counts as outside. An
    // offset of 208 puts the cell's bottom at 0, and 207 leaves one row showing.
    EXPECT_TRUE(ThumbGridLayout::OutsideClient(m, second, 0, 0, 600, 108));
    EXPECT_TRUE(ThumbGridLayout::OutsideClient(m, second, 0, 208, 600, 150));
    EXPECT_FALSE(ThumbGridLayout::OutsideClient(m, second, 0, 207, 600, 150));
}

TEST(ThumbGridKeys, TableOfMoves)
{
    // 20 items, 6 columns, 18 per page.
    auto key = [](GridKey k, int s) { return ThumbGridLayout::Key(k, s, 20, 6, 18); };
    EXPECT_EQ(key(GridKey::Left, 5).selected, 4);
    EXPECT_EQ(key(GridKey::Right, 5).selected, 6);
    EXPECT_EQ(key(GridKey::Right, 5).scroll, GridKeyScroll::ToBottomRight);
    // Up and Down clamp to the first and last item: 3 - 6 gives 0, and 15 + 6 gives 19.
    EXPECT_EQ(key(GridKey::Up, 3).selected, 0);
    EXPECT_EQ(key(GridKey::Up, 9).selected, 3);
    EXPECT_EQ(key(GridKey::Down, 15).selected, 19);
    EXPECT_EQ(key(GridKey::PageDown, 1).selected, 19);
    EXPECT_EQ(key(GridKey::PageUp, 19).selected, 1);
    EXPECT_EQ(key(GridKey::Home, 12).selected, 0);
    EXPECT_EQ(key(GridKey::Home, 12).scroll, GridKeyScroll::ToOrigin);
    EXPECT_EQ(key(GridKey::End, 2).selected, 19);
    for (GridKey k : {GridKey::Left, GridKey::Right, GridKey::Down, GridKey::End})
        EXPECT_TRUE(key(k, 5).raise);
}

TEST(ThumbGridKeys, OutOfRangeKeepsTheSelectionButStillReports)
{
    const GridKeyResult left = ThumbGridLayout::Key(GridKey::Left, 0, 20, 6, 18);
    EXPECT_EQ(left.selected, 0);
    EXPECT_TRUE(left.raise);
    EXPECT_EQ(left.scroll, GridKeyScroll::None);
    EXPECT_EQ(ThumbGridLayout::Key(GridKey::Right, 19, 20, 6, 18).selected, 19);
    // Unlike Down, PageDown past the end keeps the selection: 5 + 18 would be 23.
    EXPECT_EQ(ThumbGridLayout::Key(GridKey::PageDown, 5, 20, 6, 18).selected, 5);
}

TEST(ThumbGridKeys, WithoutSelectionOnlyHomeAndEndAct)
{
    for (GridKey k :
         {GridKey::Left, GridKey::Right, GridKey::Up, GridKey::Down, GridKey::PageUp, GridKey::PageDown}) {
        // -1 means no selection. Only Home and End can start one.
        const GridKeyResult r = ThumbGridLayout::Key(k, -1, 20, 6, 18);
        EXPECT_EQ(r.selected, -1);
        EXPECT_FALSE(r.raise);
    }
    EXPECT_EQ(ThumbGridLayout::Key(GridKey::Home, -1, 20, 6, 18).selected, 0);
    EXPECT_EQ(ThumbGridLayout::Key(GridKey::End, -1, 20, 6, 18).selected, 19);
    // End on an empty grid raises nothing.
    EXPECT_FALSE(ThumbGridLayout::Key(GridKey::End, -1, 0, 6, 18).raise);
}

TEST(ThumbGridKeys, PagesAndScrollTargets)
{
    const GridMetrics m = browserGrid();
    // (366 - 4) div 104 = 3 whole rows.
    EXPECT_EQ(ThumbGridLayout::PageItems(m, 6, 366), 18);
    EXPECT_EQ(ThumbGridLayout::PageItems(m, 6, 50), 0);
    const GridCell cell{108, 420, 4, 1};
    int x = 0, y = 0;
    // The top-left target backs off by the border: 108 - 4 and 420 - 4.
    ThumbGridLayout::ScrollTo(m, cell, GridKeyScroll::ToTopLeft, 600, 300, x, y);
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 416);
    // The bottom-right target puts the cell's far edge plus the border at the client's edge.
    ThumbGridLayout::ScrollTo(m, cell, GridKeyScroll::ToBottomRight, 600, 300, x, y);
    EXPECT_EQ(x, 108 + 104 - 600);
    EXPECT_EQ(y, 420 + 104 - 300);
}

TEST(JpegThumbnailScale, SmallestScaleThatCoversTheBox)
{
    // 6000 x 4000 into 200 x 200 needs 200 x 134: one eighth (750 x 500) covers it.
    EXPECT_EQ(JpegCodec::scaleEighths(6000, 4000, 200, 200), 1);
    // 1600 x 1200 needs 200 x 150; 1/8 gives exactly that.
    EXPECT_EQ(JpegCodec::scaleEighths(1600, 1200, 200, 200), 1);
    // 1500 x 1000: 1/8 gives 188 x 125, short of 200 x 134.
    EXPECT_EQ(JpegCodec::scaleEighths(1500, 1000, 200, 200), 2);
    // Already inside the box: no reduction.
    EXPECT_EQ(JpegCodec::scaleEighths(150, 100, 200, 200), 8);
    // A zero-sized source also gets no reduction.
    EXPECT_EQ(JpegCodec::scaleEighths(0, 100, 200, 200), 8);
}

TEST(JpegThumbnailScale, ScaledDecodeCoversTheBoxAndKeepsTheColours)
{
    Picture24 photo(1600, 1200);
    photo.fill(200, 60, 30);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(JpegCodec::encode(photo, 90, bytes).ok);
    Picture24 small;
    // The 1/8 scale gives exactly 200 x 150, and the colours are allowed 4 levels of JPEG loss.
    ASSERT_TRUE(JpegCodec::decodeScaled(bytes.data(), bytes.size(), 200, 200, small).ok);
    EXPECT_EQ(small.width(), 200);
    EXPECT_EQ(small.height(), 150);
    const std::uint32_t p = small.pixel(100, 75);
    EXPECT_NEAR(int(p >> 16), 200, 4);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 60, 4);
    Picture24 untouched(3, 3);
    // Only the first 100 bytes are kept, so decoding fails and the output keeps its earlier 3 x 3
    // size.
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 100);
    EXPECT_FALSE(JpegCodec::decodeScaled(truncated.data(), truncated.size(), 200, 200, untouched).ok);
    EXPECT_EQ(untouched.width(), 3);
}

TEST(ThumbnailResample, EachPixelTakesTheNearestSourcePixel)
{
    Picture24 in(4, 2);
    for (int x = 0; x < 4; ++x) {
        in.setPixel(x, 0, 0x000010u * (x + 1));
        in.setPixel(x, 1, 0x100000u * (x + 1));
    }
    // Halving four columns takes source columns 0 and 2, and one row out of two takes row 0.
    const Picture24 out = ThumbnailReader::Resample(in, 2, 1);
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 1);
    EXPECT_EQ(out.pixel(0, 0), in.pixel(0, 0));
    EXPECT_EQ(out.pixel(1, 0), in.pixel(2, 0));
    // A zero target size or an empty source gives an empty picture.
    EXPECT_TRUE(ThumbnailReader::Resample(in, 0, 5).isNull());
    EXPECT_TRUE(ThumbnailReader::Resample(Picture24(), 5, 5).isNull());
}

} // namespace
