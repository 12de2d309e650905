// The pictures a camera stores beside its photo: found, chosen for the box,
// turned as the photo is turned, passed over when they show something else,
// and read safely from damaged or hostile files.
#include "EmbeddedJpegPreview.h"

#include "CameraJpegFiles.h"
#include "CodecTestPictures.h"
#include "JpegCodec.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The colour at each corner of a picture (a few pixels in).
std::vector<std::uint32_t> corners(const Picture24 &p)
{
    const int r = p.width() - 4, b = p.height() - 4;
    return {p.pixel(3, 3), p.pixel(r, 3), p.pixel(3, b), p.pixel(r, b)};
}

void expectNear(const std::vector<std::uint32_t> &got, const std::vector<std::uint32_t> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(CodecTestPictures::colourDistance(got[i], want[i]), 24) << "corner " << i;
}

CameraJpegFiles::Parts quadrantsPhoto(int orientation)
{
    CameraJpegFiles::Parts parts;
    parts.photo = CodecTestPictures::quadrants(1200, 800);
    parts.orientation = orientation;
    parts.thumbnail = CodecTestPictures::quadrants(120, 80);
    return parts;
}

} // namespace

TEST(EmbeddedJpegPreview, FindsTheThumbnailAndThePreview)
{
    CameraJpegFiles::Parts parts = quadrantsPhoto(1);
    parts.preview = CodecTestPictures::quadrants(600, 400);
    CameraJpegFiles::Where where;
    const std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts, where);
    EmbeddedJpegPreview::Layout layout;
    ASSERT_TRUE(EmbeddedJpegPreview::Scan(file.data(), file.size(), layout));
    EXPECT_EQ(layout.width, 1200);
    EXPECT_EQ(layout.height, 800);
    ASSERT_EQ(layout.pictures.size(), 2u);
    EXPECT_EQ(layout.pictures[0].offset, where.thumbnail);
    EXPECT_EQ(layout.pictures[0].size, where.thumbnailSize);
    EXPECT_EQ(layout.pictures[1].offset, where.preview);
    EXPECT_EQ(layout.pictures[1].size, where.previewSize);
    // The file still opens as the photo itself.
    Picture24 whole;
    ASSERT_TRUE(JpegCodec::decode(file.data(), file.size(), whole));
    EXPECT_EQ(whole.width(), 1200);
}

TEST(EmbeddedJpegPreview, TakesTheSmallestThatCoversTheBoxElseTheLargest)
{
    CameraJpegFiles::Parts parts = quadrantsPhoto(1);
    parts.preview = CodecTestPictures::quadrants(600, 400);
    const std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts);
    Picture24 out;
    int w = 0, h = 0;
    // A 100 x 100 box: the 120 x 80 thumbnail covers it.
    ASSERT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out, &w, &h));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 800);
    // The thumbnail, at the DCT scale that still covers the box.
    EXPECT_GE(out.width(), 100);
    EXPECT_LE(out.width(), 120);
    // 500 x 400: only the preview does (decoded at a DCT scale near the box).
    ASSERT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 500, 400, out));
    EXPECT_GE(out.width(), 500);
    EXPECT_LE(out.width(), 600);
    // 1000 x 1000: nothing covers it; the preview, enlarged smoothly to the box.
    ASSERT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 1000, 1000, out));
    EXPECT_EQ(out.width(), 1000);
    EXPECT_EQ(out.height(), 667);
    expectNear(corners(out), {kRed, kGreen, kBlue, kYellow});
}

TEST(EmbeddedJpegPreview, IsTurnedAsThePhotoIs)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        for (bool big : {false, true}) {
            CameraJpegFiles::Parts parts = quadrantsPhoto(orientation);
            parts.bigEndian = big;
            const std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts);
            Picture24 whole, preview;
            ASSERT_TRUE(JpegCodec::decode(file.data(), file.size(), whole));
            int w = 0, h = 0;
            ASSERT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, preview, &w, &h));
            EXPECT_EQ(w, whole.width());
            EXPECT_EQ(h, whole.height());
            EXPECT_EQ(preview.width() > preview.height(), whole.width() > whole.height());
            expectNear(corners(preview), corners(whole));
        }
    }
}

TEST(EmbeddedJpegPreview, PassesOverPicturesOfOtherProportions)
{
    // A camera's 4:3 thumbnail of a 3:2 photo carries black bars.
    CameraJpegFiles::Parts parts = quadrantsPhoto(1);
    parts.thumbnail = CodecTestPictures::quadrants(160, 120);
    std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts);
    Picture24 out;
    out.reset(5, 5);
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));
    EXPECT_EQ(out.width(), 5); // untouched

    // Within 2 %: 3:2 against 121 x 80 (0.8 %) is taken, 124 x 80 (3.3 %) is not.
    parts.thumbnail = CodecTestPictures::quadrants(121, 80);
    file = CameraJpegFiles::Make(parts);
    EXPECT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));
    parts.thumbnail = CodecTestPictures::quadrants(124, 80);
    file = CameraJpegFiles::Make(parts);
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));

    // A portrait photo's thumbnail stored unturned matches only once turned:
    // an upright thumbnail of a photo marked "turn 90°" is the wrong way.
    parts = quadrantsPhoto(6);
    parts.thumbnail = CodecTestPictures::quadrants(80, 120);
    file = CameraJpegFiles::Make(parts);
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));

    // A "preview" larger than the photo is no preview of it.
    parts = quadrantsPhoto(1);
    parts.photo = CodecTestPictures::quadrants(150, 100);
    parts.thumbnail = CodecTestPictures::quadrants(300, 200);
    file = CameraJpegFiles::Make(parts);
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));
}

TEST(EmbeddedJpegPreview, ADamagedThumbnailIsPassedOver)
{
    CameraJpegFiles::Parts parts = quadrantsPhoto(1);
    parts.preview = CodecTestPictures::quadrants(600, 400);
    CameraJpegFiles::Where where;
    std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts, where);
    // The thumbnail's data after its headers made noise: the preview is
    // taken instead, though the thumbnail would have covered the box.
    std::mt19937 random(3);
    for (std::size_t i = where.thumbnailSize / 2; i < where.thumbnailSize - 2; ++i)
        file[where.thumbnail + i] = std::uint8_t(random() | 0x01);
    file[where.thumbnail + where.thumbnailSize - 2] = 0x12;
    Picture24 out;
    ASSERT_TRUE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));
    EXPECT_GE(out.width(), 150);

    // A thumbnail whose frame claims a huge picture is not decoded at all.
    parts.preview = Picture24();
    file = CameraJpegFiles::Make(parts, where);
    for (std::size_t i = where.thumbnail + 2; i + 9 < where.thumbnail + where.thumbnailSize; ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = file[i + 7] = 0xF0; // 61 000 x 61 000
            break;
        }
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(file.data(), file.size(), 100, 100, out));
}

TEST(EmbeddedJpegPreview, HostileOffsetsAndCutFilesAreSafe)
{
    CameraJpegFiles::Parts parts = quadrantsPhoto(6);
    parts.preview = CodecTestPictures::quadrants(600, 400);
    CameraJpegFiles::Where where;
    const std::vector<std::uint8_t> file = CameraJpegFiles::Make(parts, where);
    Picture24 out;
    // Cut anywhere in the segments, the thumbnail or the preview.
    const std::size_t cuts[] = {0,
                                1,
                                3,
                                5,
                                20,
                                40,
                                60,
                                where.thumbnail + 10,
                                where.thumbnail + where.thumbnailSize,
                                where.photoEnd,
                                where.preview + 100,
                                file.size() - 1};
    for (std::size_t cut : cuts) {
        std::vector<std::uint8_t> part(file.begin(),
                                       file.begin() + std::ptrdiff_t(std::min(cut, file.size())));
        // Into a buffer of exactly that size, so a read past it is a fault
        // the sanitiser sees.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[part.size() + 1]);
        if (!part.empty()) // an empty vector may hold no buffer at all
            std::memcpy(exact.get(), part.data(), part.size());
        EmbeddedJpegPreview::Decode(exact.get(), part.size(), 100, 100, out);
    }
    // Every byte of the segments before the photo's data replaced in turn
    // by values that make offsets and counts large.
    const std::size_t head = where.thumbnail;
    int decoded = 0;
    for (std::size_t i = 2; i < head; ++i)
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0x7F), std::uint8_t(0xFF)}) {
            std::vector<std::uint8_t> bent = file;
            bent[i] = value;
            Picture24 p;
            if (EmbeddedJpegPreview::Decode(bent.data(), bent.size(), 100, 100, p)) {
                ++decoded;
                EXPECT_FALSE(p.isNull());
            }
        }
    EXPECT_GT(decoded, 0);
    // No data at all.
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(nullptr, 0, 100, 100, out));
}

TEST(EmbeddedJpegPreview, AFileWithoutOneGivesNothing)
{
    std::vector<std::uint8_t> plain;
    ASSERT_TRUE(JpegCodec::encode(CodecTestPictures::photoLike(300, 200), 90, plain));
    Picture24 out;
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(plain.data(), plain.size(), 100, 100, out));
    CameraJpegFiles::Parts parts;
    parts.photo = CodecTestPictures::photoLike(300, 200);
    parts.orientation = 3;
    const std::vector<std::uint8_t> onlyExif = CameraJpegFiles::Make(parts);
    EmbeddedJpegPreview::Layout layout;
    ASSERT_TRUE(EmbeddedJpegPreview::Scan(onlyExif.data(), onlyExif.size(), layout));
    EXPECT_EQ(layout.orientation, 3);
    EXPECT_TRUE(layout.pictures.empty());
    EXPECT_FALSE(EmbeddedJpegPreview::Decode(onlyExif.data(), onlyExif.size(), 100, 100, out));
}

TEST(EmbeddedJpegPreview, EnlargingInterpolatesBetweenNeighbours)
{
    Picture24 flat(3, 2);
    flat.fill(10, 20, 30);
    const Picture24 big = EmbeddedJpegPreview::Enlarge(flat, 31, 17);
    ASSERT_EQ(big.width(), 31);
    ASSERT_EQ(big.height(), 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(big.pixel(x, y), flat.pixel(0, 0));

    Picture24 ramp(2, 1);
    ramp.setPixel(0, 0, 0x000000);
    ramp.setPixel(1, 0, 0xC8C8C8);
    const Picture24 wide = EmbeddedJpegPreview::Enlarge(ramp, 8, 3);
    // Ends keep their colours, the middle climbs steadily between them.
    EXPECT_EQ(wide.pixel(0, 1), 0x000000u);
    EXPECT_EQ(wide.pixel(7, 1), 0xC8C8C8u);
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(wide.pixel(x, 1) & 0xFF, wide.pixel(x - 1, 1) & 0xFF);
    EXPECT_EQ(wide.pixel(3, 1) & 0xFF, 0x4Bu) << "3/8 of the way at pixel 3's centre";
    EXPECT_TRUE(EmbeddedJpegPreview::Enlarge(ramp, 0, 3).isNull());
    EXPECT_TRUE(EmbeddedJpegPreview::Enlarge(Picture24(), 4, 3).isNull());
}
