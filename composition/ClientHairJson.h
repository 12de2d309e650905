#pragma once

#include "ClientHairLayer.h"
#include "JsonText.h"

#include <string>

/**
 * The text form of the client-hair layer: its strokes (radius and the
 * centre's path as x, y pairs). The fills are not written; they are made
 * again from the strokes over the photo read with them.
 */
class ClientHairJson
{
public:
    /** Largest number of strokes, and of points in one, a text may claim. */
    static constexpr std::size_t kMaxStrokes = 10000;
    static constexpr std::size_t kMaxPoints = 100000;

    static Json Write(const ClientHairLayer &layer);
    /** Null reads as an empty layer. Otherwise false, with the faulty
     *  field (under `field`) and why in `error`, `out` untouched. */
    static bool Read(const Json &value, const std::string &field, ClientHairLayer &out, std::string &error);
};
