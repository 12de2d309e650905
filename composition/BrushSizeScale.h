#pragma once

/**
 * The brush size slider's scale: each step makes the brush the same share
 * larger, so small brushes (the hair's edge) get as much of the slider as
 * large ones (a whole side of the head), instead of the first third of a
 * straight scale already reaching a large brush.
 */
class BrushSizeScale
{
public:
    /** Slider positions 0 ... kSteps. */
    static constexpr int kSteps = 100;

    /** The radius (`minRadius` ... `maxRadius`, screen pixels) at a slider
     *  position; positions outside the slider are taken as its ends. */
    static int RadiusAt(int position, int minRadius, int maxRadius);
    /** The position whose radius is nearest `radius`. */
    static int PositionFor(int radius, int minRadius, int maxRadius);
};
