#pragma once

#include "Picture24.h"

#include <cstdint>
#include <vector>

// JPEG files as cameras and phones write them: the photo with an EXIF
// segment (orientation, and a thumbnail in its second IFD) and, for the
// multi-picture kind, a larger preview appended after the photo and listed
// in an MPF segment. Built from our own JPEG writer and hand-made segments.
class CameraJpegFiles
{
public:
    struct Parts
    {
        Picture24 photo;
        int quality = 90;
        int orientation = 1; ///< 0 writes no orientation tag
        bool bigEndian = false;
        Picture24 thumbnail; ///< none when null
        Picture24 preview;   ///< none when null
    };

    static std::vector<std::uint8_t> Make(const Parts &parts);
    // Offsets of the pieces in the file Make gave.
    struct Where
    {
        std::size_t thumbnail = 0, thumbnailSize = 0;
        std::size_t preview = 0, previewSize = 0;
        std::size_t photoEnd = 0; ///< just past the photo's end of image
    };
    static std::vector<std::uint8_t> Make(const Parts &parts, Where &where);
};
