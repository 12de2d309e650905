// Copies of a picture share their pixels until one is written, and the
// process-wide memory of decoded photos finds a file again only while it is
// unchanged and someone still shows it.
#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "PhotoFolderTest.h"
#include "Picture24.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

Picture24 gradient(int width, int height)
{
    Picture24 p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.setPixel(x, y, std::uint32_t(x * 7 % 256) << 16 | std::uint32_t(y * 5 % 256) << 8 | 0x40u);
    return p;
}

} // namespace

TEST(PictureSharing, CopiesShareUntilEitherIsWritten)
{
    const Picture24 original = gradient(33, 17);
    // Each way of writing a pixel gives the writer rows of its own.
    const std::function<void(Picture24 &)> writes[] = {
        [](Picture24 &p) { p.setPixel(3, 4, 0x010203); },
        [](Picture24 &p) { p.scanLine(16)[0] ^= 0xFF; },
        [](Picture24 &p) { p.row(0)[5] ^= 0xFF; },
        [](Picture24 &p) { p.bits()[p.byteCount() - 2] ^= 0xFF; },
        [](Picture24 &p) { p.fill(1, 2, 3); },
    };
    for (std::size_t i = 0; i < std::size(writes); ++i) {
        SCOPED_TRACE(i);
        Picture24 a = original;
        Picture24 b = a;
        ASSERT_TRUE(b.sharesPixelsWith(a));
        ASSERT_TRUE(b.sharesPixelsWith(original));
        writes[i](b);
        EXPECT_FALSE(b.sharesPixelsWith(a));
        EXPECT_EQ(a, original);
        EXPECT_NE(b, original);
        // The reader left behind still shares with the first picture.
        EXPECT_TRUE(a.sharesPixelsWith(original));
    }
}

TEST(PictureSharing, AssignmentMoveAndSwapKeepPixelsApart)
{
    const Picture24 original = gradient(10, 6);
    Picture24 assigned;
    assigned = original;
    EXPECT_TRUE(assigned.sharesPixelsWith(original));
    Picture24 moved = std::move(assigned);
    EXPECT_TRUE(moved.sharesPixelsWith(original));
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ(assigned.byteCount(), 0u);

    Picture24 other = gradient(4, 4);
    other.swap(moved);
    EXPECT_TRUE(other.sharesPixelsWith(original));
    other.setPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(original, gradient(10, 6));
    EXPECT_EQ(moved, gradient(4, 4));

    // Resizing a shared picture leaves the other's rows alone.
    Picture24 resized = original;
    resized.reset(2, 2);
    EXPECT_EQ(original, gradient(10, 6));
    EXPECT_EQ(resized.pixel(1, 1), 0u);
}

TEST(PictureSharing, EqualityComparesPixelsNotBlocks)
{
    const Picture24 a = gradient(9, 5);
    const Picture24 b = gradient(9, 5);
    EXPECT_FALSE(a.sharesPixelsWith(b));
    EXPECT_EQ(a, b);
    Picture24 c = b;
    c.setPixel(8, 4, 0);
    EXPECT_NE(a, c);
    EXPECT_NE(a, gradient(9, 4));
    EXPECT_EQ(Picture24(), Picture24(0, 5));
}

// Equality first looks at a sample of rows: a difference on a row outside
// the sample, or in a row's padding, must still be found.
TEST(PictureSharing, EqualityFindsOneByteChangedOnAnyRow)
{
    const Picture24 a = gradient(21, 70);
    for (int y = 0; y < a.height(); ++y) {
        SCOPED_TRACE(y);
        Picture24 b = a;
        b.detach();
        ASSERT_EQ(a, b);
        b.scanLine(y)[3 * (y % a.width()) + 1] ^= 0x01;
        EXPECT_NE(a, b);
        EXPECT_NE(b, a);
    }
    // 21 pixels use 63 of a row's 64 bytes: the last is padding.
    Picture24 padded = a;
    padded.scanLine(69)[63] = 0x7F;
    EXPECT_NE(a, padded);
}

// A holder that writes through row addresses it keeps (the colour
// effects' raster) must never have its rows seen through a copy.
TEST(PictureSharing, APinnedPictureIsNeverShared)
{
    Picture24 held = gradient(12, 8);
    const Picture24 before = held;
    std::uint8_t *rows = held.pinnedBits();
    EXPECT_FALSE(held.sharesPixelsWith(before));
    const Picture24 copy = held;
    Picture24 assigned;
    assigned = held;
    rows[0] ^= 0xFF;
    EXPECT_NE(held, before);
    EXPECT_EQ(copy, before);
    EXPECT_EQ(assigned, before);

    // Given pixels of another, it takes its own at once.
    Picture24 source = gradient(12, 8);
    held = source;
    EXPECT_FALSE(held.sharesPixelsWith(source));

    // Its pixels handed to an ordinary picture (the colour panel handing
    // its result to the view) are shared from there as usual.
    Picture24 shown;
    shown.swap(held);
    const Picture24 model = shown;
    EXPECT_TRUE(model.sharesPixelsWith(shown));
}

TEST(PictureSharing, AWeakHoldLastsAsLongAsThePixels)
{
    Picture24::Weak weak;
    {
        Picture24 shown = gradient(20, 10);
        weak = shown.weak();
        EXPECT_FALSE(weak.expired());
        const Picture24 again = weak.lock();
        EXPECT_TRUE(again.sharesPixelsWith(shown));
        EXPECT_EQ(again.width(), 20);
        EXPECT_EQ(again.stride(), shown.stride());
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weak.lock().isNull());
}

TEST(PictureSharing, ReadersOnManyThreadsSeeThePixelsUnchanged)
{
    const Picture24 original = gradient(300, 200);
    Picture24 writer = original;
    std::vector<std::thread> readers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&original, &wrong] {
            for (int round = 0; round < 20; ++round) {
                const Picture24 mine = original;
                if (!(mine == gradient(300, 200)))
                    ++wrong;
            }
        });
    writer.fill(9, 9, 9);
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(original, gradient(300, 200));
}

class DecodedPhotos : public PhotoFolderTest
{
protected:
    DecodedPhotos() : PhotoFolderTest("quenda-shared-") {}
};

TEST_F(DecodedPhotos, TheSameFileIsFoundWhileItsPixelsAreShown)
{
    const std::string path = write("foto.bmp", gradient(40, 30));
    const auto stamp = DecodedPhotoCache::Stamp(path);
    ASSERT_TRUE(stamp.valid);
    EXPECT_TRUE(DecodedPhotoCache::Find(stamp, 0xF0F0F0).isNull());

    Picture24 shown;
    ASSERT_TRUE(ImageFile::load(path, shown));
    DecodedPhotoCache::Remember(stamp, 0xF0F0F0, shown);
    EXPECT_EQ(DecodedPhotoCache::LiveEntries(), 1);

    // Named another way (a relative name, a link), it is the same file.
    std::filesystem::create_symlink(path, m_dir / "link.bmp");
    const std::string spellings[] = {path, (m_dir / "link.bmp").string(),
                                     (m_dir / "." / "foto.bmp").string()};
    for (const std::string &name : spellings) {
        SCOPED_TRACE(name);
        const Picture24 found = DecodedPhotoCache::Find(DecodedPhotoCache::Stamp(name), 0xF0F0F0);
        EXPECT_TRUE(found.sharesPixelsWith(shown));
    }
    // Laid over another background, a transparent photo would differ.
    EXPECT_TRUE(DecodedPhotoCache::Find(stamp, 0x000000).isNull());

    // Once no window shows it, it is decoded afresh.
    shown = Picture24();
    EXPECT_TRUE(DecodedPhotoCache::Find(stamp, 0xF0F0F0).isNull());
    EXPECT_EQ(DecodedPhotoCache::LiveEntries(), 0);
}

TEST_F(DecodedPhotos, AChangedFileIsNotTakenForTheOldOne)
{
    const std::string path = write("foto.bmp", gradient(40, 30));
    const auto first = DecodedPhotoCache::Stamp(path);
    Picture24 shown;
    ASSERT_TRUE(ImageFile::load(path, shown));
    DecodedPhotoCache::Remember(first, 0xF0F0F0, shown);

    // Same size, new content and time.
    Picture24 changed = gradient(40, 30);
    changed.setPixel(0, 0, 0xFF0000);
    write("foto.bmp", changed);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    const auto second = DecodedPhotoCache::Stamp(path);
    EXPECT_FALSE(second == first);
    EXPECT_TRUE(DecodedPhotoCache::Find(second, 0xF0F0F0).isNull());

    // A decoding whose file changed while it was read is not recorded.
    Picture24 stale = gradient(40, 30);
    DecodedPhotoCache::Remember(first, 0xF0F0F0, stale);
    EXPECT_TRUE(DecodedPhotoCache::Find(first, 0xF0F0F0).sharesPixelsWith(shown));
    EXPECT_FALSE(DecodedPhotoCache::Find(first, 0xF0F0F0).sharesPixelsWith(stale));
}

TEST_F(DecodedPhotos, WhatIsNotARegularFileIsNeverRemembered)
{
    EXPECT_FALSE(DecodedPhotoCache::Stamp((m_dir / "missing.bmp").string()).valid);
    EXPECT_FALSE(DecodedPhotoCache::Stamp(m_dir.string()).valid);
    const std::string fifo = (m_dir / "fifo.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto stamp = DecodedPhotoCache::Stamp(fifo);
    EXPECT_FALSE(stamp.valid);
    DecodedPhotoCache::Remember(stamp, 0, gradient(4, 4));
    EXPECT_EQ(DecodedPhotoCache::LiveEntries(), 0);
}
