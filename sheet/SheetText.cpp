/*
 * Fits UTF-8 text to a width using only the caller's measure function. Wrap splits at newlines,
 * packs words greedily and breaks overlong words between characters, then cuts the result to
 * maxLines and marks the cut with the ellipsis; Elide flattens the text to one line and shortens
 * it. Every cut falls on the start of a character, found by skipping UTF-8 continuation bytes.
 */
#include "SheetText.h"

namespace {
bool continuation(unsigned char c)
{
    // Continuation bytes have the bit pattern 10xxxxxx; every other byte starts a character.
    return (c & 0xC0) == 0x80;
}

/** Byte length of the longest prefix of whole characters not wider than
 *  `width`; at least one character when `atLeastOne`. */
std::size_t fittingPrefix(const std::string &text, double width, const SheetText::Measure &measure,
                          bool atLeastOne)
{
    std::size_t best = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && continuation(static_cast<unsigned char>(text[next])))
            ++next;
        // The whole prefix is measured each time rather than summed character by character, so the
        // font's spacing between characters counts.
        if (measure(text.substr(0, next)) > width)
            break;
        best = end = next;
    }
    // Forcing one character keeps Wrap's splitting loop moving when even a single character is
    // wider than the box.
    if (best == 0 && atLeastOne && !text.empty()) {
        best = 1;
        while (best < text.size() && continuation(static_cast<unsigned char>(text[best])))
            ++best;
    }
    return best;
}

void dropLastCharacter(std::string &text)
{
    if (text.empty())
        return;
    std::size_t cut = text.size() - 1;
    while (cut > 0 && continuation(static_cast<unsigned char>(text[cut])))
        --cut;
    text.erase(cut);
}

std::string shortened(std::string line, double width, const SheetText::Measure &measure)
{
    while (!line.empty()) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // Trailing spaces are stripped first so the ellipsis follows the last visible character.
        if (measure(line + SheetText::kEllipsis) <= width)
            return line + SheetText::kEllipsis;
        dropLastCharacter(line);
    }
    return measure(SheetText::kEllipsis) <= width ? SheetText::kEllipsis : std::string();
}

std::vector<std::string> words(const std::string &paragraph)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : paragraph) {
        // Runs of spaces, tabs and carriage returns collapse; newlines never arrive here because
        // Wrap splits paragraphs at them first.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}
} // namespace

std::vector<std::string> SheetText::Wrap(const std::string &text, double width, int maxLines,
                                         const Measure &measure)
{
    std::vector<std::string> lines;
    if (maxLines <= 0 || !(width > 0))
        return lines;
    // Every line is laid out first; only then is it known whether the last
    // one kept must say that more follows.
    std::size_t start = 0;
    // The bound includes text.size(), so text ending in a newline yields a final empty paragraph
    // and empty text yields one empty line; both are dropped below.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string current;
        for (std::string &word : words(text.substr(start, end - start))) {
            std::string candidate = current.empty() ? word : current + ' ' + word;
            if (measure(candidate) <= width) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty())
                lines.push_back(std::move(current));
            current = std::move(word);
            while (measure(current) > width) {
                const std::size_t cut = fittingPrefix(current, width, measure, true);
                lines.push_back(current.substr(0, cut));
                current.erase(0, cut);
            }
        }
        // Pushed even when empty, so a blank line between paragraphs survives as an empty line.
        lines.push_back(std::move(current));
        start = end + 1;
    }
    while (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();

    // Example: 5 laid-out lines with maxLines 3 keeps the first 3 and ends the third with the
    // ellipsis.
    const bool more = static_cast<int>(lines.size()) > maxLines;
    if (more)
        lines.resize(static_cast<std::size_t>(maxLines));
    for (std::string &line : lines)
        if (measure(line) > width) // a single character wider than the box
            line = shortened(line, width, measure);
    if (more)
        lines.back() = shortened(lines.back(), width, measure);
    // shortened returns empty when not even the ellipsis fits, so such lines are removed here.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string SheetText::Elide(const std::string &text, double width, const Measure &measure)
{
    std::string flat = text;
    for (char &c : flat)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    if (measure(flat) <= width)
        return flat;
    return shortened(flat, width, measure);
}
