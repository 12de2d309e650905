#pragma once

#include <array>
#include <cmath>

/**
 * How a hair is turned and bent over its placement rectangle. The hair is
 * first bent by a grid of control points, then turned about the
 * rectangle's centre. Both are kept relative to the rectangle, so resizing
 * or moving the hair keeps its shape.
 */
struct HairGeometry
{
    /** Control points per side of the grid. */
    static constexpr int kGrid = 4;
    static constexpr int kPoints = kGrid * kGrid;
    /** A turn beyond this is no longer a tilted head. */
    static constexpr double kMaxAngle = 180;
    /** How far a control point may leave its place, in fractions of the
     *  rectangle's side; further than this the grid folds over itself. */
    static constexpr double kMaxOffset = 0.3;

    struct Offset
    {
        double dx = 0; ///< fraction of the rectangle's width
        double dy = 0; ///< fraction of the rectangle's height
        bool operator==(const Offset &) const = default;
    };

    /** Degrees, clockwise on the screen. */
    double angle = 0;
    /** Control point (column i, row j) rests at (i / 3, j / 3) of the
     *  rectangle and is moved by offsets[j * kGrid + i]. */
    std::array<Offset, kPoints> offsets{};

    bool turned() const { return angle != 0; }
    bool shaped() const
    {
        for (const Offset &o : offsets)
            if (o.dx != 0 || o.dy != 0)
                return true;
        return false;
    }
    bool isIdentity() const { return !turned() && !shaped(); }

    /** An angle folded into (-180, 180]. */
    static double NormalAngle(double degrees)
    {
        if (!std::isfinite(degrees))
            return 0;
        double a = std::fmod(degrees, 360.0);
        if (a <= -180)
            a += 360;
        else if (a > 180)
            a -= 360;
        return a;
    }
    static double ClampOffset(double v)
    {
        if (!std::isfinite(v))
            return 0;
        return v < -kMaxOffset ? -kMaxOffset : (v > kMaxOffset ? kMaxOffset : v);
    }

    bool operator==(const HairGeometry &) const = default;
};
