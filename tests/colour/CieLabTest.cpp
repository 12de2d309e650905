/*
 * Tests CieLab conversions and colour difference. DeltaE2000 must match published pairs to within
 * 1e-4 and give zero for identical colours. FromRgb must place sRGB white, red, blue and black at
 * known Lab values, ToRgb must undo FromRgb exactly for every grey and a sample of colours, and
 * IntoGamut must bring an out-of-gamut colour inside while keeping its lightness and hue.
 */
#include "CieLab.h"

#include <gtest/gtest.h>

// Pairs from the published CIEDE2000 test data: hue rotation near blue,
// the achromatic axis, the a* sign flip across grey, large differences.
TEST(CieLab, DeltaE2000MatchesPublishedPairs)
{
    const struct
    {
        LabColour first, second;
        double expected;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, -1, 2}, {50, 0, 0}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // A failure reports the first colour of the pair.
    for (const auto &p : pairs)
        EXPECT_NEAR(CieLab::DeltaE2000(p.first, p.second), p.expected, 1e-4)
            << p.first.L << "," << p.first.a << "," << p.first.b;
    // Identical colours must give exactly zero.
    EXPECT_DOUBLE_EQ(CieLab::DeltaE2000({40, 10, 20}, {40, 10, 20}), 0.0);
}

TEST(CieLab, SrgbPrimariesAndWhite)
{
    // White is expected at L 100 with a and b at 0, within 0.01.
    const LabColour white = CieLab::FromRgb(0xFFFFFF);
    EXPECT_NEAR(white.L, 100.0, 0.01);
    EXPECT_NEAR(white.a, 0.0, 0.01);
    EXPECT_NEAR(white.b, 0.0, 0.01);
    const LabColour red = CieLab::FromRgb(255, 0, 0);
    EXPECT_NEAR(red.L, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    const LabColour blue = CieLab::FromRgb(0, 0, 255);
    EXPECT_NEAR(blue.L, 32.30, 0.05);
    EXPECT_NEAR(blue.a, 79.19, 0.05);
    EXPECT_NEAR(blue.b, -107.86, 0.05);
    EXPECT_NEAR(CieLab::FromRgb(0).L, 0.0, 1e-9);
}

TEST(CieLab, RoundTripsEveryGreyAndSampledColours)
{
    for (int v = 0; v < 256; ++v) {
        // Multiplying v by 0x010101 repeats v in all three bytes, so 0x80 gives 0x808080.
        const std::uint32_t grey = std::uint32_t(v) * 0x010101u;
        EXPECT_EQ(CieLab::ToRgb(CieLab::FromRgb(grey)), grey) << v;
    }
    // Stepping by 0x0F1D2B from 0 visits 17 colours up to 0xFFFFFF, and each must come back
    // exactly.
    for (std::uint32_t c = 0x000000; c <= 0xFFFFFF; c += 0x0F1D2B)
        EXPECT_EQ(CieLab::ToRgb(CieLab::FromRgb(c)), c) << std::hex << c;
}

TEST(CieLab, IntoGamutKeepsLightnessAndHueAndLandsInside)
{
    const LabColour vivid{85, 60, 90}; // far outside sRGB
    ASSERT_FALSE(CieLab::InGamut(vivid));
    // IntoGamut must keep L exactly and hue within 1e-6, while lowering chroma.
    const LabColour inside = CieLab::IntoGamut(vivid);
    EXPECT_TRUE(CieLab::InGamut(inside));
    EXPECT_DOUBLE_EQ(inside.L, vivid.L);
    EXPECT_NEAR(CieLab::Hue(inside), CieLab::Hue(vivid), 1e-6);
    EXPECT_LT(CieLab::Chroma(inside), CieLab::Chroma(vivid));
    const LabColour tame{50, 10, 10};
    // A colour already inside the gamut keeps its a value unchanged.
    EXPECT_DOUBLE_EQ(CieLab::IntoGamut(tame).a, 10);
}
