#pragma once

#include <array>
#include <cstdint>

/**
 * The curve a recolour puts a hair's lightness through: every L* bin of the
 * hair gets the L* it takes in the new shade. The lit half's mean lands on
 * the shade's lightness and the spread of the strands' light stays the
 * hair's own (times a contrast gain), the shine steepening the lit side.
 * Near black and white the curve bends so strands keep apart there.
 *
 * Fitting it is what a recolour spends most of its time on besides the
 * pixels, and a slider drag fits it on every step: only the bins the hair
 * uses take part, and the shift and slope are found by a bracketed secant
 * search that needs a handful of trials where halving needed dozens.
 */
class LightnessCurve
{
public:
    static constexpr int kBins = 256;
    using Histogram = std::array<std::uint32_t, kBins>;
    using Curve = std::array<double, kBins>;

    /** Lightness (L*) under which a pixel reads as black (a little over 3,
     *  which the colours' rounding to whole levels may take off); a recolour
     *  sinks at most kMostSunk of a hair's pixels under it that were above
     *  it, narrowing the hair's spread rather (kSunkSteps halvings of the
     *  lit side's slope find how far). */
    static constexpr double kBlack = 3.2;
    static constexpr double kMostSunk = 0.04;
    static constexpr int kSunkSteps = 24;

    /** Bin b stands for L* = b x 100 / 255. */
    static double BinLightness(int bin) { return bin * 100.0 / 255.0; }

    /** The lit half of a hair: its brighter half by count, from the
     *  returned bin up (the bin holding the median is counted in). */
    static int LitHalfStart(const Histogram &histogram);

    /** The curve for a hair of this histogram whose lit half is to sit at
     *  `targetLightness`; `shineGain` steepens the lit side after the
     *  spread is fitted, `contrastGain` scales the wanted spread. */
    static Curve Fit(const Histogram &histogram, double targetLightness, double shineGain,
                     double contrastGain);

    /** Where a source bin `distance` L* from the lit mean lands around
     *  `centre`: straight near the centre, bending to approach (never
     *  reach) black and white. */
    static double Place(double centre, double distance);
};
