// The head's yaw and pitch from its landmarks: the turn's sign and size on
// points of a face turned by a known angle, and the sample portraits read
// as frontal.
#include "HeadPose.h"

#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "PortraitCopies.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Points of a face turned by `yaw` (towards the picture's right) and `pitch`
// (chin up) from the line to the camera, seen by a camera 600 mm away with a
// focal length of 1000 pixels, the nose `aside` mm right of the camera's
// axis (in the middle of a 1000 × 1000 picture when 0). Only the nine the
// pose reads are set; the face's depth here is a rounder one than the
// pose's own model, so the reading is not its own inverse.
FaceLandmarks turnedFace(double yaw, double pitch, double aside = 0)
{
    struct P
    {
        int index;
        double x, y, z;
    };
    const P points[] = {{30, 0, 0, 0},      {27, 0, 50, -22},   {8, 0, -64, -18},
                        {36, -44, 33, -28}, {45, 44, 33, -28},  {39, -16, 34, -20},
                        {42, 16, 34, -20},  {31, -14, -9, -13}, {35, 14, -9, -13}};
    const double a = yaw * std::numbers::pi / 180 + std::atan2(-aside, 600),
                 b = pitch * std::numbers::pi / 180;
    FaceLandmarks f;
    for (const P &p : points) {
        // Yaw about the vertical axis, then pitch about the horizontal one;
        // the camera looks along −z at the face.
        const double x1 = std::cos(a) * p.x + std::sin(a) * p.z;
        const double z1 = -std::sin(a) * p.x + std::cos(a) * p.z;
        const double y2 = std::cos(b) * p.y + std::sin(b) * z1;
        const double z2 = -std::sin(b) * p.y + std::cos(b) * z1;
        const double depth = 600 - z2;
        f.points[std::size_t(p.index)] = {500 + 1000 * (aside + x1) / depth, 500 - 1000 * y2 / depth};
    }
    return f;
}

} // namespace

TEST(HeadPose, ReadsTheTurnOfAKnownFace)
{
    for (double yaw : {-35.0, -20.0, 0.0, 15.0, 30.0})
        for (double pitch : {-15.0, 0.0, 15.0}) {
            const auto pose = HeadPose::FromLandmarks(turnedFace(yaw, pitch), 1000, 1000);
            ASSERT_TRUE(pose) << yaw << " " << pitch;
            EXPECT_NEAR(pose->yaw, yaw, 5) << "pitch " << pitch;
            EXPECT_NEAR(pose->pitch, pitch, 5) << "yaw " << yaw;
        }
}

TEST(HeadPose, SaysWhenTheFitMayBeImprecise)
{
    EXPECT_FALSE((HeadPose{10, -10}.Imprecise()));
    EXPECT_TRUE((HeadPose{25, 0}.Imprecise()));
    EXPECT_TRUE((HeadPose{0, -22}.Imprecise()));
    // The far side narrows with the turn, either way, and never below the
    // narrowest share.
    EXPECT_DOUBLE_EQ((HeadPose{0, 0}.FarSideShare()), 1.0);
    EXPECT_GT((HeadPose{10, 0}.FarSideShare()), (HeadPose{30, 0}.FarSideShare()));
    EXPECT_DOUBLE_EQ((HeadPose{-30, 0}.FarSideShare()), (HeadPose{30, 0}.FarSideShare()));
    EXPECT_GE((HeadPose{89, 0}.FarSideShare()), HeadPose::kNarrowest);
}

TEST(HeadPose, DegenerateInputGivesNothingOrAFiniteAnswer)
{
    FaceLandmarks same; // every point at the origin
    const auto pose = HeadPose::FromLandmarks(same, 640, 480);
    if (pose) {
        EXPECT_TRUE(std::isfinite(pose->yaw));
        EXPECT_TRUE(std::isfinite(pose->pitch));
    }
    EXPECT_FALSE(HeadPose::FromLandmarks(turnedFace(0, 0), 0, 0));
}

TEST(HeadPose, AFaceOffThePhotosMiddleIsReadAgainstItsLineToTheCamera)
{
    // A client at the side of a group photo looking into the lens faces
    // the camera; turned, she reads the same turn as in the middle.
    for (double aside : {-250.0, 250.0})
        for (double yaw : {0.0, 25.0}) {
            const auto pose = HeadPose::FromLandmarks(turnedFace(yaw, 0, aside), 1000, 1000);
            ASSERT_TRUE(pose);
            EXPECT_NEAR(pose->yaw, yaw, 4) << aside;
            EXPECT_NEAR(pose->pitch, 0, 4) << aside;
        }
    EXPECT_FALSE(HeadPose::FromLandmarks(turnedFace(0, 0, 250), 1000, 1000)->Imprecise());
}

TEST(HeadPose, TheSamplePortraitsFaceTheCamera)
{
    if (!LandmarkModel::Shared().Wait())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const auto &p : {PortraitCopies::Hopper(), PortraitCopies::Collins()}) {
        const auto face = LandmarkSearch::Detect(p.photo);
        ASSERT_TRUE(face) << p.name;
        const auto pose = HeadPose::FromLandmarks(*face, p.photo.width(), p.photo.height());
        ASSERT_TRUE(pose) << p.name;
        std::printf("[ figures  ] %-10s yaw %+5.1f, pitch %+5.1f\n", p.name.c_str(), pose->yaw, pose->pitch);
        EXPECT_FALSE(pose->Imprecise()) << p.name;
        // Mirrored, the head turns the other way by as much, within the few
        // degrees the points themselves wander by between the two copies.
        const auto mirrored = LandmarkSearch::Detect(PortraitCopies::Mirrored(p).photo);
        ASSERT_TRUE(mirrored);
        const auto back = HeadPose::FromLandmarks(*mirrored, p.photo.width(), p.photo.height());
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->yaw, -pose->yaw, 8) << p.name;
    }
}
