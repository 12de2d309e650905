#include "TiltFit.h"

#include <cmath>
#include <numbers>

double TiltFit::HairAngle(double roll, bool rollKnown)
{
    if (!rollKnown || !std::isfinite(roll) || std::abs(roll) < kLeastTurn || std::abs(roll) > kMostTurn)
        return 0;
    return roll;
}

double TiltFit::HairAngle(double roll, bool rollKnown, bool bySymmetry)
{
    if (bySymmetry && !(std::abs(roll) >= kLeastSymmetryTurn))
        return 0;
    return HairAngle(roll, rollKnown);
}

PhotoRect TiltFit::KeepingPoint(const PhotoRect &placed, double x, double y, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double cx = placed.left + placed.width / 2, cy = placed.top + placed.height / 2;
    const double dx = x - cx, dy = y - cy;
    // Turning carries the point to centre + R d; the rectangle moves by
    // the difference, d - R d, to bring it back.
    PhotoRect out = placed;
    out.left += dx - (c * dx - s * dy);
    out.top += dy - (s * dx + c * dy);
    return out;
}
