#pragma once

#include <vector>

/** A point of a brush stroke, in photo pixels (fractions kept). */
struct StrokePoint
{
    double x = 0;
    double y = 0;
    bool operator==(const StrokePoint &) const = default;
};

/**
 * One press-drag-release of a round brush over the photo: the path of the
 * brush's centre and its radius, both in photo pixels. What it covers is
 * every pixel whose centre lies within `radius` of the path.
 */
struct BrushStroke
{
    std::vector<StrokePoint> points;
    double radius = 0;
    /** Fill from the background only, leaving out of the fill the dark
     *  hair the stroke mostly covered where it goes on beside the stroke;
     *  off, the fill takes in everything around it. */
    bool keepHairOut = false;
    /** Carried over from another look onto a new hair: its fill shows only
     *  where the hair it now lies under covers it, so what the earlier hair
     *  hid is not bared as a patch of skin beside the new one. */
    bool underHairOnly = false;
    bool operator==(const BrushStroke &) const = default;
};
