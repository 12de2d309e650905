/*
 * Plain bisection versions of the lightness-curve fit and of hair recolouring, used as references
 * in tests. Fit bisects the curve's offset until the mean of the lit half reaches the target, and
 * bisects the bright-side slope until the output spread matches the input spread times
 * contrastGain. It then applies shineGain and bisects the slope back toward 1 if too many pixels
 * would sink below black. Recolour builds a histogram of a picture's non-key pixels, fits the
 * curve to the shade's lightness, and rewrites each pixel in Lab with the shade's a and b scaled
 * by lightness.
 */
#pragma once

// The lightness curve fitted the slow, plain way: halving the range of the
// shift 18 times for every trial slope, and the slope 10 times, over all
// 256 bins. The fast fit must land on the same curve.
#include "CieLab.h"
#include "HairKeyGuard.h"
#include "HairRecolour.h"
#include "HairShade.h"
#include "LightnessCurve.h"
#include "Picture24.h"

#include <algorithm>
#include <cmath>

namespace curve_reference {

inline LightnessCurve::Curve Fit(const LightnessCurve::Histogram &h, double target, double shineGain,
                                 double contrastGain)
{
    constexpr int kBins = LightnessCurve::kBins;
    // Bins from litStart onward form the lit half, and only they count toward litMean.
    const int litStart = LightnessCurve::LitHalfStart(h);
    double n = 0, sum = 0, square = 0, litN = 0, litSum = 0;
    for (int b = 0; b < kBins; ++b) {
        const double l = LightnessCurve::BinLightness(b), k = h[std::size_t(b)];
        n += k;
        sum += k * l;
        square += k * l * l;
        if (b >= litStart) {
            litN += k;
            litSum += k * l;
        }
    }
    const double litMean = litN > 0 ? litSum / litN : 50.0;
    // Standard deviation is sqrt(E[l²] − E[l]²), clamped at zero against rounding; an empty
    // histogram gives 0.
    const double deviation = n > 0 ? std::sqrt(std::max(0.0, square / n - (sum / n) * (sum / n))) : 0.0;
    const double wanted = deviation * contrastGain;

    LightnessCurve::Curve curve{};
    double shine = 1.0;
    auto build = [&](double offset, double slope) {
        for (int b = 0; b < kBins; ++b) {
            const double d = LightnessCurve::BinLightness(b) - litMean;
            // Bins above litMean are scaled by slope times shine on top of contrastGain, and bins
            // below by contrastGain alone. For example, d = 10 with contrastGain 1, slope 2 and
            // shine 1 places the bin 20 from target + offset.
            curve[std::size_t(b)] =
                LightnessCurve::Place(target + offset, d * contrastGain * (d > 0 ? slope * shine : 1.0));
        }
    };
    struct Result
    {
        double litMean, deviation;
    };
    auto result = [&] {
        // Takes the same statistics over the curve's output values, weighted by the same bin
        // counts; an empty lit half reports target.
        double rn = 0, rs = 0, rq = 0, ln = 0, ls = 0;
        for (int b = 0; b < kBins; ++b) {
            const double l = curve[std::size_t(b)], k = h[std::size_t(b)];
            rn += k;
            rs += k * l;
            rq += k * l * l;
            if (b >= litStart) {
                ln += k;
                ls += k * l;
            }
        }
        return Result{ln > 0 ? ls / ln : target,
                      rn > 0 ? std::sqrt(std::max(0.0, rq / rn - (rs / rn) * (rs / rn))) : 0.0};
    };
    double offset = 0;
    auto fitOffset = [&](double slope) {
        double lo = -80, hi = 80;
        // 18 halvings of [-80, 80] leave an interval of 160/2^18, about 0.0006.
        for (int i = 0; i < 18; ++i) {
            const double mid = (lo + hi) / 2;
            build(mid, slope);
            (result().litMean < target ? lo : hi) = mid;
        }
        offset = (lo + hi) / 2;
        build(offset, slope);
        return result();
    };
    double lo = 1.0, hi = 6.0, slope = lo;
    // If slope 1 already gives enough spread, it is kept; if slope 6 still gives too little, 6 is
    // kept; otherwise the slope is found with 10 halvings.
    if (fitOffset(lo).deviation >= wanted) {
        slope = lo;
    } else if (fitOffset(hi).deviation <= wanted) {
        slope = hi;
    } else {
        for (int i = 0; i < 10; ++i) {
            const double mid = (lo + hi) / 2;
            (fitOffset(mid).deviation < wanted ? lo : hi) = mid;
        }
        slope = (lo + hi) / 2;
    }
    // shine stays 1 during the slope search and is set only now, so the final fitOffset refits the
    // offset with shine in place.
    shine = shineGain;
    fitOffset(slope);
    // No more than a few pixels sunk under black: the slope halved down
    // until there are not.
    auto sunk = [&] {
        double all = 0, n = 0;
        for (int b = 0; b < kBins; ++b) {
            all += h[std::size_t(b)];
            if (LightnessCurve::BinLightness(b) >= LightnessCurve::kBlack &&
                curve[std::size_t(b)] < LightnessCurve::kBlack)
                n += h[std::size_t(b)];
        }
        // Returns the share of all counted pixels whose bin is at or above kBlack but whose curve
        // value falls below it.
        return all > 0 ? n / all : 0.0;
    };
    if (sunk() > LightnessCurve::kMostSunk) {
        // safe starts at 1 and over at the chosen slope, and kSunkSteps halvings keep the largest
        // tried slope whose sunk share stays within kMostSunk.
        double safe = 1.0, over = slope;
        for (int i = 0; i < LightnessCurve::kSunkSteps; ++i) {
            const double mid = (safe + over) / 2;
            fitOffset(mid);
            (sunk() > LightnessCurve::kMostSunk ? over : safe) = mid;
        }
        slope = safe;
        fitOffset(slope);
    }
    return curve;
}

} // namespace curve_reference

namespace curve_reference {

// A hair recoloured pixel by pixel the long way: each pixel's lightness bin,
// the reference curve, the shade's hue and chroma (less in the
// shadows), back to sRGB. Small pictures only (every pixel is measured).
inline Picture24 Recolour(const Picture24 &master, const HairShade &shade)
{
    // The pixel in column 0 of the last row is taken as the key colour; pixels equal to it are
    // left out of the histogram and copied unchanged.
    const std::uint32_t key = master.pixel(0, master.height() - 1);
    auto binOf = [](std::uint32_t c) {
        return HairRecolour::LightnessBin(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF));
    };
    LightnessCurve::Histogram h{};
    for (int y = 0; y < master.height(); ++y)
        for (int x = 0; x < master.width(); ++x)
            if (master.pixel(x, y) != key)
                ++h[std::size_t(binOf(master.pixel(x, y)))];
    const LabColour target = CieLab::FromRgb(shade.rgb);
    const double targetL = std::clamp(target.L, 3.0, 97.0);
    // shineGain is 0.4 + 1.2 × 0.5 = 1.0, and contrastGain is 1.
    const LightnessCurve::Curve curve = Fit(h, targetL, 0.4 + 1.2 * 0.5, 1.0);
    Picture24 out = master;
    for (int y = 0; y < master.height(); ++y)
        for (int x = 0; x < master.width(); ++x) {
            if (master.pixel(x, y) == key)
                continue;
            const double l = curve[std::size_t(binOf(master.pixel(x, y)))];
            // k = sqrt(l / targetL) is clamped to 0.55..1.12; for example, l 25 with target 50
            // gives about 0.71, so darker pixels get less chroma.
            const double k = std::clamp(std::sqrt(std::max(l, 1.0) / std::max(targetL, 1.0)), 0.55, 1.12);
            std::uint32_t c = CieLab::ToRgb(CieLab::IntoGamut({l, target.a * k, target.b * k}));
            // A recoloured pixel that lands exactly on the key colour is stepped off it, so it is
            // not later taken for key.
            if (c == key)
                c = HairKeyGuard::StepAwayFrom(key);
            out.setPixel(x, y, c);
        }
    return out;
}

} // namespace curve_reference
