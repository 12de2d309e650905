/*
 * Tests palette quantisation of hair pictures and the GIF files they are saved in. The quantiser
 * must put the key colour at index 0 and nowhere else, and keep painted pixels off the key. It
 * must stay under a colour limit with bounded error, and give a one-entry palette for an empty
 * mask. A fixture gives each GIF test its own scratch folder. The GIF tests check a full round
 * trip, and that failed writes and reads report an error or leave no file.
 */
#include "PaletteQuantizer.h"

#include "GifFile.h"
#include "TestHair.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

// Euclidean distance between two packed 0xRRGGBB colours; 0xFF0000 against 0x000000 gives 255.
double dist(std::uint32_t a, std::uint32_t b)
{
    const double dr = double(a >> 16 & 255) - double(b >> 16 & 255);
    const double dg = double(a >> 8 & 255) - double(b >> 8 & 255);
    const double db = double(a & 255) - double(b & 255);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

} // namespace

TEST(PaletteQuantizer, KeyIsIndexZeroAndOnlyTheBackground)
{
    const IndexedPicture p = testHair(colour("#C99A58"));
    ASSERT_GT(p.paletteSize, 100);
    ASSERT_LE(p.paletteSize, 256);
    EXPECT_EQ(p.palette[0], 0xFFFFFFu);
    // The loop runs to 256 rather than paletteSize, so unused padding entries must not hold the
    // key either.
    for (int i = 1; i < 256; ++i)
        EXPECT_NE(p.palette[i], 0xFFFFFFu) << "entry " << i << ", padding included";
    // Inside the ellipse every pixel is hair, outside every pixel key.
    EXPECT_EQ(p.index(0, p.height - 1), 0);
    EXPECT_NE(p.index(p.width / 2, p.height / 2), 0);
    // Ramp sorted dark to light.
    for (int i = 2; i < p.paletteSize; ++i) {
        // Integer luma with the 299/587/114 weights, so entries compare without division; the loop
        // starts at 2 so index 0, the key, is left out of the ordering.
        const auto l = [](std::uint32_t c) {
            return 299 * (c >> 16 & 255) + 587 * (c >> 8 & 255) + 114 * (c & 255);
        };
        EXPECT_LE(l(p.palette[i - 1]), l(p.palette[i]));
    }
}

TEST(PaletteQuantizer, HairThatHappensToBeTheKeyIsMovedOffIt)
{
    // A painted pixel exactly white must not vanish from the overlay.
    HairMask mask(4, 1);
    RgbPicture rgb(4, 1);
    for (int x = 0; x < 4; ++x) {
        // Pixel 0 is outside the mask and the rest are inside, all pure white, which is also the
        // key passed below.
        mask.set(x, 0, x >= 1);
        rgb.pixel(x, 0)[0] = rgb.pixel(x, 0)[1] = rgb.pixel(x, 0)[2] = 255;
    }
    const IndexedPicture p = PaletteQuantizer::quantize(rgb, mask, 0xFFFFFF);
    EXPECT_EQ(p.index(0, 0), 0);
    for (int x = 1; x < 4; ++x) {
        EXPECT_NE(p.index(x, 0), 0);
        EXPECT_NE(p.colour(x, 0), 0xFFFFFFu);
    }
}

TEST(PaletteQuantizer, ColoursStayCloseWithManyOrFewEntries)
{
    // A full mask over a gradient: red runs 40..166, green 20..146 and blue 30..156, e.g. (63, 63)
    // is (166, 146, 156).
    HairMask mask(64, 64);
    RgbPicture rgb(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            mask.set(x, y, true);
            std::uint8_t *c = rgb.pixel(x, y);
            c[0] = std::uint8_t(40 + 2 * x);
            c[1] = std::uint8_t(20 + 2 * y);
            c[2] = std::uint8_t(30 + x + y);
        }
    // paletteSize may be one more than the limit because index 0 holds the key. With a single
    // colour only the key check below applies, not an error bound.
    for (int colours : {255, 16, 1}) {
        const IndexedPicture p = PaletteQuantizer::quantize(rgb, mask, 0xFFFFFF, colours);
        EXPECT_LE(p.paletteSize, colours + 1);
        double worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                worst = std::max(worst, dist(p.colour(x, y), rgb.colour(x, y)));
        if (colours == 255) {
            EXPECT_LT(worst, 20.0);
        } else if (colours == 16) {
            EXPECT_LT(worst, 60.0);
        }
        EXPECT_NE(p.index(10, 10), 0);
    }
    // A mask with no hair gives a palette of just the key, and every pixel takes the key colour.
    const IndexedPicture empty = PaletteQuantizer::quantize(rgb, HairMask(64, 64), 0xFFFFFF);
    EXPECT_EQ(empty.paletteSize, 1);
    EXPECT_EQ(empty.colour(5, 5), 0xFFFFFFu);
}

class GifFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so parallel runs and tests never
        // share a folder; remove_all clears anything left by an earlier run.
        m_dir = std::filesystem::path(::testing::TempDir()) /
                ("giffile_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(GifFileTest, RoundTripKeepsEveryIndexAndColour)
{
    const IndexedPicture p = testHair(colour("#3A2A1F"), 257, 203, 5);
    // The name carries non-ASCII bytes and a space; the literal is split in two because a hex
    // escape would otherwise also swallow the following d, itself a hex digit.
    const std::string path = (m_dir / "M\xC3\xA9"
                                      "dios 1.GIF")
                                 .string();
    std::string error;
    ASSERT_TRUE(GifFile::write(path, p, error)) << error;
    // A successful write leaves no .part file beside the result.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::ifstream raw(path, std::ios::binary);
    char magic[6];
    raw.read(magic, 6);
    EXPECT_EQ(std::string(magic, 3), "GIF");

    IndexedPicture q;
    ASSERT_TRUE(GifFile::read(path, q, error)) << error;
    EXPECT_EQ(q.width, p.width);
    EXPECT_EQ(q.height, p.height);
    // The round trip must keep every index and the whole 256-entry palette array.
    EXPECT_EQ(q.indices, p.indices);
    EXPECT_EQ(q.palette, p.palette);
}

TEST_F(GifFileTest, FailuresAreReportedAndLeaveNothing)
{
    const IndexedPicture p = testHair(colour("#3A2A1F"));
    std::string error;
    // The parent folder does not exist, so the write must fail with a message.
    EXPECT_FALSE(GifFile::write((m_dir / "no such folder" / "1.GIF").string(), p, error));
    EXPECT_FALSE(error.empty());

    IndexedPicture broken = p;
    // One index short of width × height; the write is refused and no file appears.
    broken.indices.pop_back();
    error.clear();
    EXPECT_FALSE(GifFile::write((m_dir / "2.GIF").string(), broken, error));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "2.GIF"));

    IndexedPicture q;
    error.clear();
    EXPECT_FALSE(GifFile::read((m_dir / "missing.GIF").string(), q, error));
    EXPECT_FALSE(error.empty());
    std::ofstream((m_dir / "text.GIF").string()) << "not a picture at all";
    EXPECT_FALSE(GifFile::read((m_dir / "text.GIF").string(), q, error));

    // A real GIF cut short.
    const std::string whole = (m_dir / "whole.GIF").string();
    ASSERT_TRUE(GifFile::write(whole, p, error));
    const auto size = std::filesystem::file_size(whole);
    std::filesystem::copy_file(whole, m_dir / "cut.GIF");
    // The copy keeps a valid header but loses its second half, so decoding has to notice the
    // truncation.
    std::filesystem::resize_file(m_dir / "cut.GIF", size / 2);
    EXPECT_FALSE(GifFile::read((m_dir / "cut.GIF").string(), q, error));
}
