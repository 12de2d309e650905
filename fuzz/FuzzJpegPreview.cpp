// Feeds arbitrary bytes to the search for a camera's embedded preview (EXIF
// thumbnail, multi-picture images) and its decode, as a large JPEG's first
// sight does before anything else reads the file.

#include "EmbeddedJpegPreview.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Picture24 preview;
    int width = 0, height = 0;
    if (EmbeddedJpegPreview::Decode(data, size, 320, 240, preview, &width, &height) &&
        (preview.isNull() || width <= 0 || height <= 0))
        __builtin_trap();
    return 0;
}
