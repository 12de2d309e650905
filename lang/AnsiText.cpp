/*
 * Turns a language file's raw bytes into UTF-8 and moves text between UTF-8 and code points.
 * decodeFile chooses how to read the bytes: a UTF-16 byte order mark sends them through
 * utf16ToUtf8, text that passes isValidUtf8 is kept, and anything else goes through
 * windows1252ToUtf8. utf8SequenceLength is the one UTF-8 reader, shared by isValidUtf8 and
 * toCodePoints, and appendUtf8 is the writer every conversion uses. foldCase maps single code
 * points so that names can be compared without regard to case.
 */
#include "AnsiText.h"

namespace {

// 0x80-0x9F of Windows-1252; zero marks the five undefined bytes.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// An odd trailing byte is ignored, since units counts only whole pairs. A high surrogate followed
// by a low one is joined: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf16ToUtf8(std::string_view bytes, bool littleEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return littleEndian ? char32_t(a | (b << 8)) : char32_t((a << 8) | b);
    };
    for (size_t i = 0; i < units; ++i) {
        char32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AnsiText::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate left unpaired, such as a high one at the end or a low one on its own,
        // becomes U+FFFD rather than being encoded.
        if (u >= 0xD800 && u <= 0xDFFF)
            u = 0xFFFD;
        AnsiText::appendUtf8(out, u);
    }
    return out;
}

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is malformed.
size_t utf8SequenceLength(std::string_view bytes, size_t i, char32_t *codePoint)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        *codePoint = b0;
        return 1;
    }
    size_t len;
    char32_t cp;
    char32_t minimum;
    // The lead byte fixes the length and the smallest code point that length may carry, so an
    // overlong form can be caught later.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input counts as malformed, so the loop never reads past
    // the end.
    if (i + len > bytes.size())
        return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, which is
    // at least 0x800, so the length is 3.
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, which is below the two-byte minimum of 0x80, so the overlong form is
    // rejected.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return len;
}

} // namespace

// The byte count follows from the value alone: 0x20AC is below 0x10000, so it is written as the
// three bytes E2 82 AC.
void AnsiText::appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool AnsiText::isValidUtf8(std::string_view bytes)
{
    // Stops at the first malformed sequence; empty input counts as valid.
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t len = utf8SequenceLength(bytes, i, &cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string AnsiText::windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        // For 0x80 to 0x9F the table's value is used unless it is zero, in which case the byte
        // itself is kept as the code point. Every other byte is already the code point of the same
        // number.
        if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0)
            cp = kHighControls[b - 0x80];
        appendUtf8(out, cp);
    }
    return out;
}

std::string AnsiText::decodeFile(std::string_view bytes)
{
    // The UTF-16 marks are checked before the UTF-8 one and are dropped before decoding.
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFF && b1 == 0xFE)
            return utf16ToUtf8(bytes.substr(2), true);
        if (b0 == 0xFE && b1 == 0xFF)
            return utf16ToUtf8(bytes.substr(2), false);
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // One invalid sequence anywhere sends the whole file through Windows-1252.
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

std::u32string AnsiText::toCodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const size_t len = utf8SequenceLength(utf8, i, &cp);
        // A malformed byte yields one U+FFFD and the scan moves on by a single byte, so the next
        // valid sequence is still found.
        if (len == 0) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

std::string AnsiText::fromCodePoints(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

char32_t AnsiText::foldCase(char32_t cp)
{
    // ASCII capitals gain 0x20; other code points below 0xC0 come back unchanged.
    if (cp >= 'A' && cp <= 'Z')
        return cp + 0x20;
    if (cp < 0xC0)
        return cp;
    // Latin-1 capitals, except the multiplication sign.
    if (cp <= 0xDE)
        return cp == 0xD7 ? cp : cp + 0x20;
    // Latin Extended-A: capital/small pairs, even/odd up to U+0137, odd/even
    // from U+0139 to U+0148, even/odd again from U+014A to U+0177.
    if (cp >= 0x100 && cp <= 0x137)
        return cp | 1;
    // In this range the capitals are odd: 0x139 becomes 0x13A, and 0x13A itself is kept.
    if (cp >= 0x139 && cp <= 0x148)
        return (cp & 1) ? cp + 1 : cp;
    // For example, 0x14A | 1 gives 0x14B.
    if (cp >= 0x14A && cp <= 0x177)
        return cp | 1;
    // This capital's small form lies back in Latin-1, outside the pairing pattern.
    if (cp == 0x178)
        return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E)
        return (cp & 1) ? cp + 1 : cp;
    // Greek and Cyrillic capitals.
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2)
        return cp + 0x20;
    if (cp >= 0x410 && cp <= 0x42F)
        return cp + 0x20;
    // For example, 0x400 + 0x50 gives 0x450.
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 0x50;
    // Anything else, including code points that are already small, is returned as given.
    return cp;
}
