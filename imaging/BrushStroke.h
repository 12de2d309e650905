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
    bool operator==(const BrushStroke &) const = default;
};
