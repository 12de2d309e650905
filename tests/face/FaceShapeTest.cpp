// The face's measures and shape: the salon's table as a text file (ranges,
// order, bad lines), the shipped defaults, and the same shape read on every
// copy of one sample portrait.
#include "FaceShapeTable.h"
#include "HairTags.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "PortraitCopies.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Width and cheekbones are fixed at 100, so each argument turns into a measure a hundred times
// larger: a length per width of 1.5 gives a length of 150.
FaceMeasures measures(double lengthPerWidth, double foreheadShare, double jawShare, double jawAngle)
{
    FaceMeasures m;
    m.width = 100;
    m.cheekbones = 100;
    m.length = 100 * lengthPerWidth;
    m.forehead = 100 * foreheadShare;
    m.jaw = 100 * jawShare;
    m.jawAngle = jawAngle;
    return m;
}

} // namespace

TEST(FaceShapeTable, TheFirstShapeWhoseRangesHoldIsTheFaces)
{
    // The sections become rules in the order written, decimal commas are read as points, and a
    // range may be open at either end: "1,5.." has no upper bound and "..1.2" has no lower one.
    const FaceShapeTable t = FaceShapeTable::Parse("[longo]\nNome=Longo\nComprimento=1,5..\n"
                                                   "[redondo]\nNome=Redondo\nComprimento=..1.2\n"
                                                   "AnguloMandibula=140..\nConselho=Alongue.\n"
                                                   "[oval]\nNome=Oval\n");
    ASSERT_EQ(t.Rules().size(), 3u);
    // The rules are tried in order: 1.6 is inside the long shape's open range, so that rule wins
    // before the others are checked.
    EXPECT_EQ(t.Classify(measures(1.6, 0.8, 0.8, 150)).key, "longo");
    EXPECT_EQ(t.Classify(measures(1.5, 0.8, 0.8, 150)).key, "longo"); // ends belong to the range
    // 1.1 misses the long shape, is under 1.2, and the angle 150 is at least 140, so the round
    // shape holds.
    EXPECT_EQ(t.Classify(measures(1.1, 0.8, 0.8, 150)).key, "redondo");
    EXPECT_EQ(t.Classify(measures(1.1, 0.8, 0.8, 130)).key, "oval"); // every range must hold
    // 1.3 falls between the two length ranges, so only the last section, which has no ranges, is
    // left to hold.
    EXPECT_EQ(t.Classify(measures(1.3, 0.8, 0.8, 150)).key, "oval");
    // Keys are found whatever their case.
    EXPECT_EQ(t.Find("REDONDO")->advice, "Alongue.");
    EXPECT_EQ(t.Find("quadrado"), nullptr);
}

TEST(FaceShapeTable, UnreadableRangesLeaveTheirShapeOutAndAreNamed)
{
    std::string problems;
    // The first section's value is no number, the second's range runs backwards, and the third has
    // no "..". Only the fourth, whose range is empty on both sides, is kept.
    const FaceShapeTable t = FaceShapeTable::Parse(
        "[a]\nComprimento=muito\n[b]\nTesta=0,9..0,8\n[c]\nMandibula=1\n[d]\nNome=D\nTesta=..\n", &problems);
    ASSERT_EQ(t.Rules().size(), 1u);
    EXPECT_EQ(t.Rules()[0].key, "d"); // ".." holds for any face
    // Each dropped range is reported as "[section] key" on its own line, in the order the text
    // gives them.
    EXPECT_EQ(problems, "[a] Comprimento\n[b] Testa\n[c] Mandibula\n");
    // Nothing usable at all: the program's own table.
    EXPECT_EQ(FaceShapeTable::Parse("").Rules(), FaceShapeTable::Defaults().Rules());
    // A table left with no shape at all falls back to the defaults, just as an empty text does.
    EXPECT_EQ(FaceShapeTable::Parse("[x]\nTesta=?\n").Rules(), FaceShapeTable::Defaults().Rules());
}

TEST(FaceShapeTable, TheDefaultsNameSixShapesInPortuguese)
{
    const FaceShapeTable t = FaceShapeTable::Defaults();
    for (const char *key : {"oval", "redondo", "quadrado", "longo", "coracao", "diamante"}) {
        const FaceShapeRule *r = t.Find(key);
        ASSERT_NE(r, nullptr) << key;
        EXPECT_FALSE(r->advice.empty()) << key;
    }
    // The key is written without accents; the displayed name keeps them.
    EXPECT_EQ(t.Find("coracao")->name, "Coração");
    // The last one holds any face.
    EXPECT_EQ(t.Classify(measures(1.25, 0.8, 0.85, 135)).key, "oval");
    EXPECT_EQ(t.Classify(measures(1.7, 0.8, 0.85, 135)).key, "longo");
    EXPECT_EQ(t.Classify(measures(1.0, 0.8, 0.85, 150)).key, "redondo");
    EXPECT_EQ(t.Classify(measures(1.1, 0.8, 0.95, 120)).key, "quadrado");
    EXPECT_EQ(t.Classify(measures(1.35, 0.95, 0.7, 135)).key, "coracao");
    EXPECT_EQ(t.Classify(measures(1.35, 0.7, 0.75, 135)).key, "diamante");
}

TEST(FaceShapeTable, TheSampleSalonShipsTheDefaults)
{
    // The file is read in binary so that its line endings are compared byte for byte with the
    // built-in text.
    std::ifstream in(QUENDA_SOURCE_SALON "/Visagismo.ini", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), FaceShapeTable::DefaultText());
}

TEST(FaceMeasures, EveryCopyOfAPortraitHasOneShape)
{
    // Without the landmark model there are no points to measure, so the test is skipped instead of
    // failing.
    if (!LandmarkModel::Shared().Wait())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    using namespace PortraitCopies;
    const FaceShapeTable table = FaceShapeTable::Defaults();
    for (const Portrait &p : {Hopper(), Collins()}) {
        const auto face = LandmarkSearch::Detect(p.photo);
        ASSERT_TRUE(face);
        const FaceMeasures m = FaceMeasures::Of(*face);
        // The shape read on the untouched portrait is what every copy must agree with.
        const std::string shape = table.Classify(m).key;
        std::printf("[ figures  ] %-10s length/width %.2f, forehead/cheekbones %.2f, jaw/cheekbones %.2f, "
                    "jaw angle %.0f: %s\n",
                    p.name.c_str(), m.LengthPerWidth(), m.ForeheadPerCheekbones(), m.JawPerCheekbones(),
                    m.jawAngle, shape.c_str());
        // Two turns, one either way, a mirror image, a quarter-size copy and a darker copy.
        for (const Portrait &copy :
             {Turned(p, -30), Turned(p, 20), Mirrored(p), Shrunk(p, 0.25), Darkened(p, 0.6)}) {
            const auto f = LandmarkSearch::Detect(copy.photo);
            ASSERT_TRUE(f) << copy.name;
            const FaceMeasures c = FaceMeasures::Of(*f);
            EXPECT_EQ(table.Classify(c).key, shape)
                << copy.name << ": length/width " << c.LengthPerWidth() << ", forehead "
                << c.ForeheadPerCheekbones() << ", jaw " << c.JawPerCheekbones() << ", angle " << c.jawAngle;
            // The ratios are the face's, not the photo's size or turn.
            EXPECT_NEAR(c.LengthPerWidth(), m.LengthPerWidth(), 0.08) << copy.name;
        }
    }
}

TEST(HairTags, ReadFromTheHairsSectionBesideItsPlace)
{
    // The shape list carries spaces, mixed case and an empty item. Section 4 has only a position
    // and no tags.
    const std::string text =
        "[3]\nEsquerda=1\nTopo=2\nLargura=3\nAltura=4\nFormatos= Oval , LONGO,,coracao \n"
        "Comprimento=curto\nVolume=alto\n[4]\nEsquerda=1\n";
    const HairTags t = HairTags::Find(text, 3);
    // Items are trimmed and lower-cased, and empty ones are dropped.
    EXPECT_EQ(t.shapes, (std::vector<std::string>{"oval", "longo", "coracao"}));
    EXPECT_EQ(t.length, "curto");
    EXPECT_EQ(t.volume, "alto");
    // The shape asked about is trimmed and compared without regard to case. An empty one never
    // suits.
    EXPECT_TRUE(t.Suits("Longo"));
    EXPECT_TRUE(t.Suits(" coracao"));
    EXPECT_FALSE(t.Suits("redondo"));
    EXPECT_FALSE(t.Suits(""));
    // A hair without tags suits nothing in particular.
    EXPECT_EQ(HairTags::Find(text, 4), HairTags{});
    EXPECT_FALSE(HairTags::Find(text, 4).Suits("oval"));
    // Written back, they read the same.
    EXPECT_EQ(HairTags::Find("[3]\n" + HairTags::Lines(t), 3), t);
    EXPECT_EQ(HairTags::Lines(HairTags{}), "");
}
