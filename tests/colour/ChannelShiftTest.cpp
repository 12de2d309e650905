/*
 * Checks ShiftChannels and ShiftHSV on small Picture24 images. Each offset is added to its own
 * channel and clamped to 0..255, offsets at the int limits saturate instead of wrapping, and row
 * padding bytes stay untouched. The HSV shift of every sampled pixel must equal a separate
 * per-pixel conversion, even when thousands of colours compete for cache slots.
 */
#include "ChannelShift.h"

#include "HsvModel.h"
#include "HsvShift.h"
#include "Picture24.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Packs r, g and b as 0xRRGGBB, the layout that pixel() and setPixel() compare with here.
std::uint32_t rgb(int r, int g, int b)
{
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

} // namespace

TEST(ShiftChannels, EachOffsetGoesToItsOwnChannelAndClamps)
{
    Picture24 p(3, 1);
    p.setPixel(0, 0, rgb(255, 255, 255));
    p.setPixel(1, 0, rgb(10, 200, 100));
    p.setPixel(2, 0, rgb(0, 0, 0));
    ShiftChannels(p, 100, 100, 0); // the yellow preset
    EXPECT_EQ(p.pixel(0, 0), rgb(255, 255, 255));
    // 10+100 gives 110, 200+100 clamps to 255, and 100+0 stays 100.
    EXPECT_EQ(p.pixel(1, 0), rgb(110, 255, 100));
    EXPECT_EQ(p.pixel(2, 0), rgb(100, 100, 0));

    ShiftChannels(p, -120, 0, -1);
    // From (110,255,100): 110-120 clamps to 0, green stays 255, and 100-1 gives 99.
    EXPECT_EQ(p.pixel(1, 0), rgb(0, 255, 99));
    EXPECT_EQ(p.pixel(2, 0), rgb(0, 100, 0));
}

TEST(ShiftChannels, ExtremeOffsetsSaturateWithoutOverflow)
{
    Picture24 p(2, 2);
    p.fill(128, 1, 254);
    // Adding INT_MAX or INT_MIN must clamp to 255 and 0 without integer overflow.
    ShiftChannels(p, INT_MAX, INT_MIN, 0);
    EXPECT_EQ(p.pixel(1, 1), rgb(255, 0, 254));
}

TEST(ShiftChannels, LeavesRowPaddingAlone)
{
    // Width 1: 3 bytes of pixel, 1 of padding per row.
    Picture24 p(1, 2);
    // Bytes 3 and 7 are the padding bytes of rows 0 and 1.
    p.bits()[3] = 0x5A;
    p.bits()[7] = 0xA5;
    ShiftChannels(p, 255, 255, 255);
    EXPECT_EQ(p.bits()[3], 0x5A);
    EXPECT_EQ(p.bits()[7], 0xA5);
    EXPECT_EQ(p.pixel(0, 0), rgb(255, 255, 255));
}

TEST(ShiftHSV, ManyColoursSharingCacheSlotsConvertEachPixelOnItsOwn)
{
    // 65536 distinct colours: far more than the converted-colour cache
    // holds, so slots are reused by other colours all the time.
    Picture24 p(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            p.setPixel(x, y, rgb(x, y, (x * 7 + y * 13) & 0xFF));
    const Picture24 before = p;
    ShiftHSV(p, 25, -10, -20);
    for (int y = 0; y < 256; y += 3) {
        for (int x = 0; x < 256; x += 5) {
            const std::uint32_t c = before.pixel(x, y);
            const HsvColour h = RGBtoHSV(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c));
            // Expected value: hue capped at 359, saturation and value floored at 0, then converted
            // back; only every third row and fifth column is checked.
            const RgbColour out =
                HSVtoRGB(std::min(359, h.hue + 25), std::max(0, h.sat - 10), std::max(0, h.val - 20));
            ASSERT_EQ(p.pixel(x, y), rgb(out.red, out.green, out.blue)) << x << "," << y;
        }
    }
}
