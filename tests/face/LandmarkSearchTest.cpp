// The 68 landmarks on the sample portraits and on copies made from them,
// against eyes and chins labelled by hand (PortraitCopies): eye centres
// within 5 % of the eye distance, the chin within 8 %.
#include "LandmarkSearch.h"

#include "LandmarkModel.h"
#include "PortraitCopies.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace PortraitCopies;

namespace {

bool modelInstalled()
{
    return LandmarkModel::Shared().Wait() != nullptr;
}

double off(const FacePoint &found, const Point &label)
{
    return std::hypot(found.x - label.x, found.y - label.y);
}

void expectOnLabels(const Portrait &p)
{
    const auto found = LandmarkSearch::Detect(p.photo);
    ASSERT_TRUE(found) << p.name << ": no face";
    const double eyes = p.labels.EyeDistance();
    const double left = off(found->LeftEye(), p.labels.leftEye) / eyes;
    const double right = off(found->RightEye(), p.labels.rightEye) / eyes;
    const double chin = off(found->Chin(), p.labels.chin) / eyes;
    std::printf("[ figures  ] %-28s eyes off by %4.1f %% and %4.1f %%, chin by %4.1f %% of the eye distance; "
                "roll %+5.1f, confidence %.2f%s\n",
                p.name.c_str(), 100 * left, 100 * right, 100 * chin, found->roll, found->confidence,
                found->byDetector ? "" : " (cascade)");
    EXPECT_LE(left, 0.05) << p.name;
    EXPECT_LE(right, 0.05) << p.name;
    EXPECT_LE(chin, 0.08) << p.name;
    EXPECT_GE(found->confidence, FaceLandmarks::kConfident) << p.name;
}

std::vector<Portrait> portraits()
{
    return {Hopper(), Collins()};
}

} // namespace

TEST(LandmarkSearch, EyesAndChinOnTheSamplePortraits)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const Portrait &p : portraits())
        expectOnLabels(p);
}

TEST(LandmarkSearch, EyesAndChinOnTurnedCopies)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const Portrait &p : portraits())
        for (int turn = -40; turn <= 40; turn += 10) {
            if (turn == 0)
                continue;
            const Portrait copy = Turned(p, turn);
            expectOnLabels(copy);
            if (const auto found = LandmarkSearch::Detect(copy.photo))
                EXPECT_NEAR(found->roll, LandmarkSearch::Detect(p.photo)->roll + turn, 5.0) << copy.name;
        }
}

TEST(LandmarkSearch, EyesAndChinOnMirroredShrunkAndDarkenedCopies)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const Portrait &p : portraits()) {
        expectOnLabels(Mirrored(p));
        expectOnLabels(Shrunk(p, 0.25));
        expectOnLabels(Darkened(p, 0.6));
    }
}

TEST(LandmarkSearch, EyesAndChinAt24Megapixels)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const Portrait &p : portraits()) {
        // The same shape enlarged to about 24 million pixels.
        const double k = std::sqrt(24e6 / (double(p.photo.width()) * p.photo.height()));
        expectOnLabels(Enlarged(p, int(p.photo.width() * k), int(p.photo.height() * k)));
    }
}

TEST(LandmarkSearch, NoFaceGivesNothing)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    Picture24 blank(640, 480);
    blank.fill(128, 128, 128);
    EXPECT_FALSE(LandmarkSearch::Detect(blank));
    EXPECT_FALSE(LandmarkSearch::Detect(Picture24()));
    // Too small to hold a face, and a single line.
    Picture24 tiny(3, 3);
    tiny.fill(10, 20, 30);
    EXPECT_FALSE(LandmarkSearch::Detect(tiny));
    Picture24 line(2000, 1);
    line.fill(200, 150, 100);
    EXPECT_FALSE(LandmarkSearch::Detect(line));
}

TEST(LandmarkSearch, FaceCutByThePhotosEdgeIsReadOrRefusedWithoutHarm)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    // The right third of her face cut away: the points may fall outside the
    // photo, but nothing reads outside it and the answer is finite.
    const Portrait p = Hopper();
    Picture24 cut(285, p.photo.height());
    for (int y = 0; y < cut.height(); ++y)
        std::copy_n(p.photo.scanLine(y), 3 * cut.width(), cut.scanLine(y));
    if (const auto found = LandmarkSearch::Detect(cut))
        for (const FacePoint &q : found->points)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

// Two people side by side, `first` on the left: each portrait scaled by its
// own factor, its face in the middle of its half of one 640 x 480 picture
// (the size the detector reads without reducing). The labels are those of
// both.
struct TwoPeople
{
    Picture24 photo;
    Labels left, right;
};
TwoPeople twoPeople(const Portrait &first, double firstScale, const Portrait &second, double secondScale)
{
    constexpr int kWidth = 640, kHeight = 480, kHalf = kWidth / 2;
    auto placing = [](const Portrait &p, double scale, double x) {
        const Point eyes{(p.labels.leftEye.x + p.labels.rightEye.x) / 2,
                         (p.labels.leftEye.y + p.labels.rightEye.y) / 2};
        const Point middle{(eyes.x + p.labels.chin.x) / 2, (eyes.y + p.labels.chin.y) / 2};
        return Affine{scale, 0, x - scale * middle.x, 0, scale, kHeight / 2.0 - scale * middle.y};
    };
    Portrait a = Warped(first, kWidth, kHeight, placing(first, firstScale, kHalf / 2.0), "two", 0x8C9AA8);
    const Portrait b =
        Warped(second, kWidth, kHeight, placing(second, secondScale, kHalf * 1.5), "two", 0x8C9AA8);
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(b.photo.scanLine(y) + 3 * kHalf, 3 * (kWidth - kHalf), a.photo.scanLine(y) + 3 * kHalf);
    return {std::move(a.photo), a.labels, b.labels};
}

bool onLabels(const FaceLandmarks &f, const Labels &l)
{
    const double eyes = l.EyeDistance();
    return off(f.LeftEye(), l.leftEye) < 0.1 * eyes && off(f.RightEye(), l.rightEye) < 0.1 * eyes;
}

TEST(LandmarkSearch, SeveralPeopleGiveTheLargestFaceFirstAndTheOthersAfter)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    // The larger face on either side, and the one the detector is surer of
    // (Cliente 2 upright) the smaller in the second picture.
    const TwoPeople hopperLarger = twoPeople(Hopper(), 0.75, Collins(), 1.0);
    auto faces = LandmarkSearch::DetectAll(hopperLarger.photo, LandmarkModel::Shared());
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(onLabels(faces[0], hopperLarger.left));
    EXPECT_TRUE(onLabels(faces[1], hopperLarger.right));
    const TwoPeople collinsLarger = twoPeople(Hopper(), 0.45, Collins(), 1.5);
    faces = LandmarkSearch::DetectAll(collinsLarger.photo, LandmarkModel::Shared());
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(onLabels(faces[0], collinsLarger.right));
    EXPECT_TRUE(onLabels(faces[1], collinsLarger.left));
    // Detect and Find give the largest; Find gives the others by number,
    // and the largest for a number past them.
    const auto largest = LandmarkSearch::Detect(collinsLarger.photo);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->points, faces[0].points);
    const auto second = LandmarkSearch::Find("two.png", collinsLarger.photo, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->points, faces[1].points);
    const auto past = LandmarkSearch::Find("two.png", collinsLarger.photo, 5);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->points, faces[0].points);
    EXPECT_EQ(LandmarkSearch::FindAll("two.png", collinsLarger.photo).size(), 2u);
}

// A face drawn in a few strokes, as a child or a sketch would: the reading
// finds it or not, but whatever it gives lies on the picture and is finite.
TEST(LandmarkSearch, ADrawnFaceIsReadOrRefusedWithoutHarm)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    Picture24 drawing(512, 512);
    drawing.fill(250, 250, 245);
    auto ellipse = [&](double cx, double cy, double rx, double ry, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b) {
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x) {
                const double u = (x - cx) / rx, v = (y - cy) / ry;
                if (u * u + v * v <= 1)
                    drawing.setPixel(x, y, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
            }
    };
    ellipse(256, 250, 150, 190, 60, 40, 20);    // hair
    ellipse(256, 280, 120, 150, 240, 200, 170); // face
    for (double x : {206.0, 306.0}) {
        ellipse(x, 240, 24, 12, 255, 255, 255);
        ellipse(x, 240, 9, 9, 40, 30, 20);
        ellipse(x, 212, 28, 4, 60, 40, 20); // brow
    }
    ellipse(256, 300, 8, 22, 210, 160, 130); // nose
    ellipse(256, 360, 45, 10, 180, 60, 60);  // mouth
    for (const FaceLandmarks &f : LandmarkSearch::DetectAll(drawing, LandmarkModel::Shared())) {
        EXPECT_TRUE(std::isfinite(f.roll) && std::isfinite(f.confidence));
        for (const FacePoint &q : f.points) {
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            EXPECT_TRUE(q.x > -512 && q.x < 1024 && q.y > -512 && q.y < 1024);
        }
    }
}

TEST(LandmarkSearch, ResultsAreKeptPerFileAndPicture)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    const Portrait p = Collins();
    LandmarkSearch::Clear();
    const int before = LandmarkSearch::SearchCount();
    const auto first = LandmarkSearch::Find("c.png", p.photo);
    const auto again = LandmarkSearch::Find("c.png", p.photo);
    EXPECT_EQ(LandmarkSearch::SearchCount(), before + 1);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->points, again->points);
    Picture24 changed = p.photo;
    changed.setPixel(0, 0, changed.pixel(0, 0) ^ 1);
    LandmarkSearch::Find("c.png", changed);
    EXPECT_EQ(LandmarkSearch::SearchCount(), before + 2);
}

TEST(LandmarkModel, AMissingFileTurnsTheFinerReadingOff)
{
    LandmarkModel missing("/nonexistent/shape_predictor_68_face_landmarks.dat");
    EXPECT_EQ(missing.CurrentState(), LandmarkModel::State::NotLoaded);
    EXPECT_EQ(missing.Wait(), nullptr);
    EXPECT_EQ(missing.CurrentState(), LandmarkModel::State::Missing);
    EXPECT_FALSE(LandmarkSearch::Detect(Hopper().photo, missing));
    // A file that is not a model, and a folder in its place.
    LandmarkModel notModel(std::string(QUENDA_TEST_PHOTOS) + "/grace_hopper.jpg");
    EXPECT_EQ(notModel.Wait(), nullptr);
    LandmarkModel folder(QUENDA_TEST_PHOTOS);
    EXPECT_EQ(folder.Wait(), nullptr);
}

TEST(LandmarkModel, LoadsOnceOffTheCallersThread)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    LandmarkModel model(LandmarkModel::Shared().Path());
    model.StartLoading();
    // StartLoading returns at once; a second start does not read it again.
    model.StartLoading();
    const auto *predictor = model.Wait();
    ASSERT_NE(predictor, nullptr);
    EXPECT_EQ(model.Wait(), predictor);
    EXPECT_EQ(model.CurrentState(), LandmarkModel::State::Ready);
    std::printf("[ figures  ] model read in %.0f ms, resident memory +%.1f MB\n", model.LoadMilliseconds(),
                model.MemoryAdded() / 1048576.0);
    EXPECT_GT(model.MemoryAdded(), 0);
}
