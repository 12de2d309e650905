/*
 * Recolours only the hair's box: the pixels the matte covers are copied onto a key-coloured
 * picture, that picture goes through the catalogue's recolour, and the result is blended back into
 * a copy of the photo by each pixel's matte value. Resized gives the same matte for a photo shown
 * at another size by taking the nearest matte pixel, so Apply can be run on a view as well.
 * Neither function changes its inputs.
 */
#include "OwnHairRecolour.h"

#include "HairKeyGuard.h"
#include "HairRecolour.h"

#include <algorithm>
#include <cmath>

namespace {
// The key the recolour leaves alone: white, which hair seldom is, and the
// odd hair pixel that is gets moved off it.
constexpr std::uint32_t kKey = 0xFFFFFF;
} // namespace

Picture24 OwnHairRecolour::Apply(const Picture24 &photo, const HairMatte &hair, const ShadeRecipe &recipe)
{
    // A matte made for another size would index the wrong pixels, so any size mismatch, like an
    // empty matte or an inactive recipe, gives the photo back unchanged.
    if (photo.isNull() || hair.IsEmpty() || !recipe.IsActive() || hair.photoWidth != photo.width() ||
        hair.photoHeight != photo.height())
        return photo;
    const PixelRect &box = hair.box;
    // The hair alone, on a key-coloured ground, one spare line at the
    // bottom for the key to be read from.
    Picture24 master(box.width, box.height + 1);
    // A hair pixel that happens to be exactly the key colour is written as the colour StepAwayFrom
    // gives for it, so no hair pixel is ever read as ground.
    const std::uint32_t stepped = HairKeyGuard::StepAwayFrom(kKey);
    bool any = false;
    for (int y = 0; y < box.height; ++y) {
        const std::uint8_t *in = photo.scanLine(box.top + y) + 3 * box.left;
        // The matte row comes back indexed from the box's left, which is why `a[x]` and `in`
        // advance together while `in` starts at column `box.left`.
        const std::uint8_t *a = hair.Line(box.top + y);
        std::uint8_t *out = master.scanLine(y);
        for (int x = 0; x < box.width; ++x, in += 3, out += 3) {
            if (a[x] == 0) {
                out[0] = out[1] = out[2] = 0xFF;
                continue;
            }
            std::uint32_t c = (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
            if (c == kKey)
                c = stepped;
            out[0] = std::uint8_t(c);
            out[1] = std::uint8_t(c >> 8);
            out[2] = std::uint8_t(c >> 16);
            any = true;
        }
    }
    // When every pixel in the box has zero alpha there is nothing to recolour, and the recolour is
    // not run at all.
    if (!any)
        return photo;
    std::uint8_t *spare = master.scanLine(box.height);
    std::fill(spare, spare + 3 * box.width, 0xFF);
    const Picture24 coloured = HairRecolour::Apply(master, recipe);

    Picture24 out = photo;
    for (int y = 0; y < box.height; ++y) {
        const std::uint8_t *c = coloured.scanLine(y);
        const std::uint8_t *a = hair.Line(box.top + y);
        std::uint8_t *o = out.scanLine(box.top + y) + 3 * box.left;
        for (int x = 0; x < box.width; ++x) {
            const int k = a[x];
            if (k == 0)
                continue;
            for (int i = 0; i < 3; ++i) {
                const int before = o[3 * x + i];
                // This is a linear blend by alpha, rounded: before 100, recoloured 200, k 128
                // gives 100 + (12800 + 127) / 255 = 150. With k 255 the pixel takes the recoloured
                // value exactly.
                o[3 * x + i] = std::uint8_t(before + ((int(c[3 * x + i]) - before) * k + 127) / 255);
            }
        }
    }
    return out;
}

HairMatte OwnHairRecolour::Resized(const HairMatte &hair, int width, int height)
{
    HairMatte out;
    out.photoWidth = width;
    out.photoHeight = height;
    if (hair.IsEmpty() || width <= 0 || height <= 0 || hair.photoWidth <= 0 || hair.photoHeight <= 0)
        return out;
    const double sx = double(width) / hair.photoWidth, sy = double(height) / hair.photoHeight;
    // The box grows outward, floor at its start and ceil at its end, so a partly covered pixel of
    // the view is kept. For example, left 100 and width 200 at half size give columns 50 to 150.
    const int left = int(std::floor(hair.box.left * sx)), top = int(std::floor(hair.box.top * sy));
    const int right = std::min(width, int(std::ceil((hair.box.left + hair.box.width) * sx)));
    const int bottom = std::min(height, int(std::ceil((hair.box.top + hair.box.height) * sy)));
    if (right <= left || bottom <= top)
        return out;
    out.box = {left, top, right - left, bottom - top};
    out.alpha.resize(std::size_t(out.box.width) * std::size_t(out.box.height));
    for (int y = top; y < bottom; ++y) {
        // Each view pixel samples the matte at its own centre: at half size, column 10 reads matte
        // column int(10.5 / 0.5) = 21. The clamp keeps rounding at the last row and column inside
        // the matte.
        const int from = std::min(hair.photoHeight - 1, int((y + 0.5) / sy));
        std::uint8_t *o = out.Line(y);
        for (int x = left; x < right; ++x)
            o[x - left] = hair.At(std::min(hair.photoWidth - 1, int((x + 0.5) / sx)), from);
    }
    return out;
}
