/*
 * Computes the place, zoom and client size of a new composition window from plain pixel numbers.
 */
#include "OpeningPlace.h"

#include "WholePhotoFit.h"

#include <algorithm>

OpeningPlace::Result OpeningPlace::Compute(const Input &in)
{
    Result r;
    // An empty area leaves ok false.
    if (in.areaWidth <= 0 || in.areaHeight <= 0)
        return r;
    const int step = std::max(in.step, 0);
    // Steps that still leave two thirds of the area; the windows after
    // them start again at the top-left corner.
    int steps = 1;
    if (step > 0)
        steps = 1 + std::min(in.areaWidth, in.areaHeight) / 3 / step;
    const int offset = step * (std::max(in.openBefore, 0) % steps);
    const int freeWidth = in.areaWidth - offset - in.frameWidth - 2 * in.border;
    const int freeHeight = in.areaHeight - offset - in.frameHeight - 2 * in.border;
    const int zoom = WholePhotoFit::LargestZoom(in.photoWidth, in.photoHeight, freeWidth, freeHeight);
    // When no zoom fits the free space, ok stays false.
    if (zoom <= 0)
        return r;
    r.ok = true;
    r.left = offset;
    r.top = offset;
    r.zoom = zoom;
    const int roomWidth = freeWidth + 2 * in.border;
    const int roomHeight = freeHeight + 2 * in.border;
    // The client is at least the zoomed photo plus both borders. It widens toward the minimum, but
    // never past the room that is left.
    r.clientWidth = std::max(WholePhotoFit::Zoomed(in.photoWidth, zoom) + 2 * in.border,
                             std::min(in.minClientWidth, roomWidth));
    r.clientHeight = std::max(WholePhotoFit::Zoomed(in.photoHeight, zoom) + 2 * in.border,
                              std::min(in.minClientHeight, roomHeight));
    return r;
}
