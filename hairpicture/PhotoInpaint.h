#pragma once

#include "BrushStroke.h"
#include "Picture24.h"
#include "PixelRect.h"

#include <cstdint>
#include <vector>

/**
 * Photo pixels under a brush stroke, filled in from what surrounds them:
 * the pixels of `box` (photo pixels), the stroke's cover within it, and the
 * filled colours. Pixels outside the cover are the photo's own.
 */
struct InpaintPatch
{
    PixelRect box;
    Picture24 pixels;                ///< box-sized
    std::vector<std::uint8_t> cover; ///< box-sized, row by row from the top; 1 = filled

    bool Covers(int x, int y) const
    {
        return cover[std::size_t(y - box.top) * std::size_t(box.width) + std::size_t(x - box.left)] != 0;
    }
};

/**
 * Fills what a brush stroke covers from its surroundings, looking at the
 * stroke's neighbourhood only, so a stroke costs the same on a small photo
 * as on a 24-megapixel one.
 */
class PhotoInpaint
{
public:
    /** Fast marching from the edge inwards, the fluid-flow solution, or
     *  the smooth pyramid fill with texture taken in patches from around
     *  the stroke (OwnHairFill). */
    enum class Method { Telea, NavierStokes, Patches };
    /** The one the brush uses: the two diffusion fills draw a straight
     *  edge along a wide stroke, smear rows across it and leave a band
     *  along its side; the patch fill keeps the wall's grain and leaves no
     *  seam (bench/README.md). */
    static constexpr Method kDefaultMethod = Method::Patches;
    /** What the fill may come from: every pixel around the stroke as it
     *  is, or those left once the pixels like the ones brushed over that
     *  join the stroke (the rest of the hair) are kept out. The brush
     *  fills as it is: keeping the hair out takes the smear out of a stroke
     *  ending next to hair, but strokes over dark content that is not hair
     *  are then filled from the lighter side (bench/README.md). */
    enum class Border { AsItIs, HairKeptOut };
    /** Largest brush radius accepted, photo pixels. */
    static constexpr double kMaxRadius = 2000;

    /** The pixels a stroke looks at: what it covers and a border wide
     *  enough to fill from, cut to the photo. Empty when it misses the
     *  photo or is not a stroke (no points, radius <= 0 or not finite). */
    static PixelRect Neighbourhood(const BrushStroke &stroke, int photoWidth, int photoHeight);
    /** The stroke's cover over `box`, row by row from the top. */
    static std::vector<std::uint8_t> Cover(const BrushStroke &stroke, const PixelRect &box);
    /** Fills the stroke over `area`, the photo's pixels of `box` as they look
     *  now (earlier fills included). False, with `out` untouched, when the
     *  stroke covers nothing there. */
    static bool Fill(const Picture24 &area, const PixelRect &box, const BrushStroke &stroke,
                     InpaintPatch &out, Method method = kDefaultMethod, Border border = Border::AsItIs);
};
