// A large JPEG seen at once: the reduced decode, its drawing where the
// whole picture will be, and the whole picture made on another thread,
// identical to an ordinary load.
#include "CameraJpegFiles.h"
#include "CodecTestPictures.h"
#include "FirstSightDecode.h"
#include "ImageFile.h"
#include "JpegCodec.h"
#include "PhotoFolderTest.h"
#include "StandInPicture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// The write helper and m_dir used by the tests below come from PhotoFolderTest; this fixture only
// gives it a folder-name prefix.
class FirstSight : public PhotoFolderTest
{
protected:
    FirstSight() : PhotoFolderTest("quenda-firstsight-") {}
};

} // namespace

TEST_F(FirstSight, TheWholePictureEqualsAnOrdinaryLoad)
{
    const std::string path = write("big.jpg", CodecTestPictures::photoLike(2600, 1700));
    const auto stamp = DecodedPhotoCache::Stamp(path);
    // The same stamp is given to Begin and later to DecodedPhotoCache::Find, so the whole picture
    // stored under it by the decode can be looked up by another window.
    auto started = FirstSightDecode::Begin(path, {}, 640, 480, stamp);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->width, 2600);
    EXPECT_EQ(started->height, 1700);
    // Reduced for the box, and no further than it needs.
    EXPECT_LT(started->standIn.width(), 2600);
    EXPECT_GE(started->standIn.width(), 640);
    EXPECT_GE(started->standIn.height(), 1700 * 640 / 2600);

    // The whole decode waits to be started; asking for the picture starts it.
    EXPECT_FALSE(started->decode->Started());
    EXPECT_FALSE(started->decode->Finished());
    Picture24 whole;
    // Take returns only once the whole picture is available. The comparison below requires the
    // split path to give exactly the pixels of ImageFile::load.
    ASSERT_TRUE(started->decode->Take(whole));
    EXPECT_TRUE(started->decode->Started());
    Picture24 ordinary;
    ASSERT_TRUE(ImageFile::load(path, ordinary));
    EXPECT_EQ(whole, ordinary);
    // Another window of the same file finds it decoded.
    EXPECT_TRUE(DecodedPhotoCache::Find(stamp, LoadOptions{}.background).sharesPixelsWith(whole));
}

TEST_F(FirstSight, TheSameFileOpenedMeanwhileIsDecodedOnce)
{
    const std::string path = write("big.jpg", CodecTestPictures::photoLike(2600, 1700));
    const auto stamp = DecodedPhotoCache::Stamp(path);
    auto first = FirstSightDecode::Begin(path, {}, 640, 480, stamp);
    auto second = FirstSightDecode::Begin(path, {}, 640, 480, stamp);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->decode, second->decode);
    EXPECT_TRUE(first->standIn.sharesPixelsWith(second->standIn));
    Picture24 a, b;
    ASSERT_TRUE(first->decode->Take(a));
    ASSERT_TRUE(second->decode->Take(b));
    // Shared pixels show the whole picture was decoded once and handed to both callers.
    EXPECT_TRUE(a.sharesPixelsWith(b));
    // Over another background it is another picture.
    LoadOptions black;
    black.background = 0;
    // Background 0 differs from the default in LoadOptions, so it is part of what identifies a
    // decode, and a new one is started.
    auto third = FirstSightDecode::Begin(path, black, 640, 480, stamp);
    ASSERT_TRUE(third);
    EXPECT_NE(third->decode, first->decode);
}

TEST_F(FirstSight, OnlyLargeJpegsAreSplit)
{
    const Picture24 big = CodecTestPictures::photoLike(2600, 1700);
    // 800 x 600 with a 640 x 480 box counts as not large enough to split.
    const std::string small = write("small.jpg", CodecTestPictures::photoLike(800, 600));
    const std::string png = write("big.png", big);
    // PNG bytes under a .jpg name must also be declined, so Begin cannot go by the name alone.
    const std::string lying = (m_dir / "png-named.jpg").string();
    std::filesystem::copy_file(png, lying);
    for (const std::string &path : {small, png, lying}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(FirstSightDecode::Begin(path, {}, 640, 480, DecodedPhotoCache::Stamp(path)).has_value());
    }
    // A box as large as the picture leaves nothing to gain.
    const std::string jpeg = write("big.jpg", big);
    EXPECT_FALSE(FirstSightDecode::Begin(jpeg, {}, 2600, 1700, DecodedPhotoCache::Stamp(jpeg)).has_value());

    // A damaged file goes the ordinary way, which says why.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ImageFile::readAll(jpeg, bytes));
    // Keeps the first twentieth of the file.
    bytes.resize(bytes.size() / 20);
    const std::string cut = (m_dir / "cut.jpg").string();
    {
        std::FILE *f = std::fopen(cut.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    EXPECT_FALSE(FirstSightDecode::Begin(cut, {}, 640, 480, DecodedPhotoCache::Stamp(cut)).has_value());
    Picture24 refused;
    EXPECT_FALSE(ImageFile::load(cut, refused));
}

TEST_F(FirstSight, EndingBeforeTheDecodeFinishesIsSafe)
{
    const std::string path = write("big.jpg", CodecTestPictures::photoLike(2600, 1700));
    for (int i = 0; i < 3; ++i) {
        auto started = FirstSightDecode::Begin(path, {}, 320, 240, DecodedPhotoCache::Stamp(path));
        ASSERT_TRUE(started.has_value());
        std::atomic<int> calls{0};
        // Counts how often the finish callback runs. The lambda captures calls by reference, so it
        // must not run after this iteration's calls goes out of scope.
        started->decode->AddOnFinished([&calls] { ++calls; });
        started->decode.reset(); // waits for the thread
        const int seen = calls.load();
        // At most once, whether or not the decode finished before the reset.
        EXPECT_LE(seen, 1);
        // Nothing of the decode runs after its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(calls.load(), seen);
    }
}

TEST(StandIn, DrawsWhatTheWholePictureWouldShow)
{
    // A picture of 4 x 4 blocks and its exact quarter-size reduction: at
    // any zoom and offset both draw the same.
    Picture24 whole(400, 240), reduced(100, 60);
    // Each reduced pixel c is copied into a 4 x 4 block of the whole picture, so the whole picture
    // is exactly the reduction enlarged four times.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            // The colour changes in every channel from block to block, so a drawing shifted by one
            // block cannot compare equal.
            const std::uint32_t c =
                std::uint32_t(x * 2) << 16 | std::uint32_t(y * 4) << 8 | std::uint32_t((x ^ y) & 0xFF);
            reduced.setPixel(x, y, c);
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    whole.setPixel(4 * x + dx, 4 * y + dy, c);
        }
    const int zooms[] = {100, 50, 33, 200, 25};
    for (int zoom : zooms) {
        SCOPED_TRACE(zoom);
        ViewLayout layout;
        layout.setBitmapSize(400, 240);
        layout.setZoom(zoom);
        layout.setOuterSize(150, 100);
        layout.setClientSize(150, 100);
        layout.setView(layout.clampViewX(36), layout.clampViewY(20));
        Picture24 expected, drawn;
        // The expected drawing comes from the whole picture; Render must produce the same rows
        // from the reduced one, with a row stride of width * 3 bytes.
        layout.renderDrawn(whole, expected);
        ASSERT_FALSE(expected.isNull());
        drawn.reset(expected.width(), expected.height());
        std::vector<std::uint8_t> rows(std::size_t(expected.width()) * 3 * expected.height());
        StandInPicture::Render(layout, reduced, rows.data(), expected.width() * 3);
        int wrong = 0;
        for (int y = 0; y < expected.height(); ++y)
            wrong += std::memcmp(rows.data() + std::size_t(y) * expected.width() * 3, expected.scanLine(y),
                                 std::size_t(expected.width()) * 3) != 0;
        EXPECT_EQ(wrong, 0);
    }
    // Enlarging by exactly four must give the whole picture back, pixel for pixel.
    EXPECT_EQ(StandInPicture::Enlarged(reduced, 400, 240), whole);
}

TEST_F(FirstSight, ACameraPreviewStandsInAndTheWholePictureIsUnchanged)
{
    for (int orientation : {1, 6}) {
        SCOPED_TRACE(orientation);
        CameraJpegFiles::Parts parts;
        parts.photo = CodecTestPictures::photoLike(2700, 1800);
        parts.orientation = orientation;
        parts.thumbnail = CodecTestPictures::photoLike(150, 100);
        const std::string path = (m_dir / ("camera" + std::to_string(orientation) + ".jpg")).string();
        CodecTestPictures::writeFile(path, CameraJpegFiles::Make(parts));
        auto started = FirstSightDecode::Begin(path, {}, 640, 480, DecodedPhotoCache::Stamp(path));
        ASSERT_TRUE(started.has_value());
        EXPECT_TRUE(started->embedded);
        // Orientation 6 swaps the reported size to 1800 x 2700.
        const bool turned = orientation == 6;
        EXPECT_EQ(started->width, turned ? 1800 : 2700);
        EXPECT_EQ(started->height, turned ? 2700 : 1800);
        // Enlarged from 150 x 100 to the photo's reduction into the box.
        if (turned) {
            EXPECT_EQ(started->standIn.height(), 480);
            EXPECT_EQ(started->standIn.width(), 320);
        } else {
            EXPECT_EQ(started->standIn.width(), 640);
            EXPECT_EQ(started->standIn.height(), 427);
        }
        Picture24 whole, ordinary;
        ASSERT_TRUE(started->decode->Take(whole));
        ASSERT_TRUE(ImageFile::load(path, ordinary));
        EXPECT_EQ(whole, ordinary);
    }
}

TEST_F(FirstSight, APhotoWithoutAUsablePreviewIsDecodedReduced)
{
    // A 4:3 thumbnail of a 3:2 photo (with black bars) is not used.
    CameraJpegFiles::Parts parts;
    parts.photo = CodecTestPictures::photoLike(2700, 1800);
    parts.thumbnail = CodecTestPictures::photoLike(160, 120);
    const std::string path = (m_dir / "bars.jpg").string();
    CodecTestPictures::writeFile(path, CameraJpegFiles::Make(parts));
    auto started = FirstSightDecode::Begin(path, {}, 640, 480, DecodedPhotoCache::Stamp(path));
    ASSERT_TRUE(started.has_value());
    EXPECT_FALSE(started->embedded);
    // The DCT-scaled decode: 2/8 of 2700 covers 640.
    EXPECT_EQ(started->standIn.width(), 675);
}

TEST_F(FirstSight, APhotoDamagedPastItsPreviewFailsOnlyInTheWholeDecode)
{
    CameraJpegFiles::Parts parts;
    parts.photo = CodecTestPictures::photoLike(2700, 1800);
    parts.thumbnail = CodecTestPictures::photoLike(150, 100);
    std::vector<std::uint8_t> bytes = CameraJpegFiles::Make(parts);
    // Keeping two thirds cuts into the photo's data. The thumbnail, stored before that data, stays
    // whole, so Begin still succeeds from it.
    bytes.resize(bytes.size() * 2 / 3);
    const std::string path = (m_dir / "cut-camera.jpg").string();
    CodecTestPictures::writeFile(path, bytes);
    const auto stamp = DecodedPhotoCache::Stamp(path);
    auto started = FirstSightDecode::Begin(path, {}, 640, 480, stamp);
    ASSERT_TRUE(started.has_value());
    EXPECT_TRUE(started->embedded);
    Picture24 whole;
    // The failure shows only here: Take returns a failing status carrying the corrupt-file message
    // and leaves the picture null.
    const ImageStatus status = started->decode->Take(whole);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message, ImageMessages::kCorrupt);
    EXPECT_TRUE(whole.isNull());
    // Nothing of it is remembered for another window.
    EXPECT_TRUE(DecodedPhotoCache::Find(stamp, LoadOptions{}.background).isNull());
}
