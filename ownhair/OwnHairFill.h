#pragma once

#include "HairMatte.h"
#include "HidePatch.h"
#include "OwnHairSeed.h"
#include "Picture24.h"

#include <cstdint>
#include <vector>

/**
 * What would be behind her hair, where it is to go. A fill in two layers:
 * the smooth colour is spread inwards from the pixels around the gap over a
 * pyramid (each level carries what the finer one lacks), which gives no
 * streak, ridge or straight edge however wide the gap; the fine texture
 * (grain, skin pores, the mottle of a backdrop) is then taken in
 * overlapping patches from known pixels nearby of like colour, blended so
 * that no patch edge shows.
 *
 * Around a face the gap is filled from two sources apart: where the skull
 * lies (forehead, temples) from the skin, elsewhere from the background, so
 * that a temple does not turn the colour of the wall nor the wall the
 * colour of skin. The two meet softly along the skull's outline.
 */
class OwnHairFill
{
public:
    /** Most pixels the smooth layer is worked out on; it is enlarged. */
    static constexpr double kBasePixels = 250'000;

    /**
     * Fills `area` where `unknown` is set (area-sized, lines from the top;
     * non-zero: to fill, and never a source). `skin` is empty (one source
     * for all) or area-sized, 0 .. 255: how much each pixel belongs with the
     * skin rather than the background. False, `out` untouched, when there
     * is nothing to fill or nothing to fill from.
     */
    static bool Fill(const Picture24 &area, const std::vector<std::uint8_t> &unknown,
                     const std::vector<std::uint8_t> &skin, Picture24 &out);

    /**
     * The photo with her hair (`hair`) replaced by what would be behind it
     * wherever it shows outside `covered` (the new hair's cover, photo
     * pixels; empty when nothing covers). Under the new hair's soft rim the
     * fill is already in, so her hair does not show through it. `seed`,
     * when given, places the skull (see above).
     */
    static Picture24 Hide(const Picture24 &photo, const HairMatte &hair, const HairMatte &covered,
                          const OwnHairSeed *seed);
    /** What Hide lays over the photo, kept apart from it; empty when
     *  nothing is hidden. */
    static HidePatch Hiding(const Picture24 &photo, const HairMatte &hair, const HairMatte &covered,
                            const OwnHairSeed *seed);
    /** Lays `patch` over `target`, whose pixel (0, 0) is photo pixel
     *  (`left`, `top`); what falls outside the target is left out. */
    static void LayOver(const HidePatch &patch, Picture24 &target, int left = 0, int top = 0);

    /** How much of the skin source each pixel takes, 0 .. 255, over `box`. */
    static std::vector<std::uint8_t> SkullZone(const OwnHairSeed &seed, const PixelRect &box);
};
