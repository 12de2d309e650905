/*
 * Maps points between the hair's unit rectangle and frame coordinates. Displacement blends the
 * grid's offsets with Catmull-Rom weights over the 4 x 4 nodes around a point, and Bend adds that
 * displacement. Unbend inverts Bend by Newton iteration. ToFrame bends, scales into the frame and
 * rotates about its centre with the cosine and sine the constructor caches. FromFrame undoes the
 * rotation and then calls Unbend, and Bounds samples the four edges through ToFrame.
 */
#include "HairWarp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Catmull-Rom weights of the four nodes around fraction f of a cell.
void weights(double f, double w[4])
{
    // The four weights always sum to 1. At f = 0 they are {0, 1, 0, 0} and at f = 1 they are {0,
    // 0, 1, 0}, so the curve passes exactly through the nodes.
    const double f2 = f * f, f3 = f2 * f;
    w[0] = 0.5 * (-f3 + 2 * f2 - f);
    w[1] = 0.5 * (3 * f3 - 5 * f2 + 2);
    w[2] = 0.5 * (-3 * f3 + 4 * f2 + f);
    w[3] = 0.5 * (f3 - f2);
}

// First node and fraction along one axis; the grid's end nodes repeat
// beyond its ends.
void cell(double t, int &i, double &f)
{
    constexpr int last = HairGeometry::kGrid - 1;
    // Clamping makes points beyond the rectangle use the end cells. With four nodes per axis, t =
    // 0.5 scales to 1.5, giving i = 1 and f = 0.5.
    t = std::clamp(t, 0.0, 1.0) * last;
    // Capping at last - 1 keeps t = 1 in the final cell with f = 1, rather than in a cell that
    // starts at the end node.
    i = std::min(int(t), last - 1);
    f = t - i;
}

} // namespace

HairWarp::HairWarp(const HairGeometry &geometry) : m_geometry(geometry), m_shaped(geometry.shaped())
{
    const double radians = geometry.angle * std::numbers::pi / 180.0;
    m_cos = std::cos(radians);
    m_sin = std::sin(radians);
    // Whole quarter turns stay exact, so a turned hair's pixels do not drift.
    if (std::abs(m_cos) < 1e-15)
        m_cos = 0;
    if (std::abs(m_sin) < 1e-15)
        m_sin = 0;
}

HairWarp::Point HairWarp::Displacement(Point p) const
{
    if (!m_shaped)
        return {};
    constexpr int n = HairGeometry::kGrid;
    int ix, iy;
    double fx, fy, wx[4], wy[4];
    cell(p.x, ix, fx);
    cell(p.y, iy, fy);
    weights(fx, wx);
    weights(fy, wy);
    Point d;
    for (int b = 0; b < 4; ++b) {
        // Node indices outside the grid clamp to its edge, which repeats the end nodes as cell()
        // describes; offsets are stored row by row.
        const int row = std::clamp(iy - 1 + b, 0, n - 1);
        for (int a = 0; a < 4; ++a) {
            const int col = std::clamp(ix - 1 + a, 0, n - 1);
            const HairGeometry::Offset &o = m_geometry.offsets[std::size_t(row * n + col)];
            const double w = wx[a] * wy[b];
            d.x += w * o.dx;
            d.y += w * o.dy;
        }
    }
    return d;
}

HairWarp::Point HairWarp::Bend(Point p) const
{
    const Point d = Displacement(p);
    return {p.x + d.x, p.y + d.y};
}

HairWarp::Point HairWarp::Unbend(Point q) const
{
    if (!m_shaped)
        return q;
    // Newton's method with a numerical Jacobian; the plain fixed point
    // q - D(p) is the first guess.
    Point d = Displacement(q);
    Point p{q.x - d.x, q.y - d.y};
    // The step h, the 8-iteration cap and the 1e-7 unit tolerance bound the cost of each
    // inversion.
    constexpr double h = 1e-4;
    for (int k = 0; k < 8; ++k) {
        const Point f = Bend(p);
        const double ex = f.x - q.x, ey = f.y - q.y;
        if (std::abs(ex) < 1e-7 && std::abs(ey) < 1e-7)
            break;
        const Point fx = Bend({p.x + h, p.y}), fy = Bend({p.x, p.y + h});
        // a, b, c and e form the Jacobian [[a, b], [c, e]] of Bend at p, estimated by forward
        // differences.
        const double a = (fx.x - f.x) / h, b = (fy.x - f.x) / h;
        const double c = (fx.y - f.y) / h, e = (fy.y - f.y) / h;
        const double det = a * e - b * c;
        // The negated comparison also catches a NaN determinant. In that case this iteration falls
        // back to the fixed-point step q - D(p).
        if (!(std::abs(det) > 1e-9)) { // folded: settle for the fixed point
            d = Displacement(p);
            p = {q.x - d.x, q.y - d.y};
            continue;
        }
        // Solves J * step = error with the 2 x 2 inverse and subtracts the step.
        p.x -= (e * ex - b * ey) / det;
        p.y -= (a * ey - c * ex) / det;
    }
    return p;
}

HairWarp::Point HairWarp::ToFrame(Point unit, const PhotoRect &frame) const
{
    const Point b = Bend(unit);
    const double dx = (b.x - 0.5) * frame.width, dy = (b.y - 0.5) * frame.height;
    const double cx = frame.left + frame.width / 2, cy = frame.top + frame.height / 2;
    // Rotates the centred offset (dx, dy) by the cached angle and then moves it back to the
    // frame's centre.
    return {cx + m_cos * dx - m_sin * dy, cy + m_sin * dx + m_cos * dy};
}

HairWarp::Point HairWarp::FromFrame(Point at, const PhotoRect &frame) const
{
    const double cx = frame.left + frame.width / 2, cy = frame.top + frame.height / 2;
    const double dx = at.x - cx, dy = at.y - cy;
    // Applies the transposed rotation, which undoes ToFrame's turn because the matrix is
    // orthonormal.
    const double rx = m_cos * dx + m_sin * dy, ry = -m_sin * dx + m_cos * dy;
    return Unbend({rx / frame.width + 0.5, ry / frame.height + 0.5});
}

PhotoRect HairWarp::Bounds(const PhotoRect &frame) const
{
    // An empty frame yields a default PhotoRect rather than a box around a point.
    if (frame.isEmpty())
        return {};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](Point u) {
        const Point p = ToFrame(u, frame);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    // A bent edge bulges between its control points: walk it finely.
    const int steps = m_shaped ? 48 : 1;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        take({t, 0});
        take({t, 1});
        take({0, t});
        take({1, t});
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
