#pragma once

#include "Picture24.h"
#include "PixelRect.h"

#include <cstdint>
#include <vector>

/**
 * Pixels laid over the photo where her hair is: over `box` (photo pixels),
 * the new pixels and how much of each is taken, 0 (the photo's own) .. 255
 * (the patch's). Hiding her hair, it holds what would be behind it; it
 * depends on the photo and her matte only, never on where a new hair lies,
 * so one is made per photo and laid under whatever hair the look shows.
 * Recolouring it, it holds her hair in the new colours.
 */
struct HidePatch
{
    PixelRect box;
    Picture24 pixels;                 ///< box-sized
    std::vector<std::uint8_t> weight; ///< box-sized, lines from the top

    bool IsEmpty() const { return weight.empty(); }
};
