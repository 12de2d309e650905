#pragma once

#include <cstddef>
#include <cstdint>

/**
 * Widens the part of a picture to be filled over the known pixels that
 * look like what the brush covered, where they touch it: a stroke that
 * ends next to hair still showing would otherwise fill from that hair and
 * pull a dark smear into the fill.
 *
 * The pixels around the cover are split into two colour groups; the group
 * that makes most of what the brush went over, clearly more than of its
 * surroundings, is what the brush is hiding, when it is dark and clearly
 * darker than the other group, as client hair against a wall or skin is.
 * Its pixels joined to the cover become unknown too, so the fill comes
 * from the other group. Nothing changes when the two groups are not
 * clearly apart, or when too little of the other group would remain.
 */
class HairBorderMask
{
public:
    /** Least distance (RGB, Euclidean) between the two groups' mean colours. */
    static constexpr double kMinContrast = 40;
    /** Least share of the brushed-over pixels in the hidden group. */
    static constexpr double kMinUnderShare = 0.6;
    /** Least margin by which that share exceeds the group's share around. */
    static constexpr double kMinShareGap = 0.2;
    /** Lightest (0-255) the hidden group may be, and how much darker than
     *  the kept group it must be. */
    static constexpr double kMaxHiddenLuma = 100;
    static constexpr double kMinLumaGap = 50;
    /** Least share of the surrounding pixels the fill must keep. */
    static constexpr double kMinKeptShare = 0.15;

    /** `bgr`: width x height pixels, 3 bytes each (blue, green, red), rows
     *  `stride` bytes apart from the top. `mask`: width x height bytes, row
     *  by row from the top, nonzero where the picture is to be filled; the
     *  pixels taken in are set to 255. `ring`: how far around the cover
     *  (pixels) the surroundings are read. Returns how many were taken in. */
    static std::size_t Grow(const std::uint8_t *bgr, std::size_t stride, int width, int height,
                            std::uint8_t *mask, int ring);
};
