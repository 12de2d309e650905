#pragma once

#include <cstdint>
#include <string>

/**
 * One shade of a colour chart as salons name it: a level (1 black .. 10
 * lightest blonde) and a tone after the point (.0 natural, .1 ash, ...,
 * doubles such as .66 for an intense red), its Portuguese name and the
 * colour a strand of that shade shows in good light.
 */
struct HairShade
{
    int level = 0;         ///< 0: no shade
    std::string tone;      ///< the digits after the point: "0", "1", "66"
    std::string name;      ///< "Louro Médio Acinzentado"
    std::uint32_t rgb = 0; ///< reference colour, 0xRRGGBB
    /** How the tone moves the level's natural colour: hue turn in degrees
     *  and chroma factor (kept from the chart; a line without a colour is
     *  derived from them). */
    double hueShift = 0;
    double chromaFactor = 1;

    bool IsNone() const { return level == 0; }
    /** "7.1"; empty for no shade. */
    std::string Code() const { return IsNone() ? std::string() : std::to_string(level) + "." + tone; }
    /** "7.1 Louro Médio Acinzentado"; empty for no shade. */
    std::string Caption() const { return IsNone() ? std::string() : Code() + " " + name; }

    bool operator==(const HairShade &) const = default;
};
