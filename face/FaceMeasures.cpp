/*
 * Computes a stylist's measures from landmarks. Every point is first taken into the upright frame,
 * so each span between paired points is read on a level face. The length runs from the estimated
 * hairline, and the jaw angle is the mean of both jaw corners.
 */
#include "FaceMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double distance(const FacePoint &a, const FacePoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The angle at `corner` between the lines to `a` and to `b`, in degrees.
double angleAt(const FacePoint &corner, const FacePoint &a, const FacePoint &b)
{
    const double ax = a.x - corner.x, ay = a.y - corner.y, bx = b.x - corner.x, by = b.y - corner.y;
    const double na = std::hypot(ax, ay), nb = std::hypot(bx, by);
    if (na <= 0 || nb <= 0)
        return 0;
    const double c = std::clamp((ax * bx + ay * by) / (na * nb), -1.0, 1.0);
    return std::acos(c) * 180 / std::numbers::pi;
}

} // namespace

FaceMeasures FaceMeasures::Of(const FaceLandmarks &f)
{
    FaceMeasures m;
    auto up = [&](int i) { return f.Upright(f[i]); };
    m.width = distance(up(0), up(16));
    m.forehead = distance(up(17), up(26));
    m.cheekbones = distance(up(1), up(15));
    m.jaw = distance(up(4), up(12));
    // Both values are upright heights, because Hairline is measured in the same frame as up().
    m.length = up(FaceLandmarks::kChin).y - f.Hairline();
    // Each corner's angle lies between the jaw point above it and the chin; angleAt gives 0 when a
    // point coincides with the corner.
    m.jawAngle = (angleAt(up(4), up(1), up(8)) + angleAt(up(12), up(15), up(8))) / 2;
    return m;
}
