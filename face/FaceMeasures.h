#pragma once

#include "FaceLandmarks.h"

/**
 * What a stylist measures on a face, from its landmarks, in the face's
 * upright frame (a rolled head measures as a level one). Lengths in photo
 * pixels, the jaw's angle in degrees.
 */
struct FaceMeasures
{
    /** Hairline (estimated above the brows) to chin. */
    double length = 0;
    /** Temple to temple (jaw points 0 and 16): the face's width. */
    double width = 0;
    /** Between the brows' outer ends (points 17 and 26). */
    double forehead = 0;
    /** Across the cheekbones (jaw points 1 and 15). */
    double cheekbones = 0;
    /** Across the jaw at the mouth's height (points 4 and 12). */
    double jaw = 0;
    /** Angle at the jaw's corner (points 4 and 12) between the jaw's side
     *  going up and the line to the chin, both sides' mean: near 180 on a
     *  round jaw, smaller on a square one. */
    double jawAngle = 0;

    /** The ratios the shapes are told by. */
    double LengthPerWidth() const { return width > 0 ? length / width : 0; }
    double ForeheadPerCheekbones() const { return cheekbones > 0 ? forehead / cheekbones : 0; }
    double JawPerCheekbones() const { return cheekbones > 0 ? jaw / cheekbones : 0; }

    static FaceMeasures Of(const FaceLandmarks &face);
};
