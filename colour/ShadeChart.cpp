/*
 * Reads a semicolon-separated chart of hair shades in two passes. Parse first checks each line on
 * its own, recording a Portuguese message and skipping the line on any fault. It then fills in the
 * colour of shades given without one from the natural tone "0" of the same level. Load reads a
 * whole file, bounded in size, and hands the text to Parse. The lookups scan the shades in file
 * order and return pointers into the chart's own list.
 */
#include "ShadeChart.h"

#include "CieLab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr int kMaxLevel = 12;
// A chart is a few hundred short lines; anything far larger is not one.
constexpr std::streamoff kMaxBytes = 1 << 20;

std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = line.find(';', start);
        // Empty fields are kept, so "7;1;Name;;10" gives five fields with the colour empty; when
        // no ';' is left, substr takes the rest of the line.
        out.push_back(trimmed(std::string_view(line).substr(start, cut - start)));
        if (cut == std::string::npos)
            return out;
        start = cut + 1;
    }
}

bool number(const std::string &text, double &out)
{
    if (text.empty())
        return false;
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.'); // "0,45" as typed in Brazil
    char *end = nullptr;
    out = std::strtod(dotted.c_str(), &end);
    // The whole text must be consumed and the value must be finite, so "7x", "inf" and "nan" are
    // refused.
    return end && *end == '\0' && std::isfinite(out);
}

bool colour(const std::string &text, std::uint32_t &out)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    // Six hex digits read as one number give 0xRRGGBB, with red in the high byte.
    out = std::uint32_t(std::strtoul(text.c_str() + 1, nullptr, 16));
    return true;
}

bool toneText(const std::string &text)
{
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Pending
{
    HairShade shade;
    bool derived = false;
    int line = 0;
};

} // namespace

ShadeChart ShadeChart::Parse(std::string_view text, std::vector<std::string> &errors)
{
    std::vector<Pending> read;
    std::set<std::string> codes;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A three-byte marker at the very start of the first line is dropped before trimming.
        if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
            raw.erase(0, 3);
        const std::string line = trimmed(raw);
        // Only a '#' as the first non-blank character makes a comment line; a colour field later
        // in a line is not affected.
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "Linha " + std::to_string(lineNumber) + " da tabela de coloração: ";
        const std::vector<std::string> f = fieldsOf(line);
        if (f.size() < 3 || f.size() > 6) {
            errors.push_back(where + "esperava nível;tom;nome;cor;matiz;croma.");
            continue;
        }
        Pending p;
        p.line = lineNumber;
        double level = 0;
        // "7.0" passes as level 7, while "7.5" and "13" are refused.
        if (!number(f[0], level) || level != std::floor(level) || level < 1 || level > kMaxLevel) {
            errors.push_back(where + "o nível deve ser um número inteiro de 1 a " +
                             std::to_string(kMaxLevel) + ".");
            continue;
        }
        p.shade.level = int(level);
        if (!toneText(f[1])) {
            errors.push_back(where + "o tom deve ter de 1 a 3 algarismos.");
            continue;
        }
        p.shade.tone = f[1];
        p.shade.name = f[2];
        if (p.shade.name.empty()) {
            errors.push_back(where + "falta o nome do tom.");
            continue;
        }
        // Three fields, or an empty fourth, mark the shade as derived; its colour is filled in by
        // the second pass.
        const std::string colourText = f.size() > 3 ? f[3] : std::string();
        if (colourText.empty())
            p.derived = true;
        else if (!colour(colourText, p.shade.rgb)) {
            errors.push_back(where + "a cor deve ser escrita como #RRGGBB.");
            continue;
        }
        if (f.size() > 4 && !f[4].empty() &&
            (!number(f[4], p.shade.hueShift) || std::fabs(p.shade.hueShift) > 180)) {
            errors.push_back(where + "o matiz deve ser um número de -180 a 180.");
            continue;
        }
        if (f.size() > 5 && !f[5].empty() &&
            (!number(f[5], p.shade.chromaFactor) || p.shade.chromaFactor < 0 || p.shade.chromaFactor > 5)) {
            errors.push_back(where + "o croma deve ser um número de 0 a 5.");
            continue;
        }
        // Derived shades of a level are built from its natural tone, so the natural tone must
        // carry its own colour. This also means no natural shade found in the second pass is
        // itself derived.
        if (p.derived && p.shade.tone == "0") {
            errors.push_back(where + "o tom natural precisa de uma cor.");
            continue;
        }
        // Codes must be unique: the first line with a code is kept, and later ones are reported.
        if (!codes.insert(p.shade.Code()).second) {
            errors.push_back(where + "o tom " + p.shade.Code() + " já foi definido.");
            continue;
        }
        read.push_back(std::move(p));
    }

    ShadeChart chart;
    // This pass runs after every line is read, so a derived shade may come before its level's
    // natural tone in the file.
    for (Pending &p : read) {
        if (p.derived) {
            const auto natural = std::find_if(read.begin(), read.end(), [&](const Pending &o) {
                return o.shade.level == p.shade.level && o.shade.tone == "0";
            });
            if (natural == read.end()) {
                errors.push_back("Linha " + std::to_string(p.line) +
                                 " da tabela de coloração: sem cor e sem o tom natural do nível " +
                                 std::to_string(p.shade.level) + " para derivá-la.");
                continue;
            }
            const LabColour base = CieLab::FromRgb(natural->shade.rgb);
            // The natural colour's hue is turned by hueShift degrees and its chroma scaled by
            // chromaFactor at the same L*, then brought into gamut before conversion back to
            // bytes.
            const double hue = (CieLab::Hue(base) + p.shade.hueShift) * 3.14159265358979323846 / 180.0;
            const double chroma = CieLab::Chroma(base) * p.shade.chromaFactor;
            p.shade.rgb =
                CieLab::ToRgb(CieLab::IntoGamut({base.L, chroma * std::cos(hue), chroma * std::sin(hue)}));
        }
        chart.m_shades.push_back(std::move(p.shade));
    }
    return chart;
}

ShadeChart ShadeChart::Load(const std::string &path, std::vector<std::string> &errors)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        errors.push_back("A tabela de coloração não foi encontrada: " + path);
        return {};
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1 and is refused along with any file over 1 MiB.
    if (size < 0 || size > kMaxBytes) {
        errors.push_back("A tabela de coloração é grande demais: " + path);
        return {};
    }
    file.seekg(0);
    std::string text(std::size_t(size), '\0');
    file.read(text.data(), size);
    return Parse(text, errors);
}

const HairShade *ShadeChart::Find(const std::string &code) const
{
    for (const HairShade &s : m_shades)
        if (s.Code() == code)
            return &s;
    return nullptr;
}

const HairShade *ShadeChart::At(int level, const std::string &tone) const
{
    for (const HairShade &s : m_shades)
        if (s.level == level && s.tone == tone)
            return &s;
    return nullptr;
}

std::vector<int> ShadeChart::Levels() const
{
    std::set<int> levels;
    for (const HairShade &s : m_shades)
        levels.insert(s.level);
    // The set has already sorted the levels and removed duplicates.
    return {levels.begin(), levels.end()};
}

std::vector<std::string> ShadeChart::Tones() const
{
    std::vector<std::string> tones;
    for (const HairShade &s : m_shades)
        if (std::find(tones.begin(), tones.end(), s.tone) == tones.end())
            tones.push_back(s.tone);
    // Shorter tones sort first, so digit strings without leading zeros come out in numeric order:
    // "10", "2", "0" become "0", "2", "10".
    std::stable_sort(tones.begin(), tones.end(), [](const std::string &a, const std::string &b) {
        if (a.size() != b.size())
            return a.size() < b.size();
        return a < b;
    });
    return tones;
}
