#include "HairKeyGuard.h"

#include "Picture24.h"

#include <cstring>

namespace {

// Bottom-up rows: memory row 0 is the bottom line, so its first pixel is
// the bottom-left one.
std::uint32_t bottomLeft(const Picture24 &p)
{
    const std::uint8_t *px = p.row(0);
    return (std::uint32_t(px[2]) << 16) | (std::uint32_t(px[1]) << 8) | px[0];
}

bool sameColour(const std::uint8_t *px, const std::uint8_t key[3])
{
    return px[0] == key[0] && px[1] == key[1] && px[2] == key[2];
}

} // namespace

std::uint32_t HairKeyGuard::StepAwayFrom(std::uint32_t key)
{
    const std::uint32_t blue = key & 0xFFu;
    return (key & 0xFFFF00u) | (blue >= 128 ? blue - 1 : blue + 1);
}

std::size_t HairKeyGuard::KeepHairVisible(const Picture24 &before, Picture24 &after, Mapping mapping)
{
    if (before.isNull() || after.isNull() || before.width() != after.width() ||
        before.height() != after.height())
        return 0;
    const std::uint32_t oldKey = bottomLeft(before);
    if (mapping == Mapping::MirroredLeftRight) {
        // A mirror keeps every colour, so the key stays the background's
        // colour; the bottom-left pixel now comes from the bottom-right one,
        // which may be hair (a long hair cut off at the bottom), and would
        // make that hair the key and show the background.
        std::uint8_t *corner = after.row(0);
        corner[0] = std::uint8_t(oldKey);
        corner[1] = std::uint8_t(oldKey >> 8);
        corner[2] = std::uint8_t(oldKey >> 16);
    }
    const std::uint32_t newKey = bottomLeft(after);
    const std::uint8_t oldBgr[3] = {std::uint8_t(oldKey), std::uint8_t(oldKey >> 8),
                                    std::uint8_t(oldKey >> 16)};
    const std::uint8_t newBgr[3] = {std::uint8_t(newKey), std::uint8_t(newKey >> 8),
                                    std::uint8_t(newKey >> 16)};
    const std::uint32_t moved = StepAwayFrom(newKey);
    const std::uint8_t movedBlue = std::uint8_t(moved);

    const int width = after.width();
    std::size_t count = 0;
    for (int r = 0; r < after.height(); ++r) {
        const std::uint8_t *from = before.row(r);
        std::uint8_t *to = after.row(r);
        for (int x = 0; x < width; ++x) {
            std::uint8_t *px = to + 3 * x;
            if (!sameColour(px, newBgr))
                continue;
            const int sourceX = mapping == Mapping::Same ? x : width - 1 - x;
            if (sameColour(from + 3 * sourceX, oldBgr))
                continue; // background: stays the key
            if (r == 0 && x == 0)
                continue; // the pixel that names the key
            px[0] = movedBlue;
            ++count;
        }
    }
    return count;
}
