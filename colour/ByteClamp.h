#pragma once

// Kept apart from the effects so the effect tables and the plan that runs
// them can share the clamps without including each other.

/** 0 below 0, 255 above 255, else v. */
constexpr int ClampToByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

/** high above high, else low below low, else v (high wins if low > high). */
constexpr int ClampToRange(int v, int low, int high)
{
    return v > high ? high : (v < low ? low : v);
}
