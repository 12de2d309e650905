/*
 * Tests the icon and cursor decoder on files built byte by byte. `dibPayload` lays out one stored
 * bitmap image, `solidImage` fills one with a single colour, and `buildIco` packs images behind a
 * directory whose offsets it computes. `decodeOk` and `expectFailsUntouched` run
 * `IcoCodec::decode`. The tests cover how the image is chosen, the AND mask, alpha, cursors, PNG
 * payloads, truncation and malformed directories.
 */
#include "IcoCodec.h"

#include "BitmapTestBytes.h"
#include "PngCodec.h"

#include <gtest/gtest.h>

namespace {

// An icon image as stored in the file: info header with doubled height,
// palette, colour bits, AND mask (both bottom-up, rows padded to 4 bytes).
std::vector<std::uint8_t> dibPayload(int w, int h, int bits, const std::vector<std::uint32_t> &palette,
                                     const std::vector<std::uint8_t> &colourRows,
                                     const std::vector<std::uint8_t> &maskRows)
{
    BitmapTestBytes b;
    // Header size 40, width, height doubled because colour and mask rows are stacked, one plane,
    // the depth, then six zero fields.
    b.u32(40).i32(w).i32(2 * h).u16(1).u16(bits).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Only depths up to 8 carry a palette, with 2^bits entries; entries past the given list are
    // zero, so an 8-bit image gets 256 entries.
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i) {
            const std::uint32_t c = i < int(palette.size()) ? palette[i] : 0;
            // Palette entries are stored blue, green, red, then a zero byte.
            b.u8(c).u8(c >> 8).u8(c >> 16).u8(0);
        }
    b.raw(colourRows).raw(maskRows);
    return b.bytes;
}

// A solid-colour image of the given depth with an all-zero (opaque) mask.
std::vector<std::uint8_t> solidImage(int w, int h, int bits, std::uint32_t rgb)
{
    BitmapTestBytes colour;
    for (int r = 0; r < h; ++r) {
        const std::size_t start = colour.size();
        for (int x = 0; x < w; ++x) {
            // A 24-bit pixel is B,G,R and a 32-bit pixel adds alpha 0xFF. An 8-bit pixel is index
            // 1, which the palette maps to rgb.
            if (bits == 24)
                colour.u8(rgb).u8(rgb >> 8).u8(rgb >> 16);
            else if (bits == 32)
                colour.u8(rgb).u8(rgb >> 8).u8(rgb >> 16).u8(0xFF);
            else if (bits == 8)
                colour.u8(1);
        }
        // For 1-bit images, one 0xFF byte selects index 1 for up to eight pixels, so only widths
        // up to 8 come out solid.
        if (bits == 1)
            colour.u8(0xFF);
        colour.alignFrom(start);
    }
    // One mask bit per pixel, rounded up to whole 32-bit words: w=3 gives 4 bytes and w=33 gives
    // 8.
    const std::size_t maskStride = ((w + 31) / 32) * 4;
    return dibPayload(w, h, bits, {0, rgb}, colour.bytes, std::vector<std::uint8_t>(maskStride * h, 0));
}

struct Entry
{
    std::vector<std::uint8_t> payload;
    std::uint8_t width = 0, height = 0;
    // A cursor (type 2) stores its hot spot in these two fields.
    std::uint16_t planes = 1, bits = 0; // hot spot x and y in cursors
    std::uint32_t declaredSize = 0;     // 0: the payload's size
};

std::vector<std::uint8_t> buildIco(int type, const std::vector<Entry> &entries)
{
    BitmapTestBytes b;
    b.u16(0).u16(type).u16(static_cast<std::uint32_t>(entries.size()));
    // Payloads start after the 6-byte header and 16 bytes per entry, so with two entries the first
    // payload starts at 38.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry &e : entries) {
        b.u8(e.width).u8(e.height).u8(0).u8(0).u16(e.planes).u16(e.bits);
        // A nonzero `declaredSize` lets a test make the directory disagree with the real payload.
        b.u32(e.declaredSize ? e.declaredSize : static_cast<std::uint32_t>(e.payload.size())).u32(offset);
        offset += static_cast<std::uint32_t>(e.payload.size());
    }
    for (const Entry &e : entries)
        b.raw(e.payload);
    return b.bytes;
}

// Returns the picture even when decoding fails; the failure is recorded by `EXPECT_TRUE`.
Picture24 decodeOk(const std::vector<std::uint8_t> &file, std::uint32_t background = 0)
{
    Picture24 p;
    const ImageStatus s = IcoCodec::decode(file.data(), file.size(), p, background);
    EXPECT_TRUE(s.ok) << s.message;
    return p;
}

void expectFailsUntouched(const std::vector<std::uint8_t> &file, const char *message = nullptr)
{
    // The picture starts as `sentinelPicture()`, so the check after a failed decode shows that
    // nothing was written.
    Picture24 p = sentinelPicture();
    const ImageStatus s = IcoCodec::decode(file.data(), file.size(), p, 0);
    EXPECT_FALSE(s.ok);
    if (message) {
        EXPECT_EQ(s.message, message);
    }
    EXPECT_EQ(p, sentinelPicture());
}

} // namespace

TEST(IcoDecode, PicksTheLargestImageThenTheDeepest)
{
    // Width and height 0 in the directory claim 256, but the payload is 2x2. The 24-bit 4x4 image
    // must win in every order, so the real size decides first and depth breaks the 8-bit and
    // 24-bit tie.
    const Entry small{solidImage(2, 2, 1, 0x111111), 0, 0}; // directory claims 256 x 256
    const Entry indexed{solidImage(4, 4, 8, 0x222222), 4, 4, 1, 8};
    const Entry rgb{solidImage(4, 4, 24, 0x333333), 4, 4, 1, 24};
    const Entry smallAlpha{solidImage(3, 3, 32, 0x444444), 3, 3, 1, 32};

    for (const auto &order : {std::vector<Entry>{small, indexed, rgb, smallAlpha},
                              std::vector<Entry>{rgb, smallAlpha, indexed, small},
                              std::vector<Entry>{smallAlpha, indexed, small, rgb}}) {
        const Picture24 p = decodeOk(buildIco(1, order));
        ASSERT_EQ(p.width(), 4);
        ASSERT_EQ(p.height(), 4);
        EXPECT_EQ(p.pixel(0, 0), 0x333333u);
        EXPECT_EQ(p.pixel(3, 3), 0x333333u);
    }
}

TEST(IcoDecode, AndMaskShowsTheBackground)
{
    BitmapTestBytes colour;
    for (int r = 0; r < 2; ++r)
        colour.raw({0, 0, 255, 0, 0, 255, 0, 0, 255}).u8(0).u8(0).u8(0);
    // Mask rows are bottom-up. 0xA0 sets the bits of pixels 0 and 2 in the top row, so those show
    // the green background, and every other pixel is red.
    const std::vector<std::uint8_t> mask{0x00, 0, 0, 0, 0xA0, 0, 0, 0}; // bottom row, then top row
    const auto file = buildIco(1, {{dibPayload(3, 2, 24, {}, colour.bytes, mask), 3, 2}});
    EXPECT_EQ(picturePixels(decodeOk(file, 0x00FF00)),
              (std::vector<std::uint32_t>{0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000}));
}

TEST(IcoDecode, AlphaBlendsOverTheBackgroundAndZeroAlphaFallsBackToTheMask)
{
    // Pixels are B,G,R,A. Red at alpha 128 over blue gives R=(255*128+127)/255=128 (0x80) and
    // B=(255*127+127)/255=127 (0x7F).
    const std::vector<std::uint8_t> colour{0, 0, 255, 255, 0, 0, 255, 128, 0, 0, 255, 0};
    const std::vector<std::uint8_t> fullMask{0xE0, 0, 0, 0}; // ignored when alpha is present
    const auto withAlpha = buildIco(1, {{dibPayload(3, 1, 32, {}, colour, fullMask)}});
    EXPECT_EQ(picturePixels(decodeOk(withAlpha, 0x0000FF)),
              (std::vector<std::uint32_t>{0xFF0000, 0x80007F, 0x0000FF}));

    // Every alpha is zero here, so the mask decides instead: 0x40 hides pixel 1.
    const std::vector<std::uint8_t> noAlpha{0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    const std::vector<std::uint8_t> mask{0x40, 0, 0, 0};
    const auto masked = buildIco(1, {{dibPayload(3, 1, 32, {}, noAlpha, mask)}});
    EXPECT_EQ(picturePixels(decodeOk(masked, 0x0000FF)),
              (std::vector<std::uint32_t>{0xFF0000, 0x0000FF, 0xFF0000}));
}

TEST(IcoDecode, CursorWithHotSpotInTheDepthFields)
{
    // 1-bit 2x2: top row 1 0, bottom row 0 1; the mask hides the top-right pixel.
    const auto payload = dibPayload(2, 2, 1, {0x102030, 0xA0B0C0}, {0x40, 0, 0, 0, 0x80, 0, 0, 0},
                                    {0x00, 0, 0, 0, 0x40, 0, 0, 0});
    // Bottom row bits 0x40 give indices 0,1 and top row bits 0x80 give 1,0. The mask 0x40 on the
    // top row hides its second pixel.
    Entry e{payload, 2, 2, 200, 300}; // hot spot (200, 300) where icons keep planes and depth
    EXPECT_EQ(picturePixels(decodeOk(buildIco(2, {e}), 0xFFFFFF)),
              (std::vector<std::uint32_t>{0xA0B0C0, 0xFFFFFF, 0x102030, 0xA0B0C0}));
}

TEST(IcoDecode, MissingMaskMeansOpaque)
{
    auto payload = solidImage(2, 2, 24, 0x445566);
    // A 2x2 mask is two rows of 4 bytes, so this removes it exactly.
    payload.resize(payload.size() - 8); // cut the AND mask off
    EXPECT_EQ(picturePixels(decodeOk(buildIco(1, {{payload}}), 0xFFFFFF)),
              std::vector<std::uint32_t>(4, 0x445566));
}

TEST(IcoDecode, DamagedBestImageFallsBackToTheNext)
{
    auto big = solidImage(8, 8, 24, 0x999999);
    // Keeps the 40-byte header and 20 of the 192 colour bytes.
    big.resize(60); // header and a few pixels only
    const auto file = buildIco(1, {{big, 8, 8}, {solidImage(2, 2, 24, 0x123123), 2, 2}});
    const Picture24 p = decodeOk(file);
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.pixel(1, 1), 0x123123u);
}

TEST(IcoDecode, PngPayload)
{
    Picture24 source(3, 2);
    source.setPixel(0, 0, 0xFF0000);
    source.setPixel(2, 1, 0x00FF00);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(PngCodec::encode(source, png).ok);
    // The PNG entry is 3x2, larger than the 2x2 bitmap, so it is the one decoded.
    const auto file = buildIco(1, {{solidImage(2, 2, 24, 0x777777)}, {png, 3, 2, 1, 32}});
    EXPECT_EQ(decodeOk(file), source);
}

TEST(IcoDecodeMalformed, DirectoriesThatCannotBeRead)
{
    expectFailsUntouched({}, ImageMessages::kEmpty);
    // The header is reserved, type and count, each 16-bit little-endian; three bytes are too short
    // for it.
    expectFailsUntouched({0, 0, 1}, ImageMessages::kCorrupt);
    expectFailsUntouched({0, 0, 1, 0, 0, 0}, ImageMessages::kCorrupt); // no images
    expectFailsUntouched({0, 0, 3, 0, 1, 0}, ImageMessages::kCorrupt); // neither icon nor cursor

    auto file = buildIco(1, {{solidImage(2, 2, 24, 0x777777)}});
    auto tooMany = file;
    // 200 entries need a 3206-byte directory.
    tooMany[4] = 200; // more entries than the file holds
    expectFailsUntouched(tooMany, ImageMessages::kCorrupt);

    BitmapTestBytes pastEnd{file};
    // Offset 18 is the first entry's data offset, moved far past the end of the file.
    pastEnd.patch32(6 + 12, 0xFFFFFF00u);
    expectFailsUntouched(pastEnd.bytes, ImageMessages::kCorrupt);

    BitmapTestBytes huge{file};
    // The payload's width field follows its 4-byte header size.
    huge.patch32(6 + 16 + 4, 100000); // width
    expectFailsUntouched(huge.bytes, ImageMessages::kTooLarge);
}

TEST(IcoDecodeMalformed, EveryTruncationFailsOrGivesTheWholeIcon)
{
    const auto payload = solidImage(2, 2, 8, 0x556677);
    const auto file = buildIco(1, {{payload, 2, 2, 1, 8}});
    // A cut inside the mask still yields the whole colour image; any earlier cut must fail.
    const std::size_t colourEnd = file.size() - 8; // the AND mask is optional
    for (std::size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + n);
        if (n < colourEnd) {
            expectFailsUntouched(cut);
        } else {
            EXPECT_EQ(picturePixels(decodeOk(cut, 0xFFFFFF)), std::vector<std::uint32_t>(4, 0x556677));
        }
    }
}

TEST(IcoDecode, HugeDeclaredSizesAreRefusedWithoutOverflow)
{
    // One entry whose PNG payload declares 4294967295 x 4294967295 pixels:
    // ranking the candidates must not overflow, and decoding refuses it.
    std::vector<std::uint8_t> file = {0, 0, 1, 0, 1, 0};
    const std::uint8_t png[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                'R',  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 8, 6, 0,  0,   0};
    const std::uint32_t size = sizeof png;
    const std::uint32_t offset = 6 + 16;
    // Size and offset both fit in their low byte, so the upper bytes stay zero.
    const std::uint8_t entry[16] = {
        0, 0, 0, 0, 1, 0, 32, 0, std::uint8_t(size), 0, 0, 0, std::uint8_t(offset), 0, 0, 0};
    file.insert(file.end(), entry, entry + 16);
    file.insert(file.end(), png, png + sizeof png);
    // A 3x3 picture, not a null one, so a partial write on failure would show up.
    Picture24 out(3, 3);
    const Picture24 before = out;
    EXPECT_FALSE(IcoCodec::decode(file.data(), file.size(), out, 0xFFFFFF).ok);
    EXPECT_EQ(out, before);
}
