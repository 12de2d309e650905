// Recoloured hair that lands on the overlay's key colour stays visible, and
// the background stays exactly the key.
#include "HairKeyGuard.h"

#include "ColourPanelState.h"
#include "HairPixels.h"
#include "Picture24.h"

#include <gtest/gtest.h>

namespace {

// A pale hair block on a white background: (10..29, 5..24) of 40 x 30.
Picture24 paleHair(std::uint32_t colour = 0xF0F0F8)
{
    Picture24 p(40, 30);
    p.fill(255, 255, 255);
    for (int y = 5; y < 25; ++y)
        for (int x = 10; x < 30; ++x)
            p.setPixel(x, y, colour);
    return p;
}

bool inHair(int x, int y)
{
    return x >= 10 && x < 30 && y >= 5 && y < 25;
}

std::uint32_t keyOf(const Picture24 &p)
{
    return p.pixel(0, p.height() - 1);
}

} // namespace

TEST(HairKeyGuard, StepMovesBlueTowardsTheMiddle)
{
    EXPECT_EQ(HairKeyGuard::StepAwayFrom(0xFFFFFF), 0xFFFFFEu);
    EXPECT_EQ(HairKeyGuard::StepAwayFrom(0x000000), 0x000001u);
    EXPECT_EQ(HairKeyGuard::StepAwayFrom(0x12347F), 0x123480u);
    EXPECT_EQ(HairKeyGuard::StepAwayFrom(0x123480), 0x12347Fu);
}

TEST(HairKeyGuard, HairTurnedIntoTheKeyMovesOneStepAndBackgroundStays)
{
    const Picture24 before = paleHair();
    Picture24 after = before;
    after.fill(255, 255, 255); // the recolour made everything white
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, after), 20u * 20u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(after.pixel(x, y), inHair(x, y) ? 0xFFFFFEu : 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(keyOf(after), 0xFFFFFFu);
}

TEST(HairKeyGuard, NothingMovesWhenTheHairStaysApartFromTheKey)
{
    const Picture24 before = paleHair();
    Picture24 after = paleHair(0x102030);
    const Picture24 expected = after;
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, after), 0u);
    EXPECT_EQ(after, expected);
}

TEST(HairKeyGuard, TheNewKeyIsTheResultsOwnBottomLeftColour)
{
    // A change that moved the background to grey and one hair pixel too.
    const Picture24 before = paleHair();
    Picture24 after = paleHair(0x404040);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (!inHair(x, y))
                after.setPixel(x, y, 0x808080);
    after.setPixel(12, 7, 0x808080);
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, after), 1u);
    EXPECT_EQ(after.pixel(12, 7), 0x80807Fu);
    EXPECT_EQ(after.pixel(13, 7), 0x404040u);
    EXPECT_EQ(after.pixel(0, 0), 0x808080u);
}

TEST(HairKeyGuard, DifferentSizesOrEmptyPicturesAreLeftAlone)
{
    const Picture24 before = paleHair();
    Picture24 wider(41, 30);
    wider.fill(255, 255, 255);
    const Picture24 untouched = wider;
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, wider), 0u);
    EXPECT_EQ(wider, untouched);
    Picture24 empty;
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, empty), 0u);
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(Picture24(), wider), 0u);
}

TEST(HairKeyGuard, AMirrorWhoseCornerWasHairKeepsTheBackgroundAsKey)
{
    // A long hair cut off at the bottom right: that corner is hair.
    Picture24 before(20, 10);
    before.fill(255, 255, 255);
    for (int y = 4; y < 10; ++y)
        for (int x = 12; x < 20; ++x)
            before.setPixel(x, y, 0x402010);
    Picture24 after = before;
    MirrorHair(after);
    ASSERT_EQ(keyOf(after), 0x402010u); // the hair would have become the key
    HairKeyGuard::KeepHairVisible(before, after, HairKeyGuard::Mapping::MirroredLeftRight);
    EXPECT_EQ(keyOf(after), 0xFFFFFFu);
    // Every other pixel is the plain mirror.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            if (!(x == 0 && y == 9)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(19 - x, y)) << x << "," << y;
            }
        }
}

TEST(HairKeyGuard, APlainMirrorIsUnchanged)
{
    const Picture24 before = paleHair();
    Picture24 after = before;
    MirrorHair(after);
    const Picture24 mirrored = after;
    EXPECT_EQ(HairKeyGuard::KeepHairVisible(before, after, HairKeyGuard::Mapping::MirroredLeftRight), 0u);
    EXPECT_EQ(after, mirrored);
}

TEST(HairKeyGuard, ThePanelsPaleOffsetsKeepTheHairOnlyForAHairTarget)
{
    // Offsets of a pale pick: both the hair and the white background clamp
    // to white.
    for (const ColourTargetKind kind : {ColourTargetKind::Hair, ColourTargetKind::Photograph}) {
        ColourPanelState state;
        ColourTargetStamp stamp;
        stamp.kind = kind;
        state.Capture(paleHair(), stamp);
        state.SetPicked(250, 250, 250);
        state.Recompute();
        const Picture24 &shown = state.Work().Picture();
        EXPECT_EQ(keyOf(shown), 0xFFFFFFu);
        // A photograph has no key: its pixels are the plain recompute.
        const std::uint32_t hair = kind == ColourTargetKind::Hair ? 0xFFFFFEu : 0xFFFFFFu;
        EXPECT_EQ(shown.pixel(15, 10), hair);
        EXPECT_EQ(shown.pixel(35, 10), 0xFFFFFFu);
    }
}
