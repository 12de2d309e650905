#pragma once

#include <cstdint>

/** A colour in CIE L*a*b* (D65 white, 2° observer). */
struct LabColour
{
    double L = 0;
    double a = 0;
    double b = 0;
};

/**
 * Conversions between 8-bit sRGB and CIE L*a*b*, and the CIEDE2000 colour
 * difference. Hair shades are judged in Lab because equal steps there look
 * like equal steps to a stylist, which RGB or HSV steps do not.
 */
class CieLab
{
public:
    /** 0xRRGGBB to Lab. */
    static LabColour FromRgb(std::uint32_t rgb);
    static LabColour FromRgb(int red, int green, int blue);
    /** Lab to 0xRRGGBB, each channel rounded and clamped to 0..255. */
    static std::uint32_t ToRgb(const LabColour &lab);
    /** False when the colour lies outside sRGB by more than half a step. */
    static bool InGamut(const LabColour &lab);
    /** The same lightness and hue with the chroma reduced until the colour
     *  is inside sRGB; colours inside come back unchanged. */
    static LabColour IntoGamut(const LabColour &lab);

    /** sRGB channel (0..255) to linear light (0..1), from a table. */
    static double Linear(int channel);
    /** Relative luminance Y (0..1) to L*. */
    static double LightnessFromY(double y);
    /** L* to relative luminance Y. */
    static double YFromLightness(double lightness);

    /** CIEDE2000 difference (kL = kC = kH = 1). */
    static double DeltaE2000(const LabColour &first, const LabColour &second);
    /** Chroma and hue angle (degrees, 0..360) of a colour. */
    static double Chroma(const LabColour &lab);
    static double Hue(const LabColour &lab);
};
