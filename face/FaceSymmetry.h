#pragma once

#include "FaceDetector.h"

#include <optional>

class Picture24;

/**
 * The roll of a face read from its mirror symmetry: the turn at which the
 * face box's content best matches its own mirror image about an upright
 * axis. Unlike the eye search it needs no visible eyes, so it still reads a
 * head whose eyes hide behind heavy rims or glare.
 */
class FaceSymmetry
{
public:
    /** Largest roll it looks for either way; a face rolled further is
     *  reported as not found, never as this. */
    static constexpr double kReach = 12;

    /** Degrees the face is turned clockwise on the screen (as the line
     *  through the eyes would be), or nothing when no turn within kReach
     *  stands out. `box` is the face detector's box, in picture pixels. */
    static std::optional<double> Roll(const Picture24 &picture, const FaceRect &box);
};
