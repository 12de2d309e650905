#pragma once

#include "JsonText.h"
#include "OwnHairLook.h"

#include <string>

/**
 * The text form of her own hair as a look keeps it: the photo's size, what
 * the search made of it, the face it started from, the reduced matte (its
 * runs of equal values, as hexadecimal pairs: tens of kilobytes) and the
 * stylist's corrections as strokes.
 */
class OwnHairJson
{
public:
    static constexpr std::size_t kMaxCorrections = 10000;
    static constexpr std::size_t kMaxPoints = 100000;

    static Json Write(const OwnHairLook &look);
    /** Null reads as no search made. Otherwise false, with the faulty field
     *  (under `field`) and why in `error`, `out` untouched. */
    static bool Read(const Json &value, const std::string &field, OwnHairLook &out, std::string &error);
};
