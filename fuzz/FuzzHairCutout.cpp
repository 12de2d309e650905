// Feeds arbitrary pictures to the hair import's cut-out: a PNG (transparency
// and all, decoded over black and over white as the import does) or, so that
// any shape is reached quickly, raw pixels of a size the bytes give, however
// narrow or tall. Each goes through the working copy, the preview, the cut at
// a tolerance the bytes give and, when a flag asks, the catalogue picture
// and its GIF.

#include "GifCodec.h"
#include "HairCatalogueImage.h"
#include "HairCutout.h"
#include "ImageFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The work costs in proportion to the pixels (the palette search of the
// catalogue picture most: a second per megapixel under the sanitizers), so
// the pictures stay small: 2 x 4096 still takes the working copy down by 2
// and 1 x 8192 the preview by 13.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 13;

bool rawPicture(const std::uint8_t *data, std::size_t size, Picture24 &black, Picture24 &white)
{
    if (size < 8)
        return false;
    // Up to 4096 wide and 16384 high: ratios far beyond the shrink factors.
    const int width = 1 + ((data[0] | (data[1] << 8)) & 0x0FFF);
    const int height = 1 + ((data[2] | (data[3] << 8)) & 0x3FFF);
    if (std::int64_t(width) * height > kMaxPixels)
        return false;
    const bool transparent = data[4] & 1;
    data += 5;
    size -= 5;
    black.reset(width, height);
    if (transparent)
        white.reset(width, height);
    // The bytes are repeated over the picture, four per pixel: colour and
    // opacity.
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t px[4];
            for (std::uint8_t &b : px) {
                b = data[i];
                i = i + 1 == size ? 0 : i + 1;
            }
            const int a = transparent ? px[3] : 255;
            std::uint32_t onBlack = 0, onWhite = 0;
            for (int c = 0; c < 3; ++c) {
                onBlack |= std::uint32_t(px[c] * a / 255) << (8 * c);
                onWhite |= std::uint32_t((px[c] * a + 255 * (255 - a)) / 255) << (8 * c);
            }
            black.setPixel(x, y, onBlack);
            if (transparent)
                white.setPixel(x, y, onWhite);
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return -1;
    const int tolerance = data[0] % (HairCutout::kMaxTolerance + 1);
    const bool png = data[1] & 1;
    // The catalogue picture's palette search costs more than all the rest
    // (its colour histogram alone is the size of a large picture): two
    // flags keep it to a quarter of the inputs.
    const bool catalogue = (data[1] & 6) == 6;
    data += 2;
    size -= 2;

    Picture24 black, white;
    if (png) {
        // IHDR's size, before anything is allocated.
        if (size >= 24) {
            const std::uint32_t w = (data[16] << 24) | (data[17] << 16) | (data[18] << 8) | data[19];
            const std::uint32_t h = (data[20] << 24) | (data[21] << 16) | (data[22] << 8) | data[23];
            if (std::uint64_t(w) * h > std::uint64_t(kMaxPixels))
                return -1;
        }
        LoadOptions options;
        options.background = 0x000000;
        if (!ImageFile::decode(data, size, ImageFormat::Png, black, options))
            return 0;
        options.background = 0xFFFFFF;
        ImageFile::decode(data, size, ImageFormat::Png, white, options);
    } else if (!rawPicture(data, size, black, white)) {
        return -1;
    }

    HairCutout cutout;
    cutout.setSource(black, white.isNull() ? nullptr : &white);
    if (!cutout.hasSource())
        __builtin_trap();
    const std::size_t previewPixels =
        std::size_t(cutout.previewWork().width()) * std::size_t(cutout.previewWork().height());
    if (cutout.previewMask(tolerance).size() != previewPixels)
        __builtin_trap();
    HairCutout::Preview(cutout.previewWork(), cutout.previewMask(tolerance), 96, 72);

    const std::vector<std::uint8_t> mask = cutout.mask(tolerance);
    const CutHair cut = cutout.finish(mask);
    if (cut.empty())
        return 0;
    // The cut hair keeps its margin of background and its height limit.
    if (cut.picture.height() > HairCutout::kMaxHeight + 2 * HairCutout::kMargin)
        __builtin_trap();
    for (int x = 0; x < cut.picture.width(); ++x)
        if (cut.hairAt(x, 0) || cut.hairAt(x, cut.picture.height() - 1))
            __builtin_trap();
    if (!catalogue)
        return 0;
    std::uint32_t key = 0;
    const Picture24 picture = HairCatalogueImage::Make(cut, key);
    std::vector<std::uint8_t> gif;
    if (!picture.isNull())
        GifCodec::encode(picture, gif);
    return 0;
}
