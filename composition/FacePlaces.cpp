#include "FacePlaces.h"

#include "HairTags.h"
#include "ProfileFile.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char *const kKeys[4] = {"Esquerda", "Topo", "Largura", "Altura"};

bool parseNumber(const std::string &text, double &out)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

std::string number(double v)
{
    // Whole pixels are written without decimals; a placement recorded from a
    // zoomed view keeps one decimal.
    char buffer[64];
    const double rounded = std::round(v * 10) / 10;
    if (rounded == std::floor(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", rounded);
    return buffer;
}

std::string section(int hair, const FaceRect &r, const std::string &eol = "\n")
{
    return "[" + std::to_string(hair) + "]" + eol + kKeys[0] + "=" + number(r.x) + eol + kKeys[1] + "=" +
           number(r.y) + eol + kKeys[2] + "=" + number(r.width) + eol + kKeys[3] + "=" + number(r.height) +
           eol;
}

// The file's own line end, so an edited file stays in one style.
std::string lineEndOf(std::string_view text)
{
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

} // namespace

std::optional<FaceRect> FacePlaces::Find(std::string_view fileText, int hair)
{
    const ProfileFile profile = ProfileFile::parse(fileText);
    const std::string name = std::to_string(hair);
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!parseNumber(profile.value(name, kKeys[i]), v[i]))
            return std::nullopt;
    if (!(v[2] > 0 && v[3] > 0))
        return std::nullopt;
    return FaceRect{v[0], v[1], v[2], v[3]};
}

std::string FacePlaces::WithPlace(std::string_view fileText, int hair, const FaceRect &place)
{
    // The reader's own decoding and section rules: the section replaced is
    // the one Find consults, whatever the line ends, mark or header spelling.
    const std::string text = ProfileFile::decode(fileText);
    const std::string wanted = std::to_string(hair);
    const std::string eol = lineEndOf(text);
    // The text goes back as UTF-8. A mark in front keeps a text editor from
    // taking it for the local code page, and keeps a no-break space that
    // starts the text from being taken for a mark.
    const bool marked = fileText.substr(0, 2) == "\xFF\xFE" || fileText.substr(0, 2) == "\xFE\xFF" ||
                        fileText.substr(0, 3) == "\xEF\xBB\xBF";
    std::string out = marked || text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? "\xEF\xBB\xBF" : "";
    for (const ProfileFile::SectionSpan &span : ProfileFile::sections(text)) {
        if (!ProfileFile::sameSection(span.name, wanted))
            continue;
        // Lines of the replaced section (its comments too) go with it; the
        // hair's tags are written again after its place.
        out.append(text, 0, span.begin);
        out += section(hair, place, eol) + HairTags::Lines(HairTags::Find(text, hair), eol);
        out.append(text, span.end, std::string::npos);
        return out;
    }
    out += text;
    if (!text.empty()) {
        if (text.back() != '\n' && text.back() != '\r')
            out += eol;
        out += eol;
    }
    out += section(hair, place, eol);
    return out;
}

std::string FacePlaces::Format(const std::map<int, FaceRect> &places, const std::map<int, HairTags> &tags)
{
    std::string out = "; Onde fica o rosto em cada cabelo desta pasta (pixels do cabelo).\n";
    if (!tags.empty())
        out += "; Formatos: os formatos de rosto que o cabelo valoriza (veja Visagismo.ini).\n";
    for (const auto &[hair, place] : places) {
        out += "\n" + section(hair, place);
        if (const auto t = tags.find(hair); t != tags.end())
            out += HairTags::Lines(t->second);
    }
    return out;
}
