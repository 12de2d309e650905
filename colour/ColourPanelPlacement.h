#pragma once

#include <optional>

/**
 * Where the colour panel opens: where it stands already when that leaves
 * the face uncovered, else beside the composition, on the first side
 * where it leaves the face uncovered (right, left, below, above), inside the
 * free area. Without a face the whole composition counts as the face. When
 * no side is free the place covering the least of it is taken.
 *
 * Plain numbers only, in the pixels of the window that holds the panel.
 */
class ColourPanelPlacement
{
public:
    struct Rect
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool isEmpty() const { return width <= 0 || height <= 0; }
        bool operator==(const Rect &) const = default;
    };
    struct Point
    {
        int x = 0;
        int y = 0;
        bool operator==(const Point &) const = default;
    };

    /** Gap between the composition and the panel. */
    static constexpr int kGap = 4;

    /**
     * The panel's top-left corner for a panel of `width` x `height` in
     * `area`, beside `composition`; `face` may be empty (no face found).
     * `current` is where the panel stands now (its designed place at first),
     * kept when it covers nothing of the face.
     */
    static Point Place(const Rect &area, const Rect &composition, const Rect &face, int width, int height,
                       std::optional<Point> current = std::nullopt);

    /** The pixels two rectangles share. */
    static long long Overlap(const Rect &a, const Rect &b);
};
