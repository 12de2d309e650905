// Where the colour panel opens: beside the composition, off the face.
#include "ColourPanelPlacement.h"

#include <gtest/gtest.h>

namespace {
using P = ColourPanelPlacement;
constexpr int kW = 257, kH = 242;
const P::Rect kArea{0, 60, 1600, 900};
} // namespace

TEST(ColourPanelPlacement, RightOfTheCompositionWhenThereIsRoom)
{
    const P::Rect composition{100, 80, 500, 600};
    const P::Point at = P::Place(kArea, composition, {}, kW, kH);
    EXPECT_EQ(at, (P::Point{604, 80}));
    EXPECT_EQ(P::Overlap({at.x, at.y, kW, kH}, composition), 0);
}

TEST(ColourPanelPlacement, LeftWhenTheCompositionFillsTheRightSide)
{
    const P::Rect composition{700, 80, 890, 600};
    const P::Point at = P::Place(kArea, composition, {}, kW, kH);
    EXPECT_EQ(at, (P::Point{700 - 4 - kW, 80}));
}

TEST(ColourPanelPlacement, AWholeAreaCompositionGetsThePanelBesideTheFace)
{
    // The composition fills the area; only the face must stay in sight.
    const P::Rect composition{0, 60, 1600, 900};
    const P::Rect face{600, 200, 300, 380};
    const P::Point at = P::Place(kArea, composition, face, kW, kH);
    EXPECT_EQ(P::Overlap({at.x, at.y, kW, kH}, face), 0);
    EXPECT_GE(at.x, kArea.left);
    EXPECT_LE(at.x + kW, kArea.left + kArea.width);
    EXPECT_GE(at.y, kArea.top);
    EXPECT_LE(at.y + kH, kArea.top + kArea.height);
}

TEST(ColourPanelPlacement, WithNoFreeSideTheLeastCoveredPlaceIsTaken)
{
    // An area hardly larger than the panel, the face across all of it.
    const P::Rect area{0, 0, 300, 260};
    const P::Rect composition{0, 0, 300, 260};
    const P::Rect face{20, 20, 260, 220};
    const P::Point at = P::Place(area, composition, face, kW, kH);
    long long least = -1;
    for (int x = 0; x <= 300 - kW; ++x)
        for (int y = 0; y <= 260 - kH; ++y) {
            const long long c = P::Overlap({x, y, kW, kH}, face);
            least = least < 0 ? c : std::min(least, c);
        }
    EXPECT_EQ(P::Overlap({at.x, at.y, kW, kH}, face), least);
}

TEST(ColourPanelPlacement, OverlapCountsSharedPixelsOnly)
{
    EXPECT_EQ(P::Overlap({0, 0, 10, 10}, {5, 5, 10, 10}), 25);
    EXPECT_EQ(P::Overlap({0, 0, 10, 10}, {10, 0, 10, 10}), 0);
    EXPECT_EQ(P::Overlap({0, 0, 10, 10}, {}), 0);
}

TEST(ColourPanelPlacement, WhereItStandsIsKeptWhileItCoversNothing)
{
    const P::Rect composition{0, 60, 250, 340};
    // The designed place, right of a small composition: kept.
    EXPECT_EQ(P::Place(kArea, composition, {}, kW, kH, P::Point{264, 62}), (P::Point{264, 62}));
    // Over the face of a big composition: moved off it.
    const P::Rect big{0, 60, 900, 800};
    const P::Rect face{200, 150, 300, 360};
    const P::Point at = P::Place(kArea, big, face, kW, kH, P::Point{264, 62});
    EXPECT_NE(at, (P::Point{264, 62}));
    EXPECT_EQ(P::Overlap({at.x, at.y, kW, kH}, face), 0);
    // A place partly outside the area is not kept as it is.
    EXPECT_NE(P::Place(kArea, composition, {}, kW, kH, P::Point{1500, 62}), (P::Point{1500, 62}));
}
