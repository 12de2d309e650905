#pragma once

#include "ImageStatus.h"
#include "Picture24.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/**
 * The small pictures a camera or phone stores inside its JPEG beside the
 * photo itself: the EXIF thumbnail (the second IFD's JPEG) and the further
 * images of a multi-picture (MPF) file, such as a screen-sized preview.
 * Decoding one costs a few milliseconds where the photo costs a few hundred,
 * so a large photo can be on screen at once.
 *
 * Everything read here comes from an untrusted file: each offset is checked
 * against the bytes given, each embedded picture is decoded under the same
 * guards as a photo and used only when it shows what the photo shows (the
 * same proportions after turning it as the photo is turned).
 */
class EmbeddedJpegPreview
{
public:
    /** An embedded picture larger than this is not decoded for a preview. */
    static constexpr std::int64_t kMaxPixels = 4'000'000;
    /** How far the preview's proportions may stray from the photo's: a 4:3
     *  thumbnail of a 3:2 photo carries black bars and is passed over. */
    static constexpr double kAspectTolerance = 0.02;

    struct Range
    {
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    struct Layout
    {
        int width = 0; ///< the photo's, as stored (before turning)
        int height = 0;
        int orientation = 1;         ///< as JpegCodec reads it
        std::vector<Range> pictures; ///< embedded JPEGs, each inside the data
    };

    /** Walks the markers of a JPEG up to its first scan. False when the data
     *  is no JPEG or ends or breaks before the frame header. */
    static bool Scan(const std::uint8_t *data, std::size_t size, Layout &layout);

    /**
     * The embedded picture that best shows the photo in a boxWidth x
     * boxHeight box (the smallest that covers the photo's reduction into the
     * box, else the largest), turned as the photo is and, when smaller than
     * that reduction, enlarged smoothly to it. The photo's upright size goes
     * to uprightWidth/uprightHeight. False, with `out` untouched, when the
     * file holds no usable one.
     */
    static bool Decode(const std::uint8_t *data, std::size_t size, int boxWidth, int boxHeight,
                       Picture24 &out, int *uprightWidth = nullptr, int *uprightHeight = nullptr);

    /** A width x height copy of `in`, each pixel interpolated between its
     *  four nearest source pixels. Empty for sizes of 0 or less. */
    static Picture24 Enlarge(const Picture24 &in, int width, int height);
};
