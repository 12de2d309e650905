#include "BesidePlace.h"

#include <algorithm>

BesidePlace::Point BesidePlace::Compute(const PixelRect &anchor, int width, int height,
                                        const PixelRect &screen, int gap)
{
    const int screenRight = screen.left + screen.width;
    const int screenBottom = screen.top + screen.height;
    const int anchorRight = anchor.left + anchor.width;
    // Past the screen's edge there is no room at all; with none on either
    // side the right edge wins, away from where windows open.
    const int roomRight = std::max(0, screenRight - anchorRight - gap);
    const int roomLeft = std::max(0, anchor.left - gap - screen.left);
    Point p;
    if (roomRight >= width)
        p.x = anchorRight + gap;
    else if (roomLeft >= width)
        p.x = anchor.left - gap - width;
    else if (roomRight >= roomLeft)
        p.x = screenRight - width;
    else
        p.x = screen.left;
    // Never past the screen's left edge, even when wider than the screen.
    p.x = std::max(screen.left, std::min(p.x, screenRight - width));
    p.y = std::max(screen.top, std::min(anchor.top, screenBottom - height));
    return p;
}
