#pragma once

#include <cstddef>
#include <cstdint>

class Picture24;

/**
 * Keeps recoloured hair visible. The overlay leaves out every pixel of the
 * colour of its bottom-left pixel; a recolour can turn some hair pixels
 * into exactly that colour (a pale tint on a pale background, a preset that
 * saturates to white), and they would vanish with the background.
 *
 * Hair pixels are told from background by the picture before the change:
 * whatever was not its key colour there is hair. A hair pixel that now has
 * the new key colour moves one step on its blue channel (towards the middle
 * of the range, so it never wraps). Background pixels are never touched, and
 * neither is the bottom-left pixel itself, which names the key; after a
 * mirror that pixel takes the key colour it had before, since a mirror
 * changes no colour and the corner it now holds may have been hair.
 */
class HairKeyGuard
{
public:
    /** How a pixel of the result maps back to the picture before. */
    enum class Mapping { Same, MirroredLeftRight };

    /**
     * Moves the hair pixels of `after` that equal its key colour. `before`
     * is the picture the change started from, of the same size (mirrored
     * left to right for a flip). Pictures of different sizes, or empty ones,
     * are left alone: no pixel of the result can be traced back.
     * @return the number of pixels moved.
     */
    static std::size_t KeepHairVisible(const Picture24 &before, Picture24 &after,
                                       Mapping mapping = Mapping::Same);

    /** The colour (0xRRGGBB) a hair pixel of the key colour `key` is moved to. */
    static std::uint32_t StepAwayFrom(std::uint32_t key);
};
