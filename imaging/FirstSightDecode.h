#pragma once

#include "BackgroundDecode.h"
#include "DecodedPhotoCache.h"
#include "ImageFile.h"

#include <memory>
#include <optional>
#include <string>

/**
 * A large JPEG seen at once: the preview the camera stored in the file
 * when it has a usable one, else a reduced decode (libjpeg's DCT scaling,
 * to about the size it is shown at), made now, and the whole picture, exactly
 * as ImageFile::load gives it, made on a thread of its own once started
 * (BackgroundDecode::Start: the view starts it when the stand-in is on
 * screen, so the two decodes never share the cores).
 */
class FirstSightDecode
{
public:
    /** Pictures smaller than this are simply decoded whole. */
    static constexpr std::int64_t kMinPixels = 4'000'000;

    struct Started
    {
        Picture24 standIn;
        int width = 0; ///< the whole picture's, upright
        int height = 0;
        /** Shared by the windows that open the same file meanwhile. */
        std::shared_ptr<BackgroundDecode> decode;
        /** The stand-in is a picture the file carries beside the photo
         *  (its EXIF thumbnail or a multi-picture preview). */
        bool embedded = false;
    };

    /** Starts when `path` holds a JPEG of at least kMinPixels that reduces
     *  for a boxWidth x boxHeight box; otherwise gives nothing (no decode
     *  started) and the caller decodes as usual. The whole picture is
     *  remembered under `stamp` once decoded. The same file asked for
     *  again while its decode runs joins that decode. */
    static std::optional<Started> Begin(const std::string &path, const LoadOptions &options, int boxWidth,
                                        int boxHeight, const DecodedPhotoCache::FileStamp &stamp);
};
