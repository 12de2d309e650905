// Hairs fitted on faces read point by point: the hair turns with the head
// on the sample portraits turned −45…+45° at 512 px and 4000 × 6000, every
// shipped short hair frames the labelled face of Modelo.JPG, and a
// hand-corrected fit recorded as a place comes back as it was left.
#include "FaceFitAnchors.h"

#include "FaceFile.h"
#include "FacePlaces.h"
#include "HairWarp.h"
#include "ImageFile.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "PortraitCopies.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

using namespace PortraitCopies;
namespace fs = std::filesystem;

namespace {

bool modelInstalled()
{
    return LandmarkModel::Shared().Wait() != nullptr;
}

// The portrait turned clockwise by `degrees` about its middle, then enlarged
// evenly to `width` wide and laid in the middle of a width × height canvas
// on a plain backdrop, in one resampling.
Portrait turnedOnCanvas(const Portrait &p, double degrees, int width, int height)
{
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    const double cx = (p.photo.width() - 1) / 2.0, cy = (p.photo.height() - 1) / 2.0;
    const double k = double(width) / p.photo.width();
    const double ox = (width - 1) / 2.0, oy = (height - 1) / 2.0;
    // x' = k R (x − c) + o
    const Affine m{k * c, -k * s, ox - k * (c * cx - s * cy), k * s, k * c, oy - k * (s * cx + c * cy)};
    char name[80];
    std::snprintf(name, sizeof name, "%s turned %+.0f at %dx%d", p.name.c_str(), degrees, width, height);
    return Warped(p, width, height, m, name, 0x8C9AA8);
}

// A hair's place on a face of a given proportion: a 300 × 400 hair whose
// face lies 140 × 120 around (150, 220).
constexpr FaceRect kPlace{80, 160, 140, 120};
constexpr int kHairWidth = 300, kHairHeight = 400;

bool fullSweep()
{
    const char *asked = std::getenv("QUENDA_FULL_SWEEP");
    return asked && *asked && std::string(asked) != "0";
}

} // namespace

TEST(FaceFitAnchors, TheHairTurnsWithTheHeadAtAnySize)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    for (const Portrait &p : {Hopper(), Collins()})
        for (const auto &[w, h] : {std::pair{p.photo.width(), p.photo.height()}, std::pair{4000, 6000}}) {
            const auto level = LandmarkSearch::Detect(turnedOnCanvas(p, 0, w, h).photo);
            ASSERT_TRUE(level) << p.name;
            const double own = FaceFitAnchors::Fit(kPlace, kHairWidth, kHairHeight, *level).angle;
            double worst = 0;
            for (int turn = -45; turn <= 45; turn += 5) {
                // At 24 MP each turn costs a second (ten under the sanitizers):
                // every 15 degrees and the two that were once missed, unless
                // the whole sweep is asked for (QUENDA_FULL_SWEEP=1).
                const bool big = w * h > 4'000'000;
                if (big && !fullSweep() && turn % 15 != 0 && std::abs(turn) != 40)
                    continue;
                const Portrait copy = turnedOnCanvas(p, turn, w, h);
                const auto face = LandmarkSearch::Detect(copy.photo);
                ASSERT_TRUE(face) << copy.name;
                ASSERT_GE(face->confidence, FaceLandmarks::kConfident) << copy.name;
                const auto fit = FaceFitAnchors::Fit(kPlace, kHairWidth, kHairHeight, *face);
                ASSERT_TRUE(fit.ok) << copy.name;
                const double error = fit.angle - own - turn;
                worst = std::max(worst, std::abs(error));
                EXPECT_LE(std::abs(error), 5.0) << copy.name << ": hair at " << fit.angle;
                // The face's middle follows the turned labels' middle.
                const Point eyes{(copy.labels.leftEye.x + copy.labels.rightEye.x) / 2,
                                 (copy.labels.leftEye.y + copy.labels.rightEye.y) / 2};
                const double between = std::hypot(copy.labels.chin.x - eyes.x, copy.labels.chin.y - eyes.y);
                const FacePoint centre = fit.centre;
                const double along = ((centre.x - eyes.x) * (copy.labels.chin.x - eyes.x) +
                                      (centre.y - eyes.y) * (copy.labels.chin.y - eyes.y)) /
                                     (between * between);
                EXPECT_GT(along, 0.0) << copy.name << ": the face's middle lies below the eyes";
                EXPECT_LT(along, 1.0) << copy.name << ": and above the chin";
            }
            std::printf("[ figures  ] %-10s %4dx%-4d turned -45..+45: hair turn off by at most %.1f deg\n",
                        p.name.c_str(), w, h, worst);
        }
}

TEST(FaceFitAnchors, EveryShippedShortHairFramesModelosFace)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    // Modelo.JPG's face measured by hand: cheek to cheek at eye height, brows
    // (behind the glasses' rim) to chin.
    constexpr double kCx = 261, kCy = 251, kWidth = 192, kHeight = 156;
    const Portrait p = Hopper();
    const auto face = LandmarkSearch::Detect(p.photo);
    ASSERT_TRUE(face);
    int checked = 0;
    double worstWidth = 0, worstHeight = 0, worstCentre = 0;
    for (const char *collection : {"Quenda5", "Quenda42"})
        for (const char *category : {"Curtos e Claros", "Curtos e Escuros"}) {
            const fs::path folder = fs::path(QUENDA_SALON_DIR) / collection / category;
            for (int n = 1;; ++n) {
                const fs::path gif = folder / (std::to_string(n) + ".GIF");
                if (!fs::exists(gif))
                    break;
                Picture24 hair;
                ASSERT_TRUE(bool(ImageFile::load(gif.string(), hair))) << gif;
                const auto place = FaceFile::Find((folder / FacePlaces::kFileName).string(), n);
                ASSERT_TRUE(place) << gif << " has no face place";
                const auto fit = FaceFitAnchors::Fit(*place, hair.width(), hair.height(), *face);
                ASSERT_TRUE(fit.ok);
                const FaceRect on =
                    FaceFitAnchors::PlaceOnPhoto(*place, hair.width(), hair.height(), fit.placement);
                const double dw = std::abs(on.width - kWidth) / kWidth;
                const double dh = std::abs(on.height - kHeight) / kHeight;
                const double dc = std::hypot(on.centerX() - kCx, on.centerY() - kCy) / kWidth;
                worstWidth = std::max(worstWidth, dw);
                worstHeight = std::max(worstHeight, dh);
                worstCentre = std::max(worstCentre, dc);
                EXPECT_LE(dw, 0.10) << gif << ": width " << on.width;
                EXPECT_LE(dh, 0.10) << gif << ": height " << on.height;
                EXPECT_LE(dc, 0.08) << gif << ": centre " << on.centerX() << ", " << on.centerY();
                ++checked;
            }
        }
    EXPECT_GE(checked, 10);
    std::printf("[ figures  ] Modelo.JPG, %d short hairs: width off by at most %.1f %%, height %.1f %%, "
                "centre %.1f %% of the face's width\n",
                checked, 100 * worstWidth, 100 * worstHeight, 100 * worstCentre);
}

TEST(FaceFitAnchors, ARecordedFitComesBackAsItWasLeft)
{
    if (!modelInstalled())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    const Portrait p = Turned(Collins(), 20);
    const auto face = LandmarkSearch::Detect(p.photo);
    ASSERT_TRUE(face);
    // The stylist moved the fitted hair 12 px right and made it a tenth
    // larger, about its middle.
    auto fit = FaceFitAnchors::Fit(kPlace, kHairWidth, kHairHeight, *face);
    PhotoRect corrected = fit.placement;
    corrected.left += 12 - corrected.width * 0.05;
    corrected.top -= corrected.height * 0.05;
    corrected.width *= 1.1;
    corrected.height *= 1.1;
    const FaceRect recorded = FaceFitAnchors::Recorded(corrected, fit.angle, kHairWidth, kHairHeight, *face);
    const auto again = FaceFitAnchors::Fit(recorded, kHairWidth, kHairHeight, *face);
    EXPECT_NEAR(again.placement.left, corrected.left, 1e-6);
    EXPECT_NEAR(again.placement.top, corrected.top, 1e-6);
    EXPECT_NEAR(again.placement.width, corrected.width, 1e-6);
    EXPECT_NEAR(again.placement.height, corrected.height, 1e-6);
    EXPECT_DOUBLE_EQ(again.angle, fit.angle);
}

TEST(FaceFitAnchors, NothingToFitIsNotAFit)
{
    FaceLandmarks face;
    for (int i = 0; i < FaceLandmarks::kCount; ++i)
        face.points[std::size_t(i)] = {100.0 + i, 100.0 + (i % 17) * 3};
    EXPECT_FALSE(FaceFitAnchors::Fit(FaceRect{}, kHairWidth, kHairHeight, face).ok);
    EXPECT_FALSE(FaceFitAnchors::Fit(kPlace, 0, kHairHeight, face).ok);
    EXPECT_FALSE(FaceFitAnchors::Fit(kPlace, kHairWidth, kHairHeight, FaceLandmarks{}).ok);
    EXPECT_TRUE(FaceFitAnchors::Recorded(PhotoRect{}, 0, kHairWidth, kHairHeight, face).isEmpty());
}

// A head turned aside: the hair's half on the side the face turns to is
// narrowed about the face's middle, the other half and the height kept.
TEST(FaceFitAnchors, ATurnedHeadNarrowsTheHairsFarSide)
{
    HairGeometry own;
    own.angle = 7;
    own.offsets[5].dy = 0.1; // a stylist's shaping
    constexpr double kMiddle = 0.45;
    // Up to the warning's threshold, the shape stays as it is.
    for (double yaw : {0.0, 15.0, -HeadPose::kImprecise})
        EXPECT_EQ(FaceFitAnchors::TurnedHeadShape(own, {yaw, 0}, kMiddle), own) << yaw;
    for (double yaw : {30.0, -30.0, 50.0}) {
        const HeadPose pose{yaw, 0};
        const HairGeometry g = FaceFitAnchors::TurnedHeadShape(own, pose, kMiddle);
        EXPECT_EQ(g.angle, own.angle);
        const HairWarp warp(g);
        const double share = pose.FarSideShare();
        ASSERT_LT(share, 0.9);
        for (double v : {0.0, 0.5, 1.0}) {
            const double left = warp.Bend({0, v}).x, right = warp.Bend({1, v}).x;
            if (yaw > 0) {
                // Towards the picture's right: the right half recedes.
                EXPECT_NEAR(right, kMiddle + (1 - kMiddle) * share, 1e-9) << yaw;
                EXPECT_NEAR(left, 0, 1e-9) << yaw;
            } else {
                EXPECT_NEAR(left, kMiddle - kMiddle * share, 1e-9) << yaw;
                EXPECT_NEAR(right, 1, 1e-9) << yaw;
            }
            // The face's middle stays where the fit put it.
            EXPECT_NEAR(warp.Bend({kMiddle, v}).x, kMiddle, 1e-6) << yaw;
        }
        for (const HairGeometry::Offset &o : g.offsets)
            EXPECT_LE(std::abs(o.dx), HairGeometry::kMaxOffset);
    }
    // More turn, narrower.
    const HairWarp at30(FaceFitAnchors::TurnedHeadShape({}, {30, 0}, kMiddle));
    const HairWarp at50(FaceFitAnchors::TurnedHeadShape({}, {50, 0}, kMiddle));
    EXPECT_LT(at50.Bend({1, 0.5}).x, at30.Bend({1, 0.5}).x);
    // A nonsense middle is no reason to fold the hair.
    EXPECT_EQ(FaceFitAnchors::TurnedHeadShape(own, {30, 0}, std::nan("")), own);
}
