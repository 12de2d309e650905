#pragma once

#include "CompositionModel.h"
#include "HairGeometry.h"
#include "PixelRect.h"

#include <cstdint>
#include <memory>

/** How a turned hair is laid: mirrored or not, its outline feathered or
 *  hard (it is always resampled smoothly; `nearest` is not used). */
struct ShapedLook
{
    bool flipped = false;
    bool softEdges = false;
    bool nearest = false;
};

/**
 * Draws a turned or bent hair. Every target pixel inside the turned hair's
 * box is mapped back to the hair's own pixels (the exact mapping on a
 * lattice every few pixels, linear between), and the hair is sampled there
 * bilinearly from a pyramid of halved copies chosen by the drawing's scale,
 * so a reduced hair is averaged rather than thinned. The copies are
 * premultiplied with the key transparent, so the key never bleeds in; they
 * are kept for the last hairs drawn, as a drag redraws the same hair.
 *
 * With soft edges the feathered mask blends; without, a pixel is hair when
 * the hair covers at least half of it, as the upright drawing does.
 */
class ShapedHairDrawer
{
public:
    using PicturePtr = std::shared_ptr<const Picture24>;

    /** The hair's rectangle in target pixels, fractions kept, for a target
     *  showing the photo from (viewLeft, viewTop) at `scale` target pixels
     *  per photo pixel. */
    static PhotoRect Frame(const PhotoRect &placement, double viewLeft, double viewTop, double scale);
    /** Where the turned, bent hair reaches, in whole target pixels;
     *  `frame` is the hair's rectangle in target pixels. */
    static PixelRect Bounds(const PhotoRect &frame, const HairGeometry &geometry);

    /** Lays `hair` (key colour: its bottom-left pixel) over `target`,
     *  inside `clip` only. */
    static void Draw(Picture24 &target, const PicturePtr &hair, const PhotoRect &frame,
                     const HairGeometry &geometry, const ShapedLook &look, const PixelRect &clip);

    /** The hair alone as premultiplied 0xAARRGGBB words: `out` holds
     *  `area` (target pixels), `stride` words a row; pixels without hair
     *  become 0. */
    static void DrawPremultiplied(std::uint32_t *out, int stride, const PixelRect &area,
                                  const PicturePtr &hair, const PhotoRect &frame,
                                  const HairGeometry &geometry, const ShapedLook &look);

    /** Forgets the kept copies (tests and benchmarks measure a cold start). */
    static void ClearCache();
};
