/*
 * Pure functions over Bounds for the resize handle. HandleBoundsFor grows a control by FrameLead
 * and FrameTrail and FramedArea undoes exactly that, so the two round-trip. A drag is worked on
 * the framed area and converted back with HandleBoundsFor; hits go through GrabZoneAt and
 * CursorForZone; FollowHandle carries a handle's change over to each framed control.
 */
#include "ResizeGeometry.h"

#include <algorithm>
#include <cstdlib>

// Example: control (10, 20, 100, 50) gives handle (8, 18, 105, 55).
Bounds HandleBoundsFor(const Bounds &control)
{
    return {control.left - FrameLead, control.top - FrameLead, control.width + FrameLead + FrameTrail,
            control.height + FrameLead + FrameTrail};
}

// Example: handle (8, 18, 105, 55) gives back (10, 20, 100, 50).
Bounds FramedArea(const Bounds &handle)
{
    return {handle.left + FrameLead, handle.top + FrameLead, handle.width - FrameLead - FrameTrail,
            handle.height - FrameLead - FrameTrail};
}

// Right and bottom are compared as inner edges, the handle's minus FrameTrail, and the trail is
// added back. Example: handle (8, 18, 105, 55) with control (150, 10, 20, 20) gives left 8, top 8,
// right max(110, 170) = 170, bottom max(70, 30) = 70, so (8, 8, 165, 65).
Bounds WidenHandleBounds(const Bounds &handle, const Bounds &control)
{
    const int left = std::min(handle.left, control.left - FrameLead);
    const int top = std::min(handle.top, control.top - FrameLead);
    const int right = std::max(handle.left + handle.width - FrameTrail, control.right());
    const int bottom = std::max(handle.top + handle.height - FrameTrail, control.bottom());
    return {left, top, right - left + FrameTrail, bottom - top + FrameTrail};
}

bool InsideFrame(const Bounds &control, PixelPoint point)
{
    // Grows by 2 on every side, unlike the handle's uneven margins.
    const Bounds grown{control.left - 2, control.top - 2, control.width + 4, control.height + 4};
    return grown.contains(point.x, point.y);
}

std::array<Bounds, 8> GripSquares(const Bounds &frame)
{
    constexpr int corner = 10;
    constexpr int edge = 5;
    // The minus 2 centres the 5-pixel squares: a frame at left 0 and 100 wide puts the top square
    // on columns 48 to 52.
    const int midX = frame.left + frame.width / 2 - 2;
    const int midY = frame.top + frame.height / 2 - 2;
    return {{
        {frame.left, frame.top, corner, corner},
        {frame.right() - corner, frame.top, corner, corner},
        {frame.left, frame.bottom() - corner, corner, corner},
        {frame.right() - corner, frame.bottom() - corner, corner, corner},
        {midX, frame.top, edge, edge},
        {frame.left, midY, edge, edge},
        {midX, frame.bottom() - edge, edge, edge},
        {frame.right() - edge, midY, edge, edge},
    }};
}

GrabZone GrabZoneAt(int x, int y, int width, int height)
{
    // Later hits win: on a small handle the edge grips overlap the corners,
    // and the edges must stay reachable.
    GrabZone zone = GrabZone::Body;
    // The test is strict: with reach 10 only offsets -9 to 9 hit. On a 12 x 12 handle, (6, 2) hits
    // TopLeft, then TopRight, then Top, and ends as Top.
    const auto near = [](int a, int b, int reach) { return std::abs(a - b) < reach; };
    if (near(x, 0, 10) && near(y, 0, 10))
        zone = GrabZone::TopLeft;
    if (near(x, width, 10) && near(y, height, 10))
        zone = GrabZone::BottomRight;
    if (near(x, width, 10) && near(y, 0, 10))
        zone = GrabZone::TopRight;
    if (near(x, 0, 10) && near(y, height, 10))
        zone = GrabZone::BottomLeft;
    if (near(x, width / 2, 3) && near(y, 0, 5))
        zone = GrabZone::Top;
    if (near(x, width / 2, 3) && near(y, height, 5))
        zone = GrabZone::Bottom;
    if (near(y, height / 2, 3) && near(x, 0, 5))
        zone = GrabZone::Left;
    if (near(y, height / 2, 3) && near(x, width, 5))
        zone = GrabZone::Right;
    return zone;
}

GripCursor CursorForZone(GrabZone zone)
{
    switch (zone) {
    case GrabZone::TopLeft:
    case GrabZone::BottomRight:
        return GripCursor::DiagonalDown;
    case GrabZone::TopRight:
    case GrabZone::BottomLeft:
        return GripCursor::DiagonalUp;
    case GrabZone::Top:
    case GrabZone::Bottom:
        return GripCursor::Vertical;
    case GrabZone::Left:
    case GrabZone::Right:
        return GripCursor::Horizontal;
    case GrabZone::Body:
        break;
    }
    // Body falls through to the default pointer.
    return GripCursor::Default;
}

PixelPoint ClampToArea(PixelPoint point, int width, int height)
{
    // The upper bounds are kept at 0 or more because std::clamp needs high not below low; a
    // negative size clamps to 0.
    return {std::clamp(point.x, 0, std::max(0, width)), std::clamp(point.y, 0, std::max(0, height))};
}

int SnapToGridValue(int value, int grid)
{
    // Grids of 1, 0 or less leave the value as is.
    if (grid <= 1)
        return value;
    // Truncation toward zero snaps negatives upward: -7 on grid 5 gives -5, while 7 gives 5.
    return grid * (value / grid);
}

Bounds DraggedBounds(GrabZone zone, const Bounds &handle, PixelPoint start, PixelPoint pointer, int gridX,
                     int gridY)
{
    // Worked on the framed area rather than on the handle itself: the grid
    // then lines up the controls' edges, and a drag by (dx, dy) moves those
    // edges by exactly (dx, dy).
    const Bounds area = FramedArea(handle);
    // The distance runs from the drag's start, and every edge is recomputed from the given handle
    // rather than added up move by move.
    const int dx = pointer.x - start.x;
    const int dy = pointer.y - start.y;

    bool movesLeft = false, movesTop = false, movesRight = false, movesBottom = false;
    switch (zone) {
    case GrabZone::Body:
        break;
    case GrabZone::TopLeft:
        movesLeft = movesTop = true;
        break;
    case GrabZone::TopRight:
        movesRight = movesTop = true;
        break;
    case GrabZone::BottomLeft:
        movesLeft = movesBottom = true;
        break;
    case GrabZone::BottomRight:
        movesRight = movesBottom = true;
        break;
    case GrabZone::Top:
        movesTop = true;
        break;
    case GrabZone::Left:
        movesLeft = true;
        break;
    case GrabZone::Bottom:
        movesBottom = true;
        break;
    case GrabZone::Right:
        movesRight = true;
        break;
    }

    // Body keeps the size and snaps only the left and top.
    Bounds next = area;
    if (zone == GrabZone::Body) {
        next.left = SnapToGridValue(area.left + dx, gridX);
        next.top = SnapToGridValue(area.top + dy, gridY);
    }
    // The right edge stays put: area left 10, width 100 (right 110), dx 7, grid 8 snaps left to 16
    // and gives width 94.
    if (movesLeft) {
        next.left = SnapToGridValue(area.left + dx, gridX);
        next.width = area.right() - next.left;
    }
    if (movesTop) {
        next.top = SnapToGridValue(area.top + dy, gridY);
        next.height = area.bottom() - next.top;
    }
    // Right and bottom snap the size, not the edge's position: width 100 plus dx 7 on grid 8 gives
    // 104.
    if (movesRight)
        next.width = SnapToGridValue(area.width + dx, gridX);
    if (movesBottom)
        next.height = SnapToGridValue(area.height + dy, gridY);

    // Applied after snapping, so the minimum holds even off the grid. When a left or top edge is
    // pushed past the opposite one, that edge stays and the right or bottom moves out: left 108
    // against right 110 gives width 5 and right 113.
    next.width = std::max(next.width, MinimumFramedSize);
    next.height = std::max(next.height, MinimumFramedSize);
    return HandleBoundsFor(next);
}

Bounds NudgedBounds(const Bounds &handle, int dx, int dy)
{
    // Size is kept; no grid and no minimum apply here.
    return {handle.left + dx, handle.top + dy, handle.width, handle.height};
}

Bounds FollowHandle(const Bounds &control, const Bounds &oldHandle, const Bounds &newHandle)
{
    // Handle differences are added to the control, with a floor of 1: a handle narrowed by 20
    // would take an 8-wide control to -12, and it stays 1 wide.
    return {control.left + newHandle.left - oldHandle.left, control.top + newHandle.top - oldHandle.top,
            std::max(1, control.width + newHandle.width - oldHandle.width),
            std::max(1, control.height + newHandle.height - oldHandle.height)};
}
