#pragma once

#include "FaceLight.h"

class Picture24;

/**
 * The light on a face: mean and spread of L* inside the face box, kept to
 * its middle (the box's edges hold hair, brows and background).
 */
class PhotoLight
{
public:
    /** The box is in picture pixels, y from the top; a box outside the
     *  picture, or too small to hold a pixel, measures nothing. */
    static FaceLight Measure(const Picture24 &photo, double left, double top, double width, double height);
};
