/*
 * Converts between 8-bit sRGB and CIE L*a*b* with a D65 white, and measures CIEDE2000 differences.
 * The forward path decodes each channel through a 256-entry linear-light table, applies the
 * sRGB-to-XYZ matrix, divides by the white and applies the piecewise Lab function. The reverse
 * path undoes each step and gamma-encodes. InGamut follows the reverse path but stops in linear
 * light, and IntoGamut bisects on chroma using it.
 */
#include "CieLab.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// D65 reference white.
constexpr double kXn = 0.95047;
constexpr double kYn = 1.0;
constexpr double kZn = 1.08883;
// These are the CIE constants where the cube-root part of the Lab function meets its linear part,
// so labF and labFInverse join without a jump.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

const std::array<double, 256> &linearTable()
{
    // The table is built once, on first use; a function-local static is initialised exactly once,
    // even when several threads call at the same time.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // This is the sRGB decoding curve, linear below 0.04045 and a 2.4 power above, so
            // index 0 gives 0 and index 255 gives 1.
            t[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

double labF(double t)
{
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double cube = f * f * f;
    // The cube, not f, is compared with kEpsilon, so the branch matches labF's: an f above the
    // cube root of kEpsilon inverts through the cube.
    return cube > kEpsilon ? cube : (116.0 * f - 16.0) / kKappa;
}

double gammaEncode(double linear)
{
    // Nothing is clamped here: negative or above-1 linear values come out of 0..1 and are clamped
    // only in ToRgb.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// Lab to unclamped sRGB channels in 0..1.
void toUnitRgb(const LabColour &lab, double &r, double &g, double &b)
{
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double x = kXn * labFInverse(fx);
    const double y = kYn * labFInverse(fy);
    const double z = kZn * labFInverse(fz);
    r = gammaEncode(3.2404542 * x - 1.5371385 * y - 0.4985314 * z);
    g = gammaEncode(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z);
    b = gammaEncode(0.0556434 * x - 0.2040259 * y + 1.0572252 * z);
}

double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

double CieLab::Linear(int channel)
{
    // Out-of-range channels are clamped first, so Linear(300) reads entry 255 and returns 1, and
    // Linear(-4) returns 0.
    return linearTable()[std::size_t(std::clamp(channel, 0, 255))];
}

double CieLab::LightnessFromY(double y)
{
    return 116.0 * labF(y / kYn) - 16.0;
}

double CieLab::YFromLightness(double lightness)
{
    return kYn * labFInverse((lightness + 16.0) / 116.0);
}

LabColour CieLab::FromRgb(int red, int green, int blue)
{
    const double r = Linear(red), g = Linear(green), b = Linear(blue);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    // Example: white (255,255,255) gives x, y, z equal to the white point, because each matrix row
    // sums to kXn, kYn and kZn. So fx = fy = fz = 1, and the result is L 100, a 0, b 0.
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

LabColour CieLab::FromRgb(std::uint32_t rgb)
{
    // Red comes from bits 16..23 and blue from the lowest byte: 0x336699 gives red 0x33, green
    // 0x66 and blue 0x99.
    return FromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

std::uint32_t CieLab::ToRgb(const LabColour &lab)
{
    double r, g, b;
    toUnitRgb(lab, r, g, b);
    // Values are clamped before rounding, so 1.2 gives 255 and 0.5 gives lround(127.5) = 128.
    auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

bool CieLab::InGamut(const LabColour &lab)
{
    // Judged in linear light against the limits decoded once: the sRGB
    // curve is increasing, so this is the same test as on encoded values
    // without three powers per call (the gamut search makes dozens).
    static const double lo = -0.5 / 255.0 / 12.92;
    // hi is the linear value of an encoded 1 plus half a step. lo is minus half a step on the
    // straight part of the curve, so any channel that would round into 0..255 passes.
    static const double hi = std::pow((1.0 + 0.5 / 255.0 + 0.055) / 1.055, 2.4);
    const double fy = (lab.L + 16.0) / 116.0;
    const double x = kXn * labFInverse(fy + lab.a / 500.0);
    const double y = kYn * labFInverse(fy);
    const double z = kZn * labFInverse(fy - lab.b / 200.0);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return r >= lo && r <= hi && g >= lo && g <= hi && b >= lo && b <= hi;
}

LabColour CieLab::IntoGamut(const LabColour &lab)
{
    if (InGamut(lab))
        return lab;
    // Bisection on the chroma: grey of any lightness in 0..100 is inside.
    double inside = 0.0, outside = 1.0;
    // Each pass halves the interval, so after 24 passes the chroma factor is within 2^-24 of the
    // boundary. Because inside starts at 0, grey of the same lightness is returned if no tested
    // factor passes.
    for (int i = 0; i < 24; ++i) {
        const double k = (inside + outside) / 2;
        if (InGamut({lab.L, lab.a * k, lab.b * k}))
            inside = k;
        else
            outside = k;
    }
    return {lab.L, lab.a * inside, lab.b * inside};
}

double CieLab::Chroma(const LabColour &lab)
{
    return std::hypot(lab.a, lab.b);
}

double CieLab::Hue(const LabColour &lab)
{
    // Greys have no angle, so 0 is returned instead.
    if (lab.a == 0 && lab.b == 0)
        return 0;
    const double h = degrees(std::atan2(lab.b, lab.a));
    // atan2 gives -180..180 and negatives are wrapped: a = 0, b = -1 gives -90, which becomes 270.
    return h < 0 ? h + 360.0 : h;
}

double CieLab::DeltaE2000(const LabColour &c1, const LabColour &c2)
{
    const double cBar = (Chroma(c1) + Chroma(c2)) / 2;
    const double cBar7 = std::pow(cBar, 7);
    // g stretches a for low-chroma pairs: at a mean chroma of 0 it is 0.5, so a is scaled by 1.5,
    // and it tends to 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * c1.a, a2 = (1 + g) * c2.a;
    const double C1 = std::hypot(a1, c1.b), C2 = std::hypot(a2, c2.b);
    auto hueOf = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hueOf(c1.b, a1), h2 = hueOf(c2.b, a2);

    const double dL = c2.L - c1.L;
    const double dC = C2 - C1;
    double dh = 0;
    // When either adjusted chroma is 0 the hue difference means nothing and stays 0, which also
    // makes dH 0.
    if (C1 * C2 != 0) {
        dh = h2 - h1;
        // This takes the shorter way round the circle: h1 = 350, h2 = 10 gives -340, plus 360 =
        // 20.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(C1 * C2) * std::sin(radians(dh / 2));

    const double LBar = (c1.L + c2.L) / 2;
    const double CBar = (C1 + C2) / 2;
    // A zero chroma means a and b are both 0, so hueOf gave 0 and the sum is just the other
    // colour's hue.
    double hBar = h1 + h2;
    if (C1 * C2 != 0) {
        // Example: h1 = 350 and h2 = 10 differ by 340 and sum to 360, which is not below 360, so
        // the mean is (360 - 360)/2 = 0 rather than 180.
        if (std::fabs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else if (h1 + h2 < 360)
            hBar = (h1 + h2 + 360) / 2;
        else
            hBar = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hBar - 30)) + 0.24 * std::cos(radians(2 * hBar)) +
                     0.32 * std::cos(radians(3 * hBar + 6)) - 0.20 * std::cos(radians(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double CBar7 = std::pow(CBar, 7);
    const double rC = 2 * std::sqrt(CBar7 / (CBar7 + std::pow(25.0, 7)));
    const double l50 = (LBar - 50) * (LBar - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * CBar;
    const double sH = 1 + 0.015 * CBar * t;
    // rT couples the chroma and hue terms mainly near hue 275, where dTheta peaks at 30 degrees.
    const double rT = -std::sin(radians(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}
