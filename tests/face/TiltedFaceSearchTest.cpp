// The face search on the sample portraits turned by the test itself: the
// roll it reports must follow the turn, and the face must stay on the hand
// labelled face, turned with the photo.
#include "TiltedFaceSearch.h"

#include "ImageFile.h"
#include "Picture24.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace {

struct Label
{
    double cx, cy, width;
};

// Hand measurements on the shipped photographs (as the upright search's
// own test uses them).
constexpr Label kHopper{261, 250, 192};
constexpr Label kCollins{227, 128, 86};

Picture24 loadPhoto(const char *name)
{
    Picture24 p;
    const std::string path = std::string(QUENDA_TEST_PHOTOS) + "/" + name;
    const ImageStatus status = ImageFile::load(path, p);
    EXPECT_TRUE(bool(status)) << path << ": " << status.message;
    return p;
}

// `src` turned clockwise (on the screen) by `degrees` about its centre, on
// a canvas of the same size as a camera held askew would frame it, the
// corners filled with the nearest edge pixel; `label` is turned with it.
Picture24 turned(const Picture24 &src, double degrees, Label &label)
{
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const int w = src.width(), h = src.height();
    const double scx = src.width() / 2.0, scy = src.height() / 2.0, dcx = w / 2.0, dcy = h / 2.0;
    Picture24 out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Back through the turn, then bilinear.
            const double dx = x + 0.5 - dcx, dy = y + 0.5 - dcy;
            const double sx = c * dx + s * dy + scx - 0.5, sy = -s * dx + c * dy + scy - 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            auto at = [&](int xx, int yy) {
                return src.pixel(std::clamp(xx, 0, src.width() - 1), std::clamp(yy, 0, src.height() - 1));
            };
            std::uint32_t v = 0;
            for (int sh = 0; sh < 24; sh += 8) {
                const double p = (1 - fx) * (1 - fy) * ((at(x0, y0) >> sh) & 0xFF) +
                                 fx * (1 - fy) * ((at(x0 + 1, y0) >> sh) & 0xFF) +
                                 (1 - fx) * fy * ((at(x0, y0 + 1) >> sh) & 0xFF) +
                                 fx * fy * ((at(x0 + 1, y0 + 1) >> sh) & 0xFF);
                v |= std::uint32_t(std::lround(p)) << sh;
            }
            out.setPixel(x, y, v);
        }
    const double lx = label.cx - scx, ly = label.cy - scy;
    label.cx = c * lx - s * ly + dcx;
    label.cy = s * lx + c * ly + dcy;
    return out;
}

// `eyes`: the eye search sees both eyes of this portrait; without them the
// roll stays unknown (the hair is then fitted upright) but the face must
// still be found where it is.
void expectFollows(const char *name, const Picture24 &photo, const Label &upright, bool eyes)
{
    const auto straight = TiltedFaceSearch::Detect(photo);
    ASSERT_TRUE(straight) << name;
    ASSERT_EQ(straight->rollKnown, eyes) << name;
    EXPECT_LE(std::abs(straight->roll), 8.0) << name << ": the sample portraits are nearly level";
    std::printf("[ figures  ] %-10s upright: roll %+5.1f deg\n", name, straight->roll);
    for (double turn : {10.0, 20.0, 30.0, -20.0}) {
        Label label = upright;
        const Picture24 p = turned(photo, turn, label);
        const auto found = TiltedFaceSearch::Detect(p);
        ASSERT_TRUE(found) << name << " turned " << turn;
        ASSERT_EQ(found->rollKnown, eyes) << name << " turned " << turn;
        const double rollError = found->roll - straight->roll - turn;
        const double off =
            std::hypot(found->face.face.centerX() - label.cx, found->face.face.centerY() - label.cy);
        if (eyes)
            std::printf(
                "[ figures  ] %-10s turned %+5.1f: roll %+5.1f (off by %4.1f deg), face centre off by "
                "%4.1f %% of its width\n",
                name, turn, found->roll, rollError, 100 * off / label.width);
        else
            std::printf(
                "[ figures  ] %-10s turned %+5.1f: roll unknown (no eyes), face centre off by %4.1f %% "
                "of its width\n",
                name, turn, 100 * off / label.width);
        if (eyes)
            EXPECT_LE(std::abs(rollError), 3.0) << name << " turned " << turn;
        EXPECT_LE(off, 0.15 * label.width) << name << " turned " << turn;
    }
}

} // namespace

TEST(TiltedFaceSearch, RollFollowsTheTurnOfEachSamplePortrait)
{
    if (!FaceDetector::Available())
        GTEST_SKIP() << "no cascades";
    // Her glasses hide her eyes from the eye search: her roll is read from
    // her face's symmetry.
    expectFollows("hopper", loadPhoto("grace_hopper.jpg"), kHopper, true);
    expectFollows("collins", loadPhoto("astronaut_eileen_collins.png"), kCollins, true);
}

TEST(TiltedFaceSearch, AnUprightFaceIsTheUprightSearchsOwn)
{
    if (!FaceDetector::Available())
        GTEST_SKIP() << "no cascades";
    // Nothing changes for a level head: the same face as the plain search.
    const Picture24 photo = loadPhoto("grace_hopper.jpg");
    const auto plain = FaceDetector::Detect(photo);
    const auto tilted = TiltedFaceSearch::Detect(photo);
    ASSERT_TRUE(plain && tilted);
    EXPECT_EQ(plain->face, tilted->face.face);
    EXPECT_EQ(plain->eyesFound, tilted->face.eyesFound);
}

TEST(TiltedFaceSearch, ResultsAreKeptPerFileAndPicture)
{
    if (!FaceDetector::Available())
        GTEST_SKIP() << "no cascades";
    Label label = kCollins;
    const Picture24 photo = turned(loadPhoto("astronaut_eileen_collins.png"), 25, label);
    TiltedFaceSearch::Clear();
    const int before = TiltedFaceSearch::SearchCount();
    const auto first = TiltedFaceSearch::Find("turned.png", photo);
    const auto again = TiltedFaceSearch::Find("turned.png", photo);
    EXPECT_EQ(TiltedFaceSearch::SearchCount(), before + 1);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->roll, again->roll);
    // Another picture under the same name is searched again.
    Picture24 changed = photo;
    changed.setPixel(0, 0, changed.pixel(0, 0) ^ 1);
    TiltedFaceSearch::Find("turned.png", changed);
    EXPECT_EQ(TiltedFaceSearch::SearchCount(), before + 2);
}

TEST(TiltedFaceSearch, NoFaceGivesNothing)
{
    Picture24 blank(300, 200);
    blank.fill(128, 128, 128);
    EXPECT_FALSE(TiltedFaceSearch::Detect(blank));
    EXPECT_FALSE(TiltedFaceSearch::Detect(Picture24()));
}
