#pragma once

#include "Picture24.h"
#include "PixelRect.h"

#include <cstdint>
#include <vector>

/**
 * What hides her hair, laid over the photo: over `box` (photo pixels),
 * the pixels that would be behind her hair and how much of each is taken,
 * 0 (the photo's own) .. 255 (the fill's). It depends on the photo and her
 * matte only, never on where a new hair lies, so one is made per photo and
 * laid under whatever hair the look shows.
 */
struct HidePatch
{
    PixelRect box;
    Picture24 pixels;                 ///< box-sized
    std::vector<std::uint8_t> weight; ///< box-sized, lines from the top

    bool IsEmpty() const { return weight.empty(); }
};
