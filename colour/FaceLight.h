#pragma once

/** The light on the client's face as measured on the photo: mean L* and
 *  its standard deviation. Kept in the recipe, so a recipe applied again
 *  (another hair, a replay) needs no new face search. */
struct FaceLight
{
    bool measured = false;
    double lightness = 0;
    double spread = 0;

    bool operator==(const FaceLight &) const = default;
};
