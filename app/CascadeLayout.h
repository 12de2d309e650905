#pragma once

#include <vector>

/**
 * Where "Cascata" puts the composition windows: one after another, each
 * moved down and right by one step, all of one size so that the last one
 * still ends inside the free area. With many windows the step shrinks
 * before the windows go below their smallest size.
 *
 * Plain numbers only, in the pixels of the area the windows live in.
 */
class CascadeLayout
{
public:
    struct Rect
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect &) const = default;
    };

    /**
     * Rectangles for `count` windows in an area of `areaWidth` x
     * `areaHeight`, the first at the top-left. `step` is the wanted offset
     * between windows (a title bar's height); `minWidth` x `minHeight` the
     * smallest useful window. Empty for no window or no area.
     */
    static std::vector<Rect> Arrange(int count, int areaWidth, int areaHeight, int step, int minWidth,
                                     int minHeight);
};
