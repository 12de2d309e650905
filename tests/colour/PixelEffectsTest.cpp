/*
 * Checks the in-place pixel effects (channel offsets, lightness, contrast, saturation, sharpening,
 * mirroring) and ColourRecompute::Apply on bitmaps of three bytes per pixel. Small hand-worked
 * pictures pin exact values. The AgainstReference tests run each effect and its plain counterpart
 * from the ref namespace on the same random picture and require identical pixels. The padding
 * helpers mark each row's spare bytes so paddingIntact can confirm that no effect wrote into them.
 * Larger pictures push the work past ParallelRows::kMinBytes, so the split across threads is
 * compared with the sequential result too.
 */
#include "PixelEffects.h"

#include "ColourRecompute.h"
#include "EffectReference.h"
#include "ParallelRows.h"
#include "TestPictures.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A 1 x 1 picture holding one pixel.
static TRasterBMP onePixel(int red, int green, int blue)
{
    // Bytes run blue, green, red, so byte 0 is blue and byte 2 is red. markPadding fills the row's
    // spare bytes so a stray write shows up later in paddingIntact.
    TRasterBMP bmp(1, 1);
    markPadding(bmp);
    bmp.Rows(0)[0] = static_cast<std::uint8_t>(blue);
    bmp.Rows(0)[1] = static_cast<std::uint8_t>(green);
    bmp.Rows(0)[2] = static_cast<std::uint8_t>(red);
    return bmp;
}

// A 256-pixel row whose pixel v holds v in all three channels, so that
// the row shows a table effect's whole table.
static TRasterBMP allValues()
{
    // 256 pixels take 768 bytes, a multiple of four, so this row has no padding to mark.
    TRasterBMP bmp(256, 1);
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k < 3; ++k)
            bmp.Rows(0)[3 * v + k] = static_cast<std::uint8_t>(v);
    return bmp;
}

// Returns the blue byte of pixel v, which allValues set to v, so the result is what the effect
// mapped v to in that channel.
static int valueAfter(const TRasterBMP &bmp, int v)
{
    return bmp.Rows(0)[3 * v];
}

TEST(TableEffects, ContrastExamples)
{
    TRasterBMP up = allValues();
    // At +150 the ends 0 and 255 stay put while a dark value moves further down, 100 becoming 84.
    AdjustContrast(up, 150);
    EXPECT_EQ(valueAfter(up, 0), 0);
    EXPECT_EQ(valueAfter(up, 100), 84);
    EXPECT_EQ(valueAfter(up, 255), 255);
    TRasterBMP down = allValues();
    AdjustContrast(down, -150);
    // A negative amount squeezes the range inward: 0 rises to 75 and 255 falls to 181.
    EXPECT_EQ(valueAfter(down, 0), 75);
    EXPECT_EQ(valueAfter(down, 255), 181);
    // 127 and 128 are the turning point: nothing moves them at |amount| < 256.
    EXPECT_EQ(valueAfter(down, 127), 127);
    EXPECT_EQ(valueAfter(up, 128), 128);
}

TEST(TableEffects, LightnessExamples)
{
    TRasterBMP up = allValues();
    // Lightness +150 lifts black to 149 and leaves white. The -150 case below mirrors it, taking
    // 255 down to 106 (255 - 149) and leaving 0.
    AdjustLightness(up, 150);
    EXPECT_EQ(valueAfter(up, 0), 149);
    EXPECT_EQ(valueAfter(up, 255), 255);
    TRasterBMP down = allValues();
    AdjustLightness(down, -150);
    EXPECT_EQ(valueAfter(down, 255), 106);
    EXPECT_EQ(valueAfter(down, 0), 0);
}

TEST(TableEffects, ChannelOffsetsSaturate)
{
    TRasterBMP bmp = randomPicture(9, 4, 3);
    // Offsets of ±255 push every channel past its end whatever its random start, so blue and red
    // all clip to 255 and green to 0.
    AdjustChannels(bmp, 255, -255, 255);
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) {
            EXPECT_EQ(bmp.Rows(r)[3 * x], 255);     // blue
            EXPECT_EQ(bmp.Rows(r)[3 * x + 1], 0);   // green
            EXPECT_EQ(bmp.Rows(r)[3 * x + 2], 255); // red
        }
    EXPECT_TRUE(paddingIntact(bmp));
}

TEST(TableEffects, NeutralAmountsChangeNothing)
{
    // Every call uses the amount its effect treats as no change: 0 for offsets, lightness,
    // contrast and sharpen distance, and 256 for saturation.
    const TRasterBMP original = randomPicture(57, 9, 11);
    TRasterBMP bmp = original;
    AdjustContrast(bmp, 0);
    AdjustLightness(bmp, 0);
    AdjustSaturation(bmp, 256);
    AdjustChannels(bmp, 0, 0, 0);
    SharpenAtDistance(bmp, 0);
    EXPECT_TRUE(samePixels(bmp, original));
}

TEST(Saturation, Example510)
{
    TRasterBMP bmp = onePixel(200, 100, 50);
    // Grey is (200 + 100 + 50) / 3 = 116 and 510 roughly doubles each channel's distance from it.
    // Green gives 116 - 2*16 = 84, while red at about 284 and blue at about -16 clip to 255 and 0.
    AdjustSaturation(bmp, 510);
    EXPECT_EQ(bmp.Rows(0)[2], 255);
    EXPECT_EQ(bmp.Rows(0)[1], 84);
    EXPECT_EQ(bmp.Rows(0)[0], 0);
    EXPECT_TRUE(paddingIntact(bmp));
}

TEST(Saturation, ZeroGivesTheGreyLevel)
{
    TRasterBMP bmp = randomPicture(61, 5, 2);
    const TRasterBMP original = bmp;
    AdjustSaturation(bmp, 0);
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) {
            const std::uint8_t *o = original.Rows(r) + 3 * x;
            // Integer division truncates: channels 10, 11 and 13 give 34 / 3 = 11.
            const int grey = (o[0] + o[1] + o[2]) / 3;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(bmp.Rows(r)[3 * x + k], grey) << x << "," << r;
        }
}

TEST(Saturation, At255ALowChannelRisesWhichIsWhyThePanelSkipsIt)
{
    TRasterBMP bmp = onePixel(9, 0, 0); // grey level 3
    // 255 is just under the neutral 256, so blue 0 is pulled a little toward grey 3 and ends at 1
    // instead of staying 0.
    AdjustSaturation(bmp, 255);
    EXPECT_EQ(bmp.Rows(0)[0], 1);
}

TEST(Sharpen, UniformPicturesStayUnchanged)
{
    // Distance 40 exceeds both sides of the 23 x 17 picture, so clamped sampling is covered as
    // well.
    for (int d : {1, 2, 5, 10, 40}) {
        TRasterBMP bmp(23, 17);
        for (int r = 0; r < bmp.Height(); ++r)
            for (int x = 0; x < bmp.Width(); ++x) {
                bmp.Rows(r)[3 * x] = 40;
                bmp.Rows(r)[3 * x + 1] = 128;
                bmp.Rows(r)[3 * x + 2] = 250;
            }
        markPadding(bmp);
        const TRasterBMP original = bmp;
        SharpenAtDistance(bmp, d);
        EXPECT_TRUE(samePixels(bmp, original)) << "distance " << d;
    }
}

TEST(Sharpen, OnePixelStaysUnchanged)
{
    // With one pixel every sample is the pixel itself. The sum is 8v, and 2v - 8v/8 = v, so
    // nothing changes.
    TRasterBMP bmp = onePixel(17, 200, 99);
    SharpenAtDistance(bmp, 1);
    EXPECT_EQ(bmp.Rows(0)[0], 99);
    EXPECT_EQ(bmp.Rows(0)[1], 200);
    EXPECT_EQ(bmp.Rows(0)[2], 17);
    EXPECT_TRUE(paddingIntact(bmp));
}

TEST(Sharpen, ReadsAlreadySharpenedSamples)
{
    // One row of three pixels, so every sample row is the row itself.
    // Pixel 0 (left sample is itself): S = 2*(100+100+120) + 100 + 120 = 860,
    // 2*100 - 860/8 = 92.5 -> 92. Pixel 1 sees the new 92 on its left:
    // S = 2*(92+120+120) + 92 + 120 = 876, 240 - 109.5 -> 130 (a copy-based
    // filter would give 127). Pixel 2: S = 2*(130+120+120) + 130 + 120 = 990,
    // 240 - 123.75 -> 116.
    TRasterBMP bmp(3, 1);
    const int values[3] = {100, 120, 120};
    for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 3; ++k)
            bmp.Rows(0)[3 * x + k] = static_cast<std::uint8_t>(values[x]);
    markPadding(bmp);
    // The reference works on its own copy and must also give 130 for pixel 1, so it too reads
    // samples already rewritten in this pass.
    TRasterBMP plain = bmp;
    SharpenAtDistance(bmp, 1);
    ref::sharpen(plain, 1);
    const int expected[3] = {92, 130, 116};
    for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(bmp.Rows(0)[3 * x + k], expected[x]) << x;
            EXPECT_EQ(plain.Rows(0)[3 * x + k], expected[x]) << x;
        }
    EXPECT_TRUE(paddingIntact(bmp));
}

TEST(Sharpen, DistanceBeyondThePictureClampsToTheBorders)
{
    TRasterBMP a = randomPicture(9, 6, 5);
    TRasterBMP b = a;
    // Distance 9 already reaches past every border of the 6 x 5 picture, so 1000 must clamp to the
    // same samples.
    SharpenAtDistance(a, 9);
    SharpenAtDistance(b, 1000);
    EXPECT_TRUE(samePixels(a, b));
    // Built with the same arguments as a, so it starts from a's original pixels and checks the
    // clamped result against the reference.
    TRasterBMP c = randomPicture(9, 6, 5);
    ref::sharpen(c, 9);
    EXPECT_TRUE(samePixels(a, c));
}

TEST(Mirror, TwiceRestoresAndOnePixelWideIsUnchanged)
{
    for (const auto &size : kSizes) {
        const TRasterBMP original = randomPicture(size[0], size[1], 8);
        TRasterBMP bmp = original;
        MirrorRows(bmp);
        // Only a picture wider than one pixel is expected to change when mirrored once; the
        // one-pixel-wide case is checked below.
        if (size[0] > 1) {
            EXPECT_FALSE(samePixels(bmp, original)) << size[0];
        }
        MirrorRows(bmp);
        EXPECT_TRUE(samePixels(bmp, original)) << size[0] << " x " << size[1];
    }
    const TRasterBMP narrow = randomPicture(1, 9, 4);
    TRasterBMP bmp = narrow;
    MirrorRows(bmp);
    EXPECT_TRUE(samePixels(bmp, narrow));
}

TEST(EmptyBitmaps, EffectsDoNothing)
{
    for (auto size : {std::pair{0, 0}, std::pair{0, 5}, std::pair{7, 0}}) {
        TRasterBMP bmp(size.first, size.second);
        // A zero width or height leaves no pixel buffer, and every effect must then return without
        // altering the dimensions.
        EXPECT_EQ(bmp.Bits(), nullptr);
        AdjustChannels(bmp, 10, 20, 30);
        AdjustLightness(bmp, 100);
        AdjustContrast(bmp, 100);
        AdjustSaturation(bmp, 0);
        SharpenAtDistance(bmp, 3);
        MirrorRows(bmp);
        EXPECT_EQ(bmp.Width(), size.first);
        EXPECT_EQ(bmp.Height(), size.second);
    }
}

// Every effect against its plain reference, on every test size, with the
// amounts at and beyond the ends of the panel's ranges (the vector code
// hands over to tables there), checking the padding too.
struct EffectCase
{
    // Label printed when a comparison fails.
    std::string name;
    // The effect under test, applied in place.
    std::function<void(TRasterBMP &)> fast;
    // The ref counterpart whose result the fast one must match pixel for pixel.
    std::function<void(TRasterBMP &)> plain;
};

// Amounts such as 300, 1000, 100000 and -1000 lie outside the ranges a user can pick, so the
// effects must still agree with the reference there.
static std::vector<EffectCase> effectCases()
{
    std::vector<EffectCase> cases;
    for (int dr : {-255, -31, 0, 7, 255, 300, -1000}) {
        // Green follows red at half plus three and blue opposes it. For example dr = -31 gives dg
        // = -15 + 3 = -12 (division truncates toward zero) and db = 31.
        const int dg = dr / 2 + 3;
        const int db = -dr;
        cases.push_back({"channels " + std::to_string(dr),
                         [=](TRasterBMP &b) { AdjustChannels(b, dr, dg, db); },
                         [=](TRasterBMP &b) { ref::channels(b, dr, dg, db); }});
    }
    for (int a : {-1000, -257, -256, -150, -77, -1, 1, 99, 150, 256, 257, 1000}) {
        cases.push_back({"lightness " + std::to_string(a), [=](TRasterBMP &b) { AdjustLightness(b, a); },
                         [=](TRasterBMP &b) { ref::lightness(b, a); }});
        cases.push_back({"contrast " + std::to_string(a), [=](TRasterBMP &b) { AdjustContrast(b, a); },
                         [=](TRasterBMP &b) { ref::contrast(b, a); }});
    }
    // ±512 are contrast-only amounts, further out than those shared with lightness above.
    for (int a : {-512, 512, -1}) {
        cases.push_back({"contrast " + std::to_string(a), [=](TRasterBMP &b) { AdjustContrast(b, a); },
                         [=](TRasterBMP &b) { ref::contrast(b, a); }});
    }
    for (int a : {-50, 0, 1, 100, 200, 255, 257, 300, 400, 510, 511, 512, 2000, 100000}) {
        cases.push_back({"saturation " + std::to_string(a), [=](TRasterBMP &b) { AdjustSaturation(b, a); },
                         [=](TRasterBMP &b) { ref::saturation(b, a); }});
    }
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, -2}) {
        cases.push_back({"sharpen " + std::to_string(d), [=](TRasterBMP &b) { SharpenAtDistance(b, d); },
                         [=](TRasterBMP &b) { ref::sharpen(b, d < 0 ? -d : d); }});
    }
    cases.push_back({"mirror", [](TRasterBMP &b) { MirrorRows(b); }, [](TRasterBMP &b) { ref::mirror(b); }});
    return cases;
}

TEST(AgainstReference, EveryEffectOnEverySize)
{
    const auto cases = effectCases();
    // The seed advances once per case and size, so each comparison starts from a different random
    // picture.
    unsigned seed = 1;
    for (const auto &size : kSizes) {
        for (const auto &c : cases) {
            TRasterBMP fast = randomPicture(size[0], size[1], seed);
            TRasterBMP plain = fast;
            c.fast(fast);
            c.plain(plain);
            ASSERT_TRUE(samePixels(fast, plain)) << c.name << " on " << size[0] << " x " << size[1];
            ASSERT_TRUE(paddingIntact(fast)) << c.name << " on " << size[0] << " x " << size[1];
            ++seed;
        }
    }
}

TEST(AgainstReference, NegativeSharpenDistanceSamplesLikeItsMagnitude)
{
    TRasterBMP a = randomPicture(31, 12, 9);
    TRasterBMP b = a;
    SharpenAtDistance(a, -3);
    SharpenAtDistance(b, 3);
    EXPECT_TRUE(samePixels(a, b));
}

// Big enough for the second thread, with padding (width mod 4 = 1).
TEST(AgainstReference, TwoThreadsGiveTheSameResult)
{
    // 733 pixels take 2199 bytes, padded to a 2200-byte stride, so 480 rows hold 1,056,000 bytes.
    // The assertion keeps this at or above kMinBytes.
    const TRasterBMP original = randomPicture(733, 480, 77);
    ASSERT_GE(static_cast<std::size_t>(original.ByteCount()), ParallelRows::kMinBytes);
    for (const auto &c : effectCases()) {
        TRasterBMP fast = original;
        TRasterBMP plain = original;
        c.fast(fast);
        c.plain(plain);
        ASSERT_TRUE(samePixels(fast, plain)) << c.name;
        ASSERT_TRUE(paddingIntact(fast)) << c.name;
    }
}

TEST(PaddingAndLayout, WidthsOneToFive)
{
    // Rows of three-byte pixels are padded up to a multiple of four: width 3 needs 9 bytes for a
    // stride of 12 with padding 3, while width 4 fills 12 exactly.
    const int padding[] = {1, 2, 3, 0, 1};
    const int stride[] = {4, 8, 12, 12, 16};
    for (int w = 1; w <= 5; ++w) {
        TRasterBMP bmp = randomPicture(w, 3, static_cast<unsigned>(w));
        EXPECT_EQ(bmp.RowPadding(), padding[w - 1]);
        EXPECT_EQ(bmp.RowStride(), stride[w - 1]);
        EXPECT_EQ(bmp.ByteCount(), stride[w - 1] * 3);
        // Rows run top to bottom from Bits(), each one stride after the last.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(bmp.Rows(r), bmp.Bits() + r * stride[w - 1]);
        AdjustChannels(bmp, 9, -9, 90);
        AdjustLightness(bmp, -40);
        AdjustContrast(bmp, 120);
        AdjustSaturation(bmp, 300);
        SharpenAtDistance(bmp, 1);
        MirrorRows(bmp);
        EXPECT_TRUE(paddingIntact(bmp)) << "width " << w;
    }
}

// Restarts from the saved picture and applies the ref effects in the order channels, lightness,
// contrast, saturation, sharpen, skipping each at its neutral setting. Apply must reproduce this
// result.
static void sequentialRecompute(const TRasterBMP &saved, TRasterBMP &work, const ColourRecompute::Settings &s)
{
    work = saved;
    if (s.red != 0 || s.green != 0 || s.blue != 0)
        ref::channels(work, s.red, s.green, s.blue);
    if (s.lightness != 0)
        ref::lightness(work, s.lightness);
    if (s.contrast != 0)
        ref::contrast(work, s.contrast);
    // Here 255 counts as no saturation change, unlike the 256 that AdjustSaturation leaves
    // untouched. The At255 test shows 255 does move a low channel.
    if (s.saturation != 255)
        ref::saturation(work, s.saturation);
    if (s.sharpen != 0)
        ref::sharpen(work, s.sharpen);
}

TEST(Recompute, MatchesTheSequentialEffects)
{
    // Fields are red, green, blue, lightness, contrast, saturation and sharpen, in the order the
    // failure message prints them. They cover single effects, combinations, and saturation values
    // 0, 256, 400 and 510.
    const ColourRecompute::Settings settings[] = {
        {},
        {0, 5, 0, 0, 0, 255, 0},
        {40, -20, 255, 0, 0, 255, 0},
        {0, 0, 0, -150, 150, 0, 0},
        {-255, 100, 3, 150, -150, 510, 1},
        {10, 20, 30, 40, 50, 256, 2},
        {0, 0, 0, 0, 0, 255, 10},
        {1, 1, 1, 1, 1, 1, 1},
    };
    for (int sizeIndex : {0, 6, 12}) {
        const TRasterBMP saved = randomPicture(kSizes[sizeIndex][0], kSizes[sizeIndex][1], 5);
        for (const auto &s : settings) {
            TRasterBMP work(1, 1); // another size: must follow the saved picture
            TRasterBMP expected;
            ColourRecompute::Apply(saved, work, s);
            sequentialRecompute(saved, expected, s);
            ASSERT_TRUE(samePixels(work, expected))
                << s.red << " " << s.green << " " << s.blue << " " << s.lightness << " " << s.contrast << " "
                << s.saturation << " " << s.sharpen;
        }
    }
}

TEST(Recompute, TwoThreadsGiveTheSameResult)
{
    // 801 pixels need a 2404-byte stride, so 450 rows exceed the 733 x 480 picture asserted above
    // kMinBytes. With sharpen at 0, only the colour effects run.
    const TRasterBMP saved = randomPicture(801, 450, 21);
    const ColourRecompute::Settings s{-30, 12, 90, 60, -40, 400, 0};
    TRasterBMP work;
    TRasterBMP expected;
    ColourRecompute::Apply(saved, work, s);
    sequentialRecompute(saved, expected, s);
    EXPECT_TRUE(samePixels(work, expected));
}

// Distance 1 takes rows two at a time with the upper one lagging by blocks
// of pixels: every width around the block edges and every height parity
// must still give the plain sequential result, padding untouched.
TEST(AgainstReference, SharpenDistanceOneRowPairs)
{
    // Widths sit one either side of 32, 96, 128 and 160, and heights include odd counts that leave
    // an unpaired last row.
    for (int w : {1, 2, 31, 32, 33, 95, 96, 97, 127, 128, 129, 160, 161, 300}) {
        for (int h : {1, 2, 3, 4, 5, 6, 9}) {
            TRasterBMP fast = randomPicture(w, h, static_cast<unsigned>(w * 31 + h));
            markPadding(fast);
            TRasterBMP plain = fast;
            SharpenAtDistance(fast, 1);
            ref::sharpen(plain, 1);
            // memcmp over ByteCount compares the padding bytes as well as the pixels, which is
            // stricter than samePixels.
            ASSERT_EQ(std::memcmp(fast.Bits(), plain.Bits(), static_cast<std::size_t>(fast.ByteCount())), 0)
                << w << " x " << h;
            EXPECT_TRUE(paddingIntact(fast));
        }
    }
}
