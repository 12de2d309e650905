#pragma once

#include "PixelRect.h"

/**
 * Where a helper window opens so that it does not cover what it works on
 * (the colour chart beside the composition it colours, the client records
 * beside the program): right of it when there is room on the screen, else
 * left of it, else on the side with more room, pushed against the screen's
 * edge so it covers as little as it can. Its top is level with the top of
 * what it stands beside, moved up as far as needed to stay on the screen.
 *
 * Plain numbers only, in screen pixels; rectangles include the window
 * frames.
 */
class BesidePlace
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
        bool operator==(const Point &) const = default;
    };

    static Point Compute(const PixelRect &anchor, int width, int height, const PixelRect &screen, int gap);
};
