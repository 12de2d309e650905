#pragma once

#include "CompositionModel.h"

/**
 * Fitting a hair to a tilted head: the hair is turned with the line through
 * the eyes, and moved so that the face's place in the hair stays on the
 * face once the hair turns about its own centre.
 */
class TiltFit
{
public:
    /** A tilt below this is left upright: it would not show, and an upright
     *  hair keeps its exact, unresampled drawing on the screen. */
    static constexpr double kLeastTurn = 1.5;
    /** Nor does the program follow a head rolled further than this. */
    static constexpr double kMostTurn = 45;

    /** A roll read from the face's symmetry alone (its eyes not seen) is
     *  followed only from this on: below it a parting or side light moves
     *  that reading as much as the head does. */
    static constexpr double kLeastSymmetryTurn = 5;

    /** The hair's angle for a head whose eyes roll by `roll` degrees. */
    static double HairAngle(double roll, bool rollKnown);
    /** The same for a roll that may come from the face's symmetry. */
    static double HairAngle(double roll, bool rollKnown, bool bySymmetry);

    /** `placed` moved so that photo point (x, y), which it covers upright,
     *  lies at the same photo point once the hair is turned by `degrees`
     *  (clockwise on the screen) about the rectangle's centre. */
    static PhotoRect KeepingPoint(const PhotoRect &placed, double x, double y, double degrees);
};
