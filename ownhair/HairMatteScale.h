#pragma once

#include "HairMatte.h"

/**
 * Her matte at another size: reduced, to be kept in a file at a few
 * hundred thousand pixels whatever the photo, and enlarged again to the
 * photo it belongs to, its edge interpolated so it stays soft.
 */
class HairMatteScale
{
public:
    /** The matte of a photo reduced evenly to at most `maxPixels` photo
     *  pixels (itself when the photo is that small already). */
    static HairMatte Reduced(const HairMatte &matte, double maxPixels);
    /** A matte made for a smaller copy of the photo, at the photo's size. */
    static HairMatte Enlarged(const HairMatte &small, int photoWidth, int photoHeight);
};
