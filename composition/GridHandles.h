#pragma once

#include <vector>

/**
 * Where the "Moldar" grid's handles are drawn. A point the window shows
 * keeps its place; a point beyond the window's edge (a hair larger than
 * the view, or scrolled past) is drawn at the nearest place inside it,
 * `margin` pixels in, so every point can still be taken and dragged back
 * into sight.
 *
 * Plain numbers only, in the pixels of the area showing the photo.
 */
class GridHandles
{
public:
    struct Point
    {
        double x = 0;
        double y = 0;
        bool operator==(const Point &) const = default;
    };

    static std::vector<Point> InView(const std::vector<Point> &points, int width, int height, int margin);
};
