#pragma once

#include <optional>
#include <string>

/**
 * Grams in a colour formula as a stylist types and reads them. Typed: a
 * number with a decimal comma or point ("15,5", "15.5", "15", ",5"),
 * blanks and a final "g" allowed, whatever the desktop's language; nothing
 * typed is 0. Anything else (letters, two separators, a sign, thousands
 * groups, more than kMax) is refused rather than read as 0. Shown: in
 * Brazilian decimals without trailing zeros ("15,5").
 */
class GramsText
{
public:
    static constexpr double kMax = 100000;

    static std::optional<double> Parse(const std::string &text);
    static std::string Format(double grams);
};
