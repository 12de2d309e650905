#pragma once

#include "CompositionModel.h"
#include "HairGeometry.h"

/**
 * The mapping a HairGeometry makes between the hair's own rectangle and
 * where its pixels land. Positions inside the hair are "unit" coordinates:
 * (0, 0) its top-left corner, (1, 1) its bottom-right, before flipping.
 *
 * The bend moves each point by a displacement interpolated smoothly
 * (Catmull-Rom, through every control point) from the grid's offsets, so a
 * dragged control point carries the hair under it exactly to where it was
 * dropped; the turn then rotates about the rectangle's centre.
 */
class HairWarp
{
public:
    struct Point
    {
        double x = 0;
        double y = 0;
    };

    explicit HairWarp(const HairGeometry &geometry);

    /** Displacement of the bend at unit point `p` (constant beyond the
     *  rectangle's edges). */
    Point Displacement(Point p) const;
    /** Where unit point `p` lies once bent (unit coordinates, unturned). */
    Point Bend(Point p) const;
    /** The unit point that the bend carries to `q`; iterated, exact to a
     *  thousandth of a pixel unless the grid was folded over itself. */
    Point Unbend(Point q) const;

    /** Unit point -> its place in `frame`'s coordinates, bent and turned. */
    Point ToFrame(Point unit, const PhotoRect &frame) const;
    /** The reverse of ToFrame. */
    Point FromFrame(Point at, const PhotoRect &frame) const;
    /** The box around the bent and turned hair, in `frame`'s coordinates. */
    PhotoRect Bounds(const PhotoRect &frame) const;

    bool Shaped() const { return m_shaped; }
    double Cos() const { return m_cos; }
    double Sin() const { return m_sin; }

private:
    HairGeometry m_geometry;
    bool m_shaped = false;
    double m_cos = 1;
    double m_sin = 0;
};
