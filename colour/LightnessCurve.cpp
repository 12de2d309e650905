#include "LightnessCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The curve's ends approach black and white without reaching them, so
// the strands keep apart in the deepest shadow and the brightest shine.
constexpr double kFloor = 1.0;
constexpr double kCeiling = 99.0;

struct Spread
{
    double litMean = 0;
    double deviation = 0;
};

// The bins a hair uses, as distances from its lit mean.
struct UsedBins
{
    std::vector<double> distance;
    std::vector<double> count;
    std::vector<unsigned char> lit;
    double total = 0;
    double litTotal = 0;
};

/**
 * Finds x in [lo, hi] with f(x) = 0 for an increasing f, by regula falsi
 * with the Illinois fix (the side that stays put has its value halved, so
 * neither end sticks). Where f keeps one sign over the whole range the
 * nearer end is the answer.
 */
template <typename F> double solveIncreasing(F &&f, double lo, double hi, double tolerance)
{
    double flo = f(lo), fhi = f(hi);
    if (flo >= 0)
        return lo;
    if (fhi <= 0)
        return hi;
    int side = 0;
    double x = lo;
    for (int i = 0; i < 60; ++i) {
        x = (lo * fhi - hi * flo) / (fhi - flo);
        if (!(x > lo && x < hi)) // rounding at a collapsed bracket
            x = (lo + hi) / 2;
        const double fx = f(x);
        if (std::fabs(fx) <= tolerance || hi - lo <= 1e-9)
            return x;
        if (fx < 0) {
            lo = x;
            flo = fx;
            if (side == -1)
                fhi /= 2;
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (side == 1)
                flo /= 2;
            side = 1;
        }
    }
    return x;
}

} // namespace

double LightnessCurve::Place(double centre, double d)
{
    // Below, the approach to black is slow (its tail falls as one over the
    // distance): a photo's deep shadows, far under its lit strands, stay
    // apart instead of all landing on black.
    if (d < 0 && centre > kFloor)
        return kFloor + (centre - kFloor) / (1 - d / (centre - kFloor));
    if (d > 0 && centre < kCeiling)
        return kCeiling - (kCeiling - centre) * std::exp(-d / (kCeiling - centre));
    return centre;
}

int LightnessCurve::LitHalfStart(const Histogram &h)
{
    std::uint64_t total = 0;
    for (std::uint32_t n : h)
        total += n;
    // The median by count: the same pixels stay the lit half through any
    // curve that keeps their order.
    if (total == 0)
        return 0;
    std::uint64_t seen = 0;
    for (int b = kBins - 1; b >= 0; --b) {
        seen += h[std::size_t(b)];
        if (2 * seen >= total)
            return b;
    }
    return 0;
}

LightnessCurve::Curve LightnessCurve::Fit(const Histogram &h, double targetLightness, double shineGain,
                                          double contrastGain)
{
    // The lit half is the source's own: the curve keeps the order of the
    // pixels, and measuring it on the result would let a steep lit side
    // shrink it to a few bright pixels.
    const int litStart = LitHalfStart(h);
    Spread before;
    {
        double n = 0, sum = 0, square = 0, litN = 0, litSum = 0;
        for (int b = 0; b < kBins; ++b) {
            const double l = BinLightness(b), k = h[std::size_t(b)];
            n += k;
            sum += k * l;
            square += k * l * l;
            if (b >= litStart) {
                litN += k;
                litSum += k * l;
            }
        }
        before.litMean = litN > 0 ? litSum / litN : 50.0;
        if (n > 0)
            before.deviation = std::sqrt(std::max(0.0, square / n - (sum / n) * (sum / n)));
    }
    UsedBins used;
    for (int b = 0; b < kBins; ++b) {
        if (h[std::size_t(b)] == 0)
            continue;
        used.distance.push_back(BinLightness(b) - before.litMean);
        used.count.push_back(h[std::size_t(b)]);
        used.lit.push_back(b >= litStart);
        used.total += h[std::size_t(b)];
        if (b >= litStart)
            used.litTotal += h[std::size_t(b)];
    }
    const double wantedDeviation = before.deviation * contrastGain;

    // Only the lit side steepens: near black the shadows have no room
    // left, and the strands' light must show somewhere.
    auto lands = [&](double d, double offset, double litSlope) {
        return Place(targetLightness + offset, d * contrastGain * (d > 0 ? litSlope : 1.0));
    };
    // The result judged as anyone measuring the picture would.
    auto result = [&](double offset, double litSlope) {
        double sum = 0, square = 0, litSum = 0;
        for (std::size_t i = 0; i < used.distance.size(); ++i) {
            const double l = lands(used.distance[i], offset, litSlope), k = used.count[i];
            sum += k * l;
            square += k * l * l;
            if (used.lit[i])
                litSum += k * l;
        }
        Spread r;
        r.litMean = used.litTotal > 0 ? litSum / used.litTotal : targetLightness;
        if (used.total > 0) {
            const double mean = sum / used.total;
            r.deviation = std::sqrt(std::max(0.0, square / used.total - mean * mean));
        }
        return r;
    };
    // Near black and white the ends bend: the shift that keeps the lit
    // half's mean on the target for a slope of the lit side.
    auto offsetFor = [&](double litSlope) {
        return solveIncreasing(
            [&](double offset) { return result(offset, litSlope).litMean - targetLightness; }, -80.0, 80.0,
            1e-5);
    };
    // The slope that keeps the spread; the spread is fitted without the
    // shine, then the shine is laid on.
    if (used.total <= 0) { // no hair: its lightness straight onto the target
        Curve flat{};
        for (int b = 0; b < kBins; ++b)
            flat[std::size_t(b)] = lands(BinLightness(b) - before.litMean, 0.0, 1.0);
        return flat;
    }
    double slope =
        solveIncreasing([&](double s) { return result(offsetFor(s), s).deviation - wantedDeviation; }, 1.0,
                        6.0, 1e-5 * std::max(1.0, wantedDeviation));
    // A spread too wide for a dark shade is had by steepening the lit side
    // and sinking the middle, and a photo's deep shadows, far under its lit
    // strands, then land on black all together. The lit side is steepened
    // only so far as leaves no more than a few of the hair's pixels sunk
    // under black that were not so before.
    auto sunk = [&](double litSlope) {
        const double offset = offsetFor(litSlope);
        double n = 0;
        for (std::size_t i = 0; i < used.distance.size(); ++i)
            if (used.distance[i] + before.litMean >= kBlack &&
                lands(used.distance[i], offset, litSlope) < kBlack)
                n += used.count[i];
        return n / used.total;
    };
    if (sunk(slope * shineGain) > kMostSunk) {
        double safe = 1.0, over = slope;
        for (int i = 0; i < kSunkSteps; ++i) {
            const double mid = (safe + over) / 2;
            (sunk(mid * shineGain) > kMostSunk ? over : safe) = mid;
        }
        slope = safe;
    }
    const double litSlope = slope * shineGain;
    const double offset = offsetFor(litSlope);

    Curve curve{};
    for (int b = 0; b < kBins; ++b)
        curve[std::size_t(b)] = lands(BinLightness(b) - before.litMean, offset, litSlope);
    return curve;
}
