#pragma once

#include "HairShade.h"

#include <string>
#include <string_view>
#include <vector>

/**
 * The salon's shade chart, read from a text file in the salon folder so a
 * salon can add its brand's line. One shade a line, fields split by ";":
 *
 *     level;tone;name;colour;hue turn;chroma factor
 *     7;1;Louro Médio Acinzentado;#8F8270;25;0.45
 *
 * Blank lines and lines starting with "#" are skipped. The colour may be
 * left empty: the shade is then the same level's natural (tone 0) colour
 * turned by the hue and scaled by the chroma factor. A line that cannot be
 * read is refused with a message naming it; the others are kept.
 */
class ShadeChart
{
public:
    static constexpr const char *kFileName = "Coloracao.txt";

    /** Reads the chart's text; one message (Portuguese) per refused line. */
    static ShadeChart Parse(std::string_view text, std::vector<std::string> &errors);
    /** Reads the file at `path`; a missing file is one message. */
    static ShadeChart Load(const std::string &path, std::vector<std::string> &errors);

    const std::vector<HairShade> &Shades() const { return m_shades; }
    bool IsEmpty() const { return m_shades.empty(); }
    /** The shade of code "7.1"; null when the chart has none. */
    const HairShade *Find(const std::string &code) const;
    const HairShade *At(int level, const std::string &tone) const;
    /** The levels present, lightest last. */
    std::vector<int> Levels() const;
    /** The tones present: single digits first in order, then the doubles. */
    std::vector<std::string> Tones() const;

private:
    std::vector<HairShade> m_shades;
};
