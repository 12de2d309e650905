#include "GradientStrips.h"

#include <gtest/gtest.h>

TEST(GradientStrips, GreyAtBothEdgesSilverInTheMiddle)
{
    const std::uint32_t grey = 0x808080, silver = 0xC0C0C0;
    const auto strips = GradientStrips(257, grey, silver);
    ASSERT_EQ(strips.size(), 100u);
    // Colour 1 of the table at the left edge, colour 0 at the right one.
    EXPECT_EQ(strips.front().rgb, 0x808080u); // 128 + trunc(64 / 100)
    EXPECT_EQ(strips.back().rgb, grey);
    // Colour 99 in strip 49: 128 + trunc(99 * 64 / 100) = 191.
    EXPECT_EQ(strips[49].rgb, 0xBFBFBFu);
    EXPECT_EQ(strips[50].rgb, 0xBEBEBEu); // colour 98: 128 + 62
    // The strips tile the width without gaps or overlaps.
    int x = 0;
    for (const GradientStrip &s : strips) {
        EXPECT_EQ(s.left, x);
        EXPECT_GT(s.right, s.left);
        x = s.right;
    }
    EXPECT_EQ(x, 257);
}

TEST(GradientStrips, HalvesRoundToEvenAndEmptyStripsAreLeftOut)
{
    // 50 x 257 / 100 = 128.5 rounds to 128; 150 / 100 = 1.5 rounds to 2.
    const auto wide = GradientStrips(257, 0, 0xFFFFFF);
    EXPECT_EQ(wide[49].right, 128);
    const auto narrow = GradientStrips(3, 0, 0xFFFFFF);
    ASSERT_FALSE(narrow.empty());
    EXPECT_LT(narrow.size(), 100u);
    EXPECT_EQ(narrow.back().right, 3);
    EXPECT_TRUE(GradientStrips(0, 0, 0).empty());
}

TEST(GradientStrips, FallingColoursTruncateTowardsZero)
{
    // From 200 down to 100: colour 1 is 200 + trunc(-100 / 100) = 199,
    // colour 3 is 200 + trunc(-300 / 100) = 197.
    const auto strips = GradientStrips(100, 0xC8C8C8, 0x646464);
    EXPECT_EQ(strips[0].rgb, 0xC7C7C7u);
    EXPECT_EQ(strips[1].rgb, 0xC5C5C5u);
}
