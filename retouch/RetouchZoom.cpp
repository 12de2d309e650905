/*
 * Zoom steps come from binary searches over one sorted table; the fit zoom and the scroll that
 * keeps a point in place are integer arithmetic on percentages.
 */
#include "RetouchZoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr std::array<int, 17> kSteps = {5,   10,  15,  20,  25,  33,  50,  67, 75,
                                        100, 125, 150, 200, 300, 400, 600, 800};
} // namespace

int RetouchZoom::ZoomIn(int zoom)
{
    // This finds the first step strictly above the zoom: ZoomIn(33) and ZoomIn(40) both give 50,
    // and from 800 the search reaches the end, so 800 stays.
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), zoom);
    return next == kSteps.end() ? kSteps.back() : *next;
}

int RetouchZoom::ZoomOut(int zoom)
{
    // This finds the first step not below the zoom, then takes one step back: ZoomOut(50) and
    // ZoomOut(40) both give 33.
    const auto at = std::lower_bound(kSteps.begin(), kSteps.end(), zoom);
    return at == kSteps.begin() ? kSteps.front() : *(at - 1);
}

int RetouchZoom::FitZoom(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return 100;
    // Rounded down: a zoom that rounds up would need a scroll bar, which
    // takes room and leaves a sliver of the picture hidden.
    const long long byWidth = static_cast<long long>(viewWidth) * 100 / pictureWidth;
    const long long byHeight = static_cast<long long>(viewHeight) * 100 / pictureHeight;
    return static_cast<int>(std::clamp<long long>(std::min(byWidth, byHeight), kMinimum, kMaximum));
}

RetouchZoom::Scroll RetouchZoom::ScrollKeeping(int pictureX, int pictureY, int viewX, int viewY, int zoom)
{
    // At 150 %, picture x 200 lands at 300 zoomed pixels, so keeping it at view x 100 needs a
    // scroll of 200.
    const auto zoomed = [zoom](int v) { return static_cast<int>(std::lround(v * (zoom / 100.0))); };
    return {zoomed(pictureX) - viewX, zoomed(pictureY) - viewY};
}
