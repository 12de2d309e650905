/*
 * Builds a save name from a person's name and a date, cleaning the name into something usable as a
 * file name, and falls back from the client's name to the photo's name and then to a fixed name.
 */
#include "SuggestedName.h"

#include <cstdio>
#include <cstring>

namespace {

std::string cleaned(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool refused = c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", ch) != nullptr;
        const char kept = refused ? ' ' : ch;
        // Refused characters become spaces, and a space is dropped at the start or after another
        // space, so "a//b" becomes "a b".
        if (kept == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += kept;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    // Cut before a continuation byte, never inside a character.
    if (out.size() > SuggestedName::kMaxPersonBytes) {
        std::size_t end = SuggestedName::kMaxPersonBytes;
        // If byte 80 is the second byte of a two-byte character that starts at 79, end moves to 79
        // and the whole character is dropped.
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
            --end;
        out.resize(end);
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    // "." and ".." name folders; a leading dot hides the file.
    while (!out.empty() && out.front() == '.')
        out.erase(0, 1);
    return out;
}

} // namespace

std::string SuggestedName::Make(const std::string &client, const std::string &photo, int year, int month,
                                int day)
{
    std::string who = cleaned(client);
    if (who.empty())
        who = cleaned(photo);
    if (who.empty())
        who = "Quenda";
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return who + ' ' + date;
}
