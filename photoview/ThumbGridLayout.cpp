/*
 * Pure geometry for a thumbnail grid in content pixels, with no state kept between calls. Columns
 * picks a column count and Cells turns item indices into cell origins. ContentSize,
 * ImageAtPosition, OutsideClient, WhollyVisible and ScrollTo read those cells back together with
 * the caller's scroll offsets. Key maps a navigation key to a new selection and a scroll kind,
 * which ScrollTo turns into offsets for the chosen cell. Those offsets are not clamped here;
 * MaxOffset gives their upper limit.
 */
#include "ThumbGridLayout.h"

#include <algorithm>

int ThumbGridLayout::Columns(const GridMetrics &m, int clientWidth, int itemCount)
{
    // A positive gridWidth is a fixed column count. A value of 0 puts every item in one row, with
    // at least one column even without items. Any negative value fits as many columns as the
    // client width holds.
    if (m.gridWidth > 0)
        return m.gridWidth;
    if (m.gridWidth == 0)
        return std::max(1, itemCount);
    // There is one leading border, and then each column costs a border plus a thumb. For example,
    // client 320, border 4 and thumb 100 give (320 - 4) / 104 = 3 columns. A step of 0 or less
    // would divide by zero, so it falls back to one column.
    const int step = m.horizBorder + m.thumbWidth;
    return step > 0 ? std::max(1, (clientWidth - m.horizBorder) / step) : 1;
}

std::vector<GridCell> ThumbGridLayout::Cells(const GridMetrics &m, int count, int columns)
{
    std::vector<GridCell> cells;
    if (count <= 0)
        return cells;
    // Clamped so that a column count of zero or less cannot divide by zero below.
    columns = std::max(1, columns);
    cells.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        GridCell c;
        // Row-major order. With 3 columns, 100-pixel thumbs and 4-pixel borders, item 7 sits in
        // row 2, column 1, at x = 4 + 1 * 104 = 108 and y = 4 + 2 * 104 = 212.
        c.row = j / columns;
        c.column = j % columns;
        c.x = m.horizBorder + c.column * (m.thumbWidth + m.horizBorder);
        c.y = m.vertBorder + c.row * (m.thumbHeight + m.vertBorder);
        cells.push_back(c);
    }
    return cells;
}

void ThumbGridLayout::ContentSize(const GridMetrics &m, const std::vector<GridCell> &cells, int &width,
                                  int &height)
{
    width = height = 0;
    if (cells.empty())
        return;
    int maxX = 0, maxY = 0;
    for (const GridCell &c : cells) {
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    // The furthest cell origin on each axis plus one thumb and one trailing border. For the cells
    // above, the height is 212 + 100 + 4 = 316.
    width = maxX + m.thumbWidth + m.horizBorder;
    height = maxY + m.thumbHeight + m.vertBorder;
}

int ThumbGridLayout::ImageAtPosition(const GridMetrics &m, const std::vector<GridCell> &cells, int x, int y,
                                     int offsetX, int offsetY)
{
    // Cells are tested in order and the first hit wins. The column range stops one pixel short of
    // the thumb width, while the row range reaches thumbHeight itself.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int left = cells[i].x - offsetX;
        const int top = cells[i].y - offsetY;
        if (x >= left && x <= left + m.thumbWidth - 1 && y >= top && y <= top + m.thumbHeight)
            return static_cast<int>(i);
    }
    return -1;
}

GridDrawRect ThumbGridLayout::DrawRect(const GridMetrics &m, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    // The vertical room left after the gaps. The picture takes the tighter of the two scales. A
    // 400x200 picture in a 100x100 cell without gaps takes min(100/200, 100/400) = 0.25, giving
    // 100x50 at left 0, top 25.
    const int available = m.thumbHeight - m.upperGap - m.bottomGap;
    const double scale = std::min(static_cast<double>(available) / pictureHeight,
                                  static_cast<double>(m.thumbWidth) / pictureWidth);
    GridDrawRect r;
    // The casts truncate. max(0, ...) turns a negative size, from gaps larger than the thumb, into
    // 0.
    r.width = std::max(0, static_cast<int>(pictureWidth * scale));
    r.height = std::max(0, static_cast<int>(pictureHeight * scale));
    r.left = (m.thumbWidth - r.width) / 2;
    r.top = m.upperGap + (available - r.height) / 2;
    return r;
}

bool ThumbGridLayout::OutsideClient(const GridMetrics &m, const GridCell &cell, int offsetX, int offsetY,
                                    int clientWidth, int clientHeight)
{
    const int left = cell.x - offsetX, top = cell.y - offsetY;
    // Edges are half-open: a cell whose right edge lands exactly on 0 already counts as outside.
    return left + m.thumbWidth <= 0 || top + m.thumbHeight <= 0 || left >= clientWidth || top >= clientHeight;
}

bool ThumbGridLayout::WhollyVisible(const GridMetrics &m, const GridCell &cell, int offsetX, int offsetY,
                                    int clientWidth, int clientHeight)
{
    const int left = cell.x - offsetX, top = cell.y - offsetY;
    return left >= 0 && top >= 0 && left + m.thumbWidth <= clientWidth && top + m.thumbHeight <= clientHeight;
}

int ThumbGridLayout::PageItems(const GridMetrics &m, int columns, int clientHeight)
{
    const int step = m.vertBorder + m.thumbHeight;
    // Only whole rows count. A 300-pixel client with 4-pixel borders and 100-pixel thumbs holds
    // (300 - 4) / 104 = 2 rows, so 3 columns give 6 items.
    return step > 0 ? columns * std::max(0, (clientHeight - m.vertBorder) / step) : 0;
}

GridKeyResult ThumbGridLayout::Key(GridKey key, int selected, int count, int columns, int pageItems)
{
    GridKeyResult result;
    result.selected = selected;
    if (count <= 0)
        return result;
    // Without a selection, only Home and End can start one. Other keys leave it at -1 and raise
    // nothing.
    if (selected < 0 && key != GridKey::Home && key != GridKey::End)
        return result;
    int target = selected;
    GridKeyScroll scroll = GridKeyScroll::ToTopLeft;
    switch (key) {
    case GridKey::Left:
        // Left, Right, PageUp and PageDown may step outside the items. The range check below then
        // drops both the move and the scroll. Up and Down clamp to the first and last item
        // instead.
        target = selected - 1;
        break;
    case GridKey::Right:
        target = selected + 1;
        scroll = GridKeyScroll::ToBottomRight;
        break;
    case GridKey::Up:
        target = std::max(selected - columns, 0);
        break;
    case GridKey::Down:
        target = std::min(selected + columns, count - 1);
        scroll = GridKeyScroll::ToBottomRight;
        break;
    case GridKey::PageUp:
        target = selected - pageItems;
        break;
    case GridKey::PageDown:
        target = selected + pageItems;
        scroll = GridKeyScroll::ToBottomRight;
        break;
    case GridKey::Home:
        target = 0;
        scroll = GridKeyScroll::ToOrigin;
        break;
    case GridKey::End:
        target = count - 1;
        scroll = GridKeyScroll::ToBottomRight;
        break;
    }
    // An out-of-range target keeps the old selection and the default None scroll. The select event
    // is still raised for it.
    if (target >= 0 && target < count) {
        result.selected = target;
        result.scroll = scroll;
    }
    // The event follows also when the selection stayed where it was.
    result.raise = result.selected >= 0;
    return result;
}

void ThumbGridLayout::ScrollTo(const GridMetrics &m, const GridCell &cell, GridKeyScroll how, int clientWidth,
                               int clientHeight, int &offsetX, int &offsetY)
{
    switch (how) {
    case GridKeyScroll::None:
        break;
    case GridKeyScroll::ToOrigin:
        offsetX = offsetY = 0;
        break;
    case GridKeyScroll::ToTopLeft:
        // ToTopLeft leaves one border between the cell and the client's top-left corner.
        // ToBottomRight leaves one border after the cell's far edges, which gives negative offsets
        // for cells near the start.
        offsetX = cell.x - m.horizBorder;
        offsetY = cell.y - m.vertBorder;
        break;
    case GridKeyScroll::ToBottomRight:
        offsetX = cell.x + m.thumbWidth + m.horizBorder - clientWidth;
        offsetY = cell.y + m.thumbHeight + m.vertBorder - clientHeight;
        break;
    }
}
