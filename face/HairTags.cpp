/*
 * Reads and writes a catalogue hair's tags in the face file. Find reads the section named by the
 * hair's number and splits its shape list into trimmed, lower-case keys. Suits compares a shape
 * key with those in the same way, and Lines writes the non-empty values back under the same key
 * names.
 */
#include "HairTags.h"

#include "ProfileFile.h"

#include <cctype>

namespace {

std::string trimmedLower(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    std::string out(s.substr(a, b - a));
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool HairTags::Suits(std::string_view shape) const
{
    const std::string wanted = trimmedLower(shape);
    // A blank shape never matches, even against a blank entry.
    if (wanted.empty())
        return false;
    for (const std::string &s : shapes)
        if (trimmedLower(s) == wanted)
            return true;
    return false;
}

HairTags HairTags::Find(std::string_view text, int number)
{
    const ProfileFile profile = ProfileFile::parse(text);
    const std::string section = std::to_string(number);
    HairTags t;
    const std::string list = profile.value(section, "Formatos");
    size_t start = 0;
    // The loop runs while start ≤ size, so the piece after the last comma is read; a missing comma
    // is clamped to the list's end. "oval, Longo,," gives "oval" and "longo", and empty pieces are
    // dropped.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (std::string shape = trimmedLower(std::string_view(list).substr(start, end - start));
            !shape.empty())
            t.shapes.push_back(std::move(shape));
        start = end + 1;
    }
    // The length and volume are kept as the profile gives them, not lowered here.
    t.length = profile.value(section, "Comprimento");
    t.volume = profile.value(section, "Volume");
    return t;
}

std::string HairTags::Lines(const HairTags &t, const std::string &eol)
{
    std::string out;
    // Empty values write no line, so tags without values give an empty string. Shapes are joined
    // by bare commas.
    if (!t.shapes.empty()) {
        out += "Formatos=";
        for (size_t i = 0; i < t.shapes.size(); ++i)
            out += (i ? "," : "") + t.shapes[i];
        out += eol;
    }
    if (!t.length.empty())
        out += "Comprimento=" + t.length + eol;
    if (!t.volume.empty())
        out += "Volume=" + t.volume + eol;
    return out;
}
