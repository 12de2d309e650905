#pragma once

#include "ShadeRecipe.h"

#include <array>
#include <cstdint>

class Picture24;

/**
 * Colours a hair from the shade chart by its lightness. Every hair pixel's
 * L* goes through a curve that keeps the hair's own light and shade (the
 * strands) and sets its lit half at the shade's lightness; the pixel then
 * takes the shade's hue and chroma, a little less in the shadows as real
 * hair shows. Black hair can so become a blonde with its strands visible,
 * which shifting every pixel alike cannot do.
 *
 * The hair's background is its bottom-left colour (the key): background
 * pixels stay exactly the key, and a hair pixel that would come out as the
 * key is moved one step away from it.
 */
class HairRecolour
{
public:
    /** The lightness bins: bin b stands for L* = b x 100 / 255. */
    static constexpr int kBins = 256;

    /** `master` in the recipe's colours; the master itself when the recipe
     *  has nothing to apply. */
    static Picture24 Apply(const Picture24 &master, const ShadeRecipe &recipe);

    /** The lightness bin of an sRGB pixel. */
    static int LightnessBin(int red, int green, int blue);
    static double BinLightness(int bin) { return bin * 100.0 / 255.0; }

    /** The lit half of a hair: its brighter half by count, from the
     *  returned bin up (the bin holding the median is counted in). */
    static int LitHalfStart(const std::array<std::uint32_t, kBins> &histogram);
};
