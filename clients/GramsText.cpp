/*
 * Reads and writes gram amounts. Parse trims blanks and one final g, then reads digits around at
 * most one comma or point by hand, so the desktop's locale plays no part, and it refuses values
 * over kMax. Format prints to three decimals, drops trailing zeros and turns the point into a
 * comma.
 */
#include "GramsText.h"

#include <cmath>
#include <cstdio>

std::optional<double> GramsText::Parse(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    // Blank input counts as zero grams, not as a failure.
    if (begin == end)
        return 0.0;
    if (text[end - 1] == 'g' || text[end - 1] == 'G') {
        --end;
        while (end > begin && blank(text[end - 1]))
            --end;
        if (begin == end)
            return std::nullopt; // a unit without its number
    }
    // For "15,25", whole becomes 15; then scale 0.1 adds 0.2 and scale 0.01 adds 0.05.
    double whole = 0, fraction = 0, scale = 1;
    bool separator = false, digits = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (separator) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
                // Checking inside the loop stops a long run of digits early: "100001" is refused
                // at its sixth digit.
                if (whole > kMax)
                    return std::nullopt;
            }
        } else if ((c == ',' || c == '.') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // Separators alone, such as "," or ".", are refused.
    if (!digits)
        return std::nullopt;
    const double value = whole + fraction;
    // A whole part of exactly kMax plus a fraction, such as "100000,5", fails only here.
    if (value > kMax)
        return std::nullopt;
    return value;
}

std::string GramsText::Format(double grams)
{
    // NaN and the infinities print as "0".
    if (!std::isfinite(grams))
        return "0";
    char buffer[64];
    // "%.3f" rounds to three places. 1.23456 becomes "1.235"; 15.5 becomes "15.500", then "15.5",
    // then "15,5"; 40 becomes "40.000", then "40.", then "40".
    std::snprintf(buffer, sizeof buffer, "%.3f", grams);
    std::string s = buffer;
    // Trailing zeros and a bare separator go; the point becomes a comma.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    for (char &c : s)
        if (c == '.')
            c = ',';
    // A small negative value such as -0.0001 prints as "-0.000" and is trimmed to "-0"; it is
    // shown as "0".
    return s == "-0" ? "0" : s;
}
