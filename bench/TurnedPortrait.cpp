/*
 * Draws a photo from the bench folder turned about the centre of a width x height backdrop, scaled
 * to share of its largest fit, each output pixel taking its nearest source pixel.
 */
#include "TurnedPortrait.h"

#include "ImageFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Picture24 TurnedPortrait::Turned(double degrees) const
{
    Picture24 source;
    ImageFile::load(std::string(QUENDA_BENCH_PHOTOS) + "/" + file, source);
    Picture24 out(width, height);
    out.fill(backdrop >> 16 & 0xFF, backdrop >> 8 & 0xFF, backdrop & 0xFF);
    // A file that fails to load gives the plain backdrop.
    if (source.isNull())
        return out;
    const double scale = share * std::min(double(width) / source.width(), double(height) / source.height());
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            // Each output pixel is turned back by the angle into source coordinates; pixels that
            // land outside the source keep the backdrop colour.
            const double sx = (c * dx + s * dy) / scale + source.width() / 2.0;
            const double sy = (-s * dx + c * dy) / scale + source.height() / 2.0;
            if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
                out.setPixel(x, y, source.pixel(int(sx), int(sy)));
        }
    return out;
}
