#include "OwnHairMask.h"

#include "FaceDetector.h"
#include "OwnHairTestPictures.h"
#include "TiltedFaceSearch.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace ownhairtest;

namespace {

struct Score
{
    double iou = 0;
    int facePixelsAsHair = 0;
};

Score score(const HairMatte &matte, const Labels &labels, int width, int height, double scale = 1)
{
    const cv::Mat hair = fill(labels.hair, {width, height});
    cv::Mat face = fill(labels.face, {width, height});
    // A hand-drawn outline is good to a pixel or two of the picture it was
    // drawn on, and the matte's soft edge straddles one more: that rim is
    // not judged.
    const int rim = 2 * (int(std::lround(2 * std::max(1.0, scale))) + 1) + 1;
    cv::erode(face, face, cv::getStructuringElement(cv::MORPH_ELLIPSE, {rim, rim}));
    double both = 0, either = 0;
    Score s;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool found = matte.At(x, y) >= 128, truth = hair.at<std::uint8_t>(y, x) != 0;
            both += found && truth;
            either += found || truth;
            s.facePixelsAsHair += found && face.at<std::uint8_t>(y, x) != 0;
        }
    s.iou = either > 0 ? both / either : 0;
    return s;
}

// The matte in green over the photo, the hand-drawn outlines in red (hair)
// and blue (face), for a person to look at.
void showScore(const std::string &path, const Picture24 &photo, const HairMatte &matte, const Labels &labels)
{
    cv::Mat m = OpenCvPicture::Region(photo, {0, 0, photo.width(), photo.height()});
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x) {
            cv::Vec3b &p = m.at<cv::Vec3b>(y, x);
            const int a = matte.At(x, y) / 2;
            p = cv::Vec3b(std::uint8_t(p[0] * (255 - a) / 255),
                          std::uint8_t((p[1] * (255 - a) + 255 * a) / 255),
                          std::uint8_t(p[2] * (255 - a) / 255));
        }
    auto outline = [&](const std::vector<Outline> &outlines, cv::Scalar colour) {
        for (const Outline &o : outlines) {
            std::vector<cv::Point> pts;
            for (const cv::Point2d &q : o)
                pts.emplace_back(int(std::lround(q.x - 0.5)), int(std::lround(q.y - 0.5)));
            cv::polylines(m, pts, true, colour, 1);
        }
    };
    cv::Mat face = fill(labels.face, m.size());
    cv::erode(face, face, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x)
            if (face.at<std::uint8_t>(y, x) && matte.At(x, y) >= 128)
                m.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 0, 255);
    outline(labels.hair, cv::Scalar(0, 0, 255));
    outline(labels.face, cv::Scalar(255, 0, 0));
    ImageFile::save(path, fromMat(m));
}

std::optional<OwnHairSeed> seedOf(const Picture24 &photo)
{
    if (auto f = FaceDetector::Detect(photo); f && f->eyesFound)
        return OwnHairSeed::FromFace(*f);
    if (auto t = TiltedFaceSearch::Detect(photo))
        return OwnHairSeed::FromFace(t->face);
    return std::nullopt;
}

HairCorrection stroke(std::vector<StrokePoint> points, double radius, bool add)
{
    HairCorrection c;
    c.stroke.points = std::move(points);
    c.stroke.radius = radius;
    c.add = add;
    return c;
}

// A head on a plain wall, drawn: skin oval, eyes, and hair of `hairRgb`
// over the crown and down the sides (none when `hairRgb` is the skin's).
Picture24 drawnHead(std::uint32_t wallRgb, std::uint32_t hairRgb, bool withHair = true)
{
    cv::Mat m(480, 400, CV_8UC3, cv::Scalar(wallRgb & 0xFF, (wallRgb >> 8) & 0xFF, wallRgb >> 16));
    const cv::Scalar hair(hairRgb & 0xFF, (hairRgb >> 8) & 0xFF, hairRgb >> 16);
    const cv::Scalar skin(150, 175, 225);
    if (withHair)
        cv::ellipse(m, {200, 200}, {105, 130}, 0, 0, 360, hair, cv::FILLED);
    cv::ellipse(m, {200, 245}, {75, 95}, 0, 0, 360, skin, cv::FILLED);
    if (!withHair)
        cv::ellipse(m, {200, 190}, {80, 110}, 0, 0, 360, skin, cv::FILLED);
    cv::circle(m, {170, 215}, 7, cv::Scalar(40, 40, 40), cv::FILLED);
    cv::circle(m, {230, 215}, 7, cv::Scalar(40, 40, 40), cv::FILLED);
    cv::RNG rng(7);
    cv::Mat noise(m.size(), CV_8UC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 4);
    m += noise;
    return fromMat(m);
}

OwnHairSeed drawnSeed()
{
    OwnHairSeed seed;
    seed.face = {130, 195, 140, 135};
    seed.eyesKnown = true;
    seed.leftEye = {170, 215};
    seed.rightEye = {230, 215};
    return seed;
}

} // namespace

// Eileen Collins's hair, short and lighter than the wall behind her, on the
// portrait and on copies as other cameras and light would give it.
TEST(OwnHairMask, FindsHerHairOnThePortraitAndItsCopies)
{
    const auto labels = readLabels();
    const std::string file = "astronaut_eileen_collins.png";
    const Picture24 photo = loadPortrait(file);
    ASSERT_FALSE(photo.isNull());
    const Labels &l = labels.at(file);
    std::vector<Variant> variants = {{"as taken", photo, l, 1}, turned(photo, l, 12),
                                     turned(photo, l, -12),     scaled(photo, l, 2.5),
                                     scaled(photo, l, 0.7),     darkened(photo, l, 0.45)};
    for (const Variant &v : variants) {
        const auto seed = seedOf(v.photo);
        ASSERT_TRUE(seed.has_value()) << v.name;
        const OwnHairMask mask = OwnHairMask::Find(v.photo, *seed);
        ASSERT_TRUE(mask.IsSure()) << v.name << " doubt " << int(mask.Unsure());
        const Score s = score(mask.Matte(), v.labels, v.photo.width(), v.photo.height(), v.scale);
        if (const char *show = std::getenv("QUENDA_OWNHAIR_SHOW"))
            showScore(std::string(show) + "/" + v.name + ".png", v.photo, mask.Matte(), v.labels);
        std::printf("%-14s IoU %.3f, face pixels as hair %d\n", v.name.c_str(), s.iou, s.facePixelsAsHair);
        EXPECT_GE(s.iou, 0.90) << v.name;
        EXPECT_EQ(s.facePixelsAsHair, 0) << v.name;
    }
}

// Grace Hopper wears a cap: only wisps of grey hair show beside her ears,
// and what lies over her brows is the cap's brim. The search must not take
// the cap's white band and braid for hair: it says it is unsure.
TEST(OwnHairMask, ACapIsNotTakenForHair)
{
    const auto labels = readLabels();
    const std::string file = "grace_hopper.jpg";
    const Picture24 photo = loadPortrait(file);
    const auto seed = seedOf(photo);
    ASSERT_TRUE(seed.has_value());
    const OwnHairMask mask = OwnHairMask::Find(photo, *seed);
    EXPECT_EQ(mask.Unsure(), OwnHairMask::Doubt::TooLittle);
    EXPECT_TRUE(mask.Matte().IsEmpty());
    const Score s = score(mask.Matte(), labels.at(file), photo.width(), photo.height());
    EXPECT_EQ(s.facePixelsAsHair, 0);
}

// When the search cannot be trusted it hides nothing: no face, no hair
// (bald), hair the colour of the wall.
TEST(OwnHairMask, UnsureSearchesHideNothing)
{
    const Picture24 photo = drawnHead(0xC8C8C8, 0x3A2A1E);
    OwnHairSeed none;
    const OwnHairMask noFace = OwnHairMask::Find(photo, none);
    EXPECT_EQ(noFace.Unsure(), OwnHairMask::Doubt::NoFace);
    EXPECT_TRUE(noFace.Matte().IsEmpty());

    OwnHairSeed outside = drawnSeed();
    outside.face.x = -5000;
    EXPECT_EQ(OwnHairMask::Find(photo, outside).Unsure(), OwnHairMask::Doubt::NoFace);
    EXPECT_EQ(OwnHairMask::Find(Picture24(), drawnSeed()).Unsure(), OwnHairMask::Doubt::NoFace);

    const OwnHairMask bald = OwnHairMask::Find(drawnHead(0xC8C8C8, 0, false), drawnSeed());
    EXPECT_FALSE(bald.IsSure());
    EXPECT_TRUE(bald.Matte().IsEmpty());

    const OwnHairMask likeWall = OwnHairMask::Find(drawnHead(0x6E5A46, 0x6E5A46), drawnSeed());
    EXPECT_FALSE(likeWall.IsSure());
    EXPECT_TRUE(likeWall.Matte().IsEmpty());
}

TEST(OwnHairMask, FindsDrawnHairAndLeavesTheFace)
{
    const Picture24 photo = drawnHead(0xC8C8C8, 0x3A2A1E);
    const OwnHairMask mask = OwnHairMask::Find(photo, drawnSeed());
    ASSERT_TRUE(mask.IsSure());
    const HairMatte m = mask.Matte();
    EXPECT_EQ(m.At(200, 90), 255);  // crown
    EXPECT_EQ(m.At(105, 200), 255); // side
    EXPECT_EQ(m.At(200, 250), 0);   // face
    EXPECT_EQ(m.At(30, 30), 0);     // wall
}

// Corrections lie over what was found, in their order, and stay strokes.
TEST(OwnHairMask, CorrectionsAddAndRemoveInOrder)
{
    const Picture24 photo = drawnHead(0xC8C8C8, 0x3A2A1E);
    OwnHairMask mask = OwnHairMask::Find(photo, drawnSeed());
    ASSERT_TRUE(mask.IsSure());
    EXPECT_TRUE(mask.AddCorrection(stroke({{200, 90}, {200, 100}}, 12, false)));
    EXPECT_EQ(mask.Matte().At(200, 95), 0);
    EXPECT_TRUE(mask.AddCorrection(stroke({{200, 95}}, 5, true)));
    EXPECT_EQ(mask.Matte().At(200, 95), 255);
    EXPECT_EQ(mask.Matte().At(200, 105), 0);
    EXPECT_TRUE(mask.AddCorrection(stroke({{30, 30}}, 10, true))); // outside the found box
    EXPECT_EQ(mask.Matte().At(30, 30), 255);
    EXPECT_EQ(mask.Corrections().size(), 3u);
    EXPECT_TRUE(mask.UndoCorrection());
    EXPECT_EQ(mask.Matte().At(30, 30), 0);

    EXPECT_FALSE(mask.AddCorrection(stroke({}, 10, true)));
    EXPECT_FALSE(mask.AddCorrection(stroke({{1, 1}}, 0, true)));
    EXPECT_FALSE(mask.AddCorrection(stroke({{std::nan(""), 1}}, 5, true)));
    EXPECT_EQ(mask.Corrections().size(), 2u);

    // An unsure search still takes the stylist's word.
    OwnHairMask unsure(400, 480);
    EXPECT_TRUE(unsure.AddCorrection(stroke({{-20, 50}, {50, 50}}, 8, true)));
    const HairMatte m = unsure.Matte();
    EXPECT_EQ(m.At(20, 50), 255);
    EXPECT_EQ(m.At(20, 70), 0);
    EXPECT_EQ(m.box.left, 0);
}
