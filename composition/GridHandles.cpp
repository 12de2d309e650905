/*
 * Clamps each handle point into the area, inset by the margin, keeping the points' count and
 * order.
 */
#include "GridHandles.h"

#include <algorithm>

std::vector<GridHandles::Point> GridHandles::InView(const std::vector<Point> &points, int width, int height,
                                                    int margin)
{
    // An area narrower than two margins keeps its handles in its middle.
    const double x0 = std::min<double>(margin, width / 2.0), x1 = std::max<double>(width - margin, x0);
    // With height 10 and margin 8, y0 is 5 and y1 is max(2, 5), so every handle gets y 5.
    const double y0 = std::min<double>(margin, height / 2.0), y1 = std::max<double>(height - margin, y0);
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point &p : points)
        out.push_back({std::clamp(p.x, x0, x1), std::clamp(p.y, y0, y1)});
    return out;
}
