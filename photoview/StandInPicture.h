#pragma once

#include "Picture24.h"
#include "ViewLayout.h"

#include <cstdint>

/**
 * A reduced picture standing in for a larger one that is not there yet
 * (a large photo still being decoded): drawn where the picture would be,
 * each target pixel taken from the stand-in pixel that covers it.
 */
class StandInPicture
{
public:
    /** As ViewLayout::renderDrawn for a picture of the layout's bitmap
     *  size, reading the stand-in instead. */
    static void Render(const ViewLayout &layout, const Picture24 &standIn, std::uint8_t *dst, int dstStride);
    /** The stand-in stretched to width x height (nearest pixel). */
    static Picture24 Enlarged(const Picture24 &standIn, int width, int height);
};
