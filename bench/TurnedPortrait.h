#pragma once

#include "Picture24.h"

#include <cstdint>
#include <string>

/** A sample portrait enlarged evenly to `share` of the backdrop and turned
 *  by `degrees` about its middle, for the face benchmarks at 24 MP. */
struct TurnedPortrait
{
    std::string file; ///< in the sample photos' folder
    int width = 4000;
    int height = 6000;
    std::uint32_t backdrop = 0x5A6EA0;
    double share = 0.95;

    Picture24 Turned(double degrees) const;
};
