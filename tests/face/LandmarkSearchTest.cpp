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
