/*
 * Maps slider positions to brush radii on a geometric scale and back: RadiusAt raises the max/min
 * ratio to the position's share of kSteps, and PositionFor inverts that with a logarithm, then
 * checks the neighbouring positions through RadiusAt so the round trip lands on the nearest
 * rounded radius.
 */
#include "BrushSizeScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int BrushSizeScale::RadiusAt(int position, int minRadius, int maxRadius)
{
    if (minRadius < 1 || maxRadius <= minRadius)
        return std::max(1, minRadius);
    // Example: min 2, max 120, position 50 gives t 0.5 and r = 2 × sqrt(60) ≈ 15.49, which rounds
    // to 15.
    const double t = std::clamp(position, 0, kSteps) / double(kSteps);
    const double r = minRadius * std::pow(double(maxRadius) / minRadius, t);
    return std::clamp(int(std::lround(r)), minRadius, maxRadius);
}

int BrushSizeScale::PositionFor(int radius, int minRadius, int maxRadius)
{
    if (minRadius < 1 || maxRadius <= minRadius)
        return 0;
    const double r = std::clamp(radius, minRadius, maxRadius);
    const int guess =
        int(std::lround(std::log(r / minRadius) / std::log(double(maxRadius) / minRadius) * kSteps));
    // Rounding on both sides: the neighbour may land nearer.
    int best = std::clamp(guess, 0, kSteps);
    for (int p = std::max(0, guess - 1); p <= std::min(kSteps, guess + 1); ++p)
        if (std::abs(RadiusAt(p, minRadius, maxRadius) - radius) <
            std::abs(RadiusAt(best, minRadius, maxRadius) - radius))
            best = p;
    return best;
}
