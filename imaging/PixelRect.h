#pragma once

/**
 * A rectangle in whole pixels: left, top, width, height. The one plain
 * rectangle of the layout and placement rules; the places that had their
 * own copy keep their old name for it as an alias.
 */
struct PixelRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect &) const = default;
};
