/*
 * Chooses the colour panel's top-left corner beside a composition so that it covers as little as
 * possible of the face, or of the whole composition when no face is given. Place keeps the current
 * corner while it stays clear; otherwise it scores four clamped candidates with Overlap.
 */
#include "ColourPanelPlacement.h"

#include <algorithm>

long long ColourPanelPlacement::Overlap(const Rect &a, const Rect &b)
{
    // Right and bottom edges are exclusive: {0,0,10,10} and {5,5,10,10} share 5 x 5 = 25 pixels,
    // and rectangles that only touch share 0.
    const int w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const int h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

ColourPanelPlacement::Point ColourPanelPlacement::Place(const Rect &area, const Rect &composition,
                                                        const Rect &face, int width, int height,
                                                        std::optional<Point> current)
{
    const Rect avoid = face.isEmpty() ? composition : face;
    // Kept inside the area; a panel larger than the area sits at its corner.
    const auto inside = [&](int x, int y) {
        // The max keeps the upper bound from falling below the lower one, so a panel wider than
        // the area gets area.left.
        x = std::clamp(x, area.left, std::max(area.left, area.left + area.width - width));
        y = std::clamp(y, area.top, std::max(area.top, area.top + area.height - height));
        return Point{x, y};
    };
    if (current) {
        const Point kept = inside(current->x, current->y);
        // The current corner is kept only if clamping moved nothing, so a panel partly outside the
        // area is placed anew.
        if (kept == *current && Overlap({kept.x, kept.y, width, height}, avoid) == 0)
            return kept;
    }
    // Level with the face (or the composition's top) beside it; centred
    // across it below and above.
    const int levelY = face.isEmpty() ? composition.top : face.top;
    const int centreX = avoid.left + avoid.width / 2 - width / 2;
    const Point candidates[] = {
        inside(composition.left + composition.width + kGap, levelY),
        inside(composition.left - kGap - width, levelY),
        inside(centreX, composition.top + composition.height + kGap),
        inside(centreX, composition.top - kGap - height),
    };
    Point best = candidates[0];
    long long least = -1;
    for (const Point &p : candidates) {
        const long long covered = Overlap({p.x, p.y, width, height}, avoid);
        if (covered == 0)
            return p;
        // The comparison is strictly less, so on equal overlap the earlier candidate wins.
        if (least < 0 || covered < least) {
            least = covered;
            best = p;
        }
    }
    return best;
}
