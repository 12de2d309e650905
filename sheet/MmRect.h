#pragma once

/** A rectangle on the page in millimetres from the paper's top-left corner. */
struct MmRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    /** True when `inner` lies inside, edges shared allowed (to a micrometre). */
    bool contains(const MmRect &inner) const
    {
        constexpr double slack = 1e-3;
        return inner.x >= x - slack && inner.y >= y - slack && inner.right() <= right() + slack &&
               inner.bottom() <= bottom() + slack;
    }
    /** True when the two share any area. */
    bool overlaps(const MmRect &other) const
    {
        constexpr double slack = 1e-3;
        return x < other.right() - slack && other.x < right() - slack && y < other.bottom() - slack &&
               other.y < bottom() - slack;
    }
    bool operator==(const MmRect &) const = default;
};
