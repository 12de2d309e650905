/*
 * Tests drawing named beard shapes into a hair mask plus an opening rectangle, at a given scale. A
 * helper draws a shape by name, and hairAt maps a point of the face frame through the opening to a
 * mask pixel. The tests check which face regions hold hair for four names, that the opening grows
 * with the scale, and that the mask is cut to its hair. They also check that unknown names and a
 * zero scale are refused and leave the mask null.
 */
#include "BeardShapes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Drawn
{
    HairMask mask;
    BeardShapes::Opening opening;
};

// A failed draw is recorded as a non-fatal failure tagged with the name, and whatever was filled
// in is still returned, so the caller's checks still run.
Drawn drawn(const std::string &name, double scale = 1.0)
{
    Drawn d;
    EXPECT_TRUE(BeardShapes::draw(name, scale, d.mask, d.opening)) << name;
    return d;
}

// A point of the face frame (u across from jaw to jaw, v from the nose's
// base to the chin) in the mask.
bool hairAt(const Drawn &d, double u, double v)
{
    // u = -1 maps to opening.x and u = 1 to opening.x + width; with x = 10 and width = 100, u = 0
    // gives x = 60. v = 0 is the opening's top edge, and negative v lies above it.
    const double x = d.opening.x + (u + 1) / 2 * d.opening.width;
    const double y = d.opening.y + v * d.opening.height;
    // floor rather than an int cast, so a point just left of column 0 goes to column -1 instead of
    // being pulled onto column 0.
    return d.mask.at(int(std::floor(x)), int(std::floor(y)));
}

} // namespace

TEST(BeardShapes, EveryShippedShapeLeavesTheMouthOpenAndCoversItsOwnPart)
{
    const Drawn full = drawn("barba-cheia");
    EXPECT_FALSE(hairAt(full, 0, BeardShapes::kMouthShare)) << "the mouth shows through";
    EXPECT_TRUE(hairAt(full, 0, 0.9)) << "the chin is covered";
    EXPECT_TRUE(hairAt(full, -0.9, 0.2)) << "so are the jaw's sides";
    EXPECT_TRUE(hairAt(full, 0, 0.1)) << "and the lip, by the moustache";
    // A negative v samples above the opening's top edge.
    EXPECT_FALSE(hairAt(full, 0, -0.2)) << "the nose does not";

    const Drawn goatee = drawn("barba-cavanhaque");
    EXPECT_FALSE(hairAt(goatee, 0, BeardShapes::kMouthShare));
    EXPECT_TRUE(hairAt(goatee, 0, 0.9));
    EXPECT_FALSE(hairAt(goatee, -0.9, 0.5)) << "a goatee leaves the jaw's sides bare";

    const Drawn moustache = drawn("barba-bigode");
    EXPECT_TRUE(hairAt(moustache, 0, 0.12));
    EXPECT_FALSE(hairAt(moustache, 0, 0.9)) << "no hair on the chin";
    EXPECT_FALSE(hairAt(moustache, 0, BeardShapes::kMouthShare + 0.05));

    const Drawn shortBeard = drawn("barba-curta");
    EXPECT_FALSE(hairAt(shortBeard, 0, BeardShapes::kMouthShare));
    EXPECT_TRUE(hairAt(shortBeard, 0, 0.9));
    // Heights are compared because each mask is cut to its own hair.
    EXPECT_LT(shortBeard.mask.height(), full.mask.height()) << "shorter below the chin";
}

TEST(BeardShapes, TheOpeningFollowsTheScaleAndTheCut)
{
    const Drawn one = drawn("barba-cheia", 1.0);
    const Drawn larger = drawn("barba-cheia", 1.5);
    // At scale 1 the opening is exactly the jaw width and nose-to-chin height; at 1.5 both are
    // multiplied.
    EXPECT_NEAR(one.opening.width, BeardShapes::kJawWidth, 1e-9);
    EXPECT_NEAR(larger.opening.width, 1.5 * BeardShapes::kJawWidth, 1e-9);
    EXPECT_NEAR(larger.opening.height, 1.5 * BeardShapes::kNoseToChin, 1e-9);
    // The mask is cut to the beard: its first row and column hold hair.
    int left, top, right, bottom;
    // ASSERT, so the edge checks below are skipped if bounds reports failure.
    ASSERT_TRUE(one.mask.bounds(left, top, right, bottom));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(right, one.mask.width() - 1);
    EXPECT_EQ(bottom, one.mask.height() - 1);
    // The moustache is narrower than the jaw, so its opening reaches past
    // the mask on both sides, evenly.
    const Drawn moustache = drawn("barba-bigode");
    EXPECT_LT(moustache.opening.x, 0);
    // The opening's centre lies within one pixel of the mask's centre.
    EXPECT_NEAR(moustache.opening.x + moustache.opening.width / 2, moustache.mask.width() / 2.0, 1.0);
}

TEST(BeardShapes, UnknownNamesAreRefused)
{
    HairMask mask;
    BeardShapes::Opening opening;
    EXPECT_FALSE(BeardShapes::draw("barba-rala", 1.0, mask, opening));
    EXPECT_FALSE(BeardShapes::draw("cheia", 1.0, mask, opening)) << "without the prefix it is a file";
    // A zero scale is refused like an unknown name.
    EXPECT_FALSE(BeardShapes::draw("barba-cheia", 0.0, mask, opening));
    // The mask passed to all three refused calls is still null afterwards.
    EXPECT_TRUE(mask.isNull());
}
