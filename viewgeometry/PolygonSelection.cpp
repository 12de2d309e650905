/*
 * Keeps the lasso's point list and its inclusive bounding box in step as points are added, dropped
 * or cleared, and supplies the stateless geometry used by mouse handling and outline drawing.
 * addPoint widens the box one point at a time, while closeByDoubleClick drops the last point and
 * rebuilds the box through recomputeBounds. constrain snaps a new point against the previous one,
 * edgePixels walks one edge with Bresenham, and outlinePixels joins the edges while a six-step
 * counter colours their pixels.
 */
#include "PolygonSelection.h"

#include <algorithm>
#include <cstdlib>

void PolygonSelection::addPoint(ViewPoint p)
{
    // Capacity grows in whole blocks of kGrowBlock, so an empty list first reserves room for at
    // least 64 points and reallocates again only when a block is full.
    if (m_points.size() == m_points.capacity())
        m_points.reserve(m_points.capacity() + kGrowBlock);
    m_points.push_back(p);
    // The first point seeds the box, because widening the default all-zero box would wrongly pull
    // it towards the origin.
    if (m_points.size() == 1) {
        m_bounds = {p.x, p.y, p.x, p.y};
    } else {
        m_bounds.left = std::min(m_bounds.left, p.x);
        m_bounds.top = std::min(m_bounds.top, p.y);
        m_bounds.right = std::max(m_bounds.right, p.x);
        m_bounds.bottom = std::max(m_bounds.bottom, p.y);
    }
}

void PolygonSelection::clear()
{
    m_points.clear();
    m_bounds = {};
    m_inProgress = false;
}

bool PolygonSelection::closeByDoubleClick()
{
    if (!m_inProgress)
        return false;
    // pop_back on an empty vector is undefined, so closing an empty polygon only clears the
    // in-progress flag and still reports true.
    if (!m_points.empty()) {
        m_points.pop_back();
        // The dropped point may have widened the box.
        recomputeBounds();
    }
    m_inProgress = false;
    return true;
}

void PolygonSelection::recomputeBounds()
{
    if (m_points.empty()) {
        m_bounds = {};
        return;
    }
    const ViewPoint first = m_points.front();
    m_bounds = {first.x, first.y, first.x, first.y};
    for (const ViewPoint &p : m_points) {
        m_bounds.left = std::min(m_bounds.left, p.x);
        m_bounds.top = std::min(m_bounds.top, p.y);
        m_bounds.right = std::max(m_bounds.right, p.x);
        m_bounds.bottom = std::max(m_bounds.bottom, p.y);
    }
}

ViewPoint PolygonSelection::constrain(ViewPoint a, ViewPoint p)
{
    const int dx = std::abs(a.x - p.x);
    const int dy = std::abs(a.y - p.y);
    // For a = (0,0) and p = (10,25), dx = 10, dy = 25 and e = 15. The legs differ by less than 30,
    // and p is right, below and taller, so x grows to 25 and the result is (25,25). With p =
    // (10,45), dy exceeds dx + 30 and the point snaps to (0,45).
    const int e = std::abs(dx - dy);
    if (dy > dx + 30)
        return {a.x, p.y};
    if (dy < dx - 30)
        return {p.x, a.y};

    ViewPoint r = p;
    const bool taller = dy > dx;
    if (p.x > a.x && p.y > a.y) { // right and below
        if (taller)
            r.x = p.x + e;
        else
            r.y = p.y + e;
    } else if (p.x < a.x && p.y < a.y) { // left and above: the longer leg shrinks
        if (taller)
            r.y = p.y + e;
        else
            r.x = p.x + e;
    } else if (p.x < a.x && p.y >= a.y) { // left, not above
        if (taller)
            r.x = p.x - e;
        else
            r.y = p.y + e;
    } else if (p.x >= a.x && p.y < a.y) { // not left, above
        if (taller)
            r.x = p.x + e;
        else
            r.y = p.y - e;
    }
    return r;
}

std::vector<ViewPoint> PolygonSelection::edgePixels(ViewPoint from, ViewPoint to)
{
    std::vector<ViewPoint> pixels;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    // There is one pixel per step along the longer axis. From (0,0) to (3,1) this yields (0,0),
    // (1,0) and (2,1), leaving (3,1) to the next edge. Equal endpoints give no pixels.
    const int steps = std::max(dx, dy);
    if (steps == 0)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(steps));
    const int sx = to.x > from.x ? 1 : -1;
    const int sy = to.y > from.y ? 1 : -1;
    // Integer Bresenham walk along the longer axis.
    int x = from.x, y = from.y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            pixels.push_back({x, y});
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            pixels.push_back({x, y});
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
    return pixels;
}

std::vector<OutlinePixel> PolygonSelection::outlinePixels(const std::vector<ViewPoint> &points, bool closed,
                                                          int phase)
{
    std::vector<OutlinePixel> out;
    if (points.size() < 2)
        return out;
    // Any phase, negative ones included, is brought into 0..5. For example, a phase of -1 becomes
    // 5, so the first pixel is white.
    int counter = ((phase % kPhaseCount) + kPhaseCount) % kPhaseCount;
    auto walk = [&](ViewPoint from, ViewPoint to) {
        for (const ViewPoint &p : edgePixels(from, to)) {
            out.push_back({p.x, p.y, counter >= 3});
            counter = (counter + 1) % kPhaseCount;
        }
    };
    for (std::size_t i = 1; i < points.size(); ++i)
        walk(points[i - 1], points[i]);
    if (closed)
        walk(points.back(), points.front());
    return out;
}
