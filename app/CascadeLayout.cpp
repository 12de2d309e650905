#include "CascadeLayout.h"

#include <algorithm>

std::vector<CascadeLayout::Rect> CascadeLayout::Arrange(int count, int areaWidth, int areaHeight, int step,
                                                        int minWidth, int minHeight)
{
    std::vector<Rect> rects;
    if (count <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return rects;
    // The smallest size cannot exceed the area itself.
    minWidth = std::clamp(minWidth, 1, areaWidth);
    minHeight = std::clamp(minHeight, 1, areaHeight);
    step = std::max(step, 0);
    if (count > 1) {
        // The room the offsets may take without pushing a window below its
        // smallest size or the last one past the area's edge.
        const int roomX = (areaWidth - minWidth) / (count - 1);
        const int roomY = (areaHeight - minHeight) / (count - 1);
        step = std::min({step, roomX, roomY});
    }
    const int width = areaWidth - step * (count - 1);
    const int height = areaHeight - step * (count - 1);
    rects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rects.push_back({i * step, i * step, width, height});
    return rects;
}
