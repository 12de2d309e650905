#pragma once

#include "PixelRect.h"

#include <cstdint>
#include <vector>

/**
 * How much of each photo pixel is her own hair, 0 (none) .. 255 (all),
 * kept only over `box` (photo pixels): everything outside it is 0. The
 * photo is `photoWidth` x `photoHeight`.
 */
struct HairMatte
{
    int photoWidth = 0;
    int photoHeight = 0;
    PixelRect box;
    std::vector<std::uint8_t> alpha; ///< box-sized, lines from the top

    bool IsEmpty() const { return alpha.empty(); }
    std::uint8_t At(int x, int y) const
    {
        x -= box.left;
        y -= box.top;
        if (x < 0 || y < 0 || x >= box.width || y >= box.height)
            return 0;
        return alpha[std::size_t(y) * std::size_t(box.width) + std::size_t(x)];
    }
    std::uint8_t *Line(int y) { return alpha.data() + std::size_t(y - box.top) * std::size_t(box.width); }
    const std::uint8_t *Line(int y) const
    {
        return alpha.data() + std::size_t(y - box.top) * std::size_t(box.width);
    }
    bool operator==(const HairMatte &) const = default;
};
