/*
 * Exercises the beard layer end to end: how CompositionRenderer draws it against a grey wall and a
 * square hair, CompositionExport's rows and changed area, the JSON text with and without held
 * pictures, the refusal of bad fields, undo and redo through CompositionDocument, recolouring, and
 * BeardFit's placement from face points. The helpers in the anonymous namespace build each test's
 * inputs: a plain photo, a keyed beard picture with a mouth hole, and a look whose hair covers
 * photo rows 20 to 119.
 */
#include "BeardFit.h"
#include "CompositionDocument.h"
#include "CompositionExport.h"
#include "CompositionRenderer.h"
#include "HairRecolour.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Packed the same way as setPixel takes and pixel returns, so rendered pixels compare directly
// with these.
constexpr std::uint32_t kWall = 0xC8C8C8;
constexpr std::uint32_t kHair = 0x00FF00;
constexpr std::uint32_t kBeardColour = 0x3A2A1E;

Picture24 wall()
{
    Picture24 p(200, 240);
    p.fill(0xC8, 0xC8, 0xC8);
    return p;
}

// A beard picture: a dark band with a white key around it and a hole
// where the mouth goes.
Picture24 beardPicture()
{
    // The band covers x 2..37 and y 2..27, so a white border two pixels wide, bottom-left corner
    // included, surrounds it; the hole is x 12..27, y 8..14.
    Picture24 p(40, 30);
    p.fill(255, 255, 255);
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 38; ++x)
            if (!(y >= 8 && y < 15 && x >= 12 && x < 28))
                p.setPixel(x, y, kBeardColour);
    return p;
}

// The collection, number and file are fixed; tests that need another beard change the number
// afterwards.
BeardLayer beardAt(const PhotoRect &at)
{
    BeardLayer b;
    b.collection = "Quenda5";
    b.number = 2;
    b.file = "Quenda5/Barbas/2.GIF";
    b.master = CompositionModel::Share(beardPicture());
    b.left = at.left;
    b.top = at.top;
    b.width = at.width;
    b.height = at.height;
    return b;
}

// A look with a plain square hair high on the wall.
CompositionModel look()
{
    CompositionModel m;
    m.SetPhoto("cliente.jpg", CompositionModel::Share(wall()));
    // A 10 by 10 hair on a 100 by 100 place is drawn ten photo pixels a hair pixel, covering x
    // 50..149 and y 20..119.
    Picture24 hair(10, 10);
    hair.fill(0, 255, 0);
    hair.setPixel(0, 9, 0xFFFFFF); // the key: its bottom-left pixel
    m.SetHair({"Quenda5", "6", 1, "1.GIF"}, CompositionModel::Share(hair));
    m.SetPlacement({50, 20, 100, 100});
    m.SetHairVisible(true);
    return m;
}

ShadeRecipe copper()
{
    ShadeRecipe r;
    // Kept as one function so the recipe read back from text can be compared for equality with a
    // fresh copy.
    r.shade = {7, "4", "Louro Médio Acobreado", 0xA0522D};
    return r;
}

// Within a few levels: the beard's outline is feathered.
bool near(std::uint32_t a, std::uint32_t b)
{
    // Checks each of the three 8-bit channels separately; 0x3A2A1E against 0x3D2A1E differs by 3
    // in one channel and passes, by 7 it fails.
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 6)
            return false;
    return true;
}

Picture24 whole(const CompositionModel &m)
{
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

} // namespace

TEST(BeardModel, IsDrawnUnderTheHairAndLeavesTheMouthBare)
{
    CompositionModel m = look();
    // Its top rows under the hair's lower edge.
    m.SetBeard(beardAt({60, 100, 80, 60}));
    const Picture24 out = whole(m);
    // Photo (100, 140) maps to picture (20, 20), inside the band and clear of the hole.
    EXPECT_TRUE(near(out.pixel(100, 140), kBeardColour)) << "the beard's band";
    // Row 115 is under both the hair and the beard's top rows; the hair's colour must win.
    EXPECT_EQ(out.pixel(100, 115), kHair) << "the hair over the beard where they meet";
    // The hole: picture rows 8..14 at two photo pixels a picture pixel.
    EXPECT_TRUE(near(out.pixel(100, 123), kWall)) << "the mouth shows through";
    // The beard spans photo rows 100..159 only.
    EXPECT_EQ(out.pixel(100, 200), kWall) << "nothing below the beard";
    EXPECT_EQ(CompositionRenderer::RenderOriginal(m, CompositionRenderer::WholePhoto(m)).pixel(100, 140),
              kWall)
        << "the photo as opened has no beard";
    // Without a place it is kept but not drawn.
    m.SetBeardPlacement({60, 100, 0, 0});
    // A zero-sized place keeps the layer present; only the drawing is skipped.
    EXPECT_TRUE(m.Beard().Present());
    EXPECT_EQ(whole(m).pixel(100, 140), kWall);
}

TEST(BeardModel, TheExportCarriesTheBeardBeyondTheHair)
{
    CompositionModel m = look();
    // Rows 150..229 lie wholly below the hair's last row 119, so the export must reach rows the
    // hair never touches.
    m.SetBeard(beardAt({20, 150, 160, 80}));
    const Picture24 all = whole(m);
    // Scales are 4 across and 80/30 down, so (100, 210) maps to picture (20, 22), in the band.
    ASSERT_TRUE(near(all.pixel(100, 210), kBeardColour));
    CompositionExport rows(m);
    for (int y = 0; y < all.height(); ++y)
        ASSERT_EQ(std::memcmp(rows.row(y), all.scanLine(y), std::size_t(3) * all.width()), 0) << "row " << y;
    // With the hair hidden, only the beard is changed.
    m.SetHairVisible(false);
    const PixelRect changed = CompositionExport::Changed(m);
    // Together with the next check, the changed area must include the whole beard, rows 150 to
    // 229.
    EXPECT_LE(changed.top, 150);
    EXPECT_GE(changed.top + changed.height, 230);
}

TEST(BeardModel, TextsRoundTripAndLooksWithoutABeardKeepTheirBytes)
{
    const CompositionModel plain = look();
    const std::string before = plain.ToJson();
    EXPECT_EQ(before.find("\"barba\""), std::string::npos);

    CompositionModel m = plain;
    // Fractional edges check that the place survives the text as doubles, not rounded.
    m.SetBeard(beardAt({60.25, 100.5, 80, 60}));
    m.SetBeardColours(CompositionModel::Share(HairRecolour::Apply(*m.Beard().master, copper())), copper());
    std::string error;
    const std::optional<CompositionModel> back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
    EXPECT_EQ(back->Beard().shade, copper());
    EXPECT_TRUE(back->Beard().picture);

    // The consultation file's way: pictures apart from the text.
    const std::string bare = m.ToJsonWithoutPictures();
    EXPECT_NE(bare.find("\"barba\""), std::string::npos);
    const auto withPictures = CompositionModel::FromJson(bare, m.HeldPictures(), error);
    ASSERT_TRUE(withPictures) << error;
    EXPECT_EQ(*withPictures, m);
    // Pictures missing: the beard is dropped, not half read.
    const auto noBeardPictures = CompositionModel::FromJson(bare, plain.HeldPictures(), error);
    ASSERT_TRUE(noBeardPictures) << error;
    EXPECT_FALSE(noBeardPictures->Beard().Present());

    // A text written before beards existed reads as it was and is written
    // back byte for byte.
    const auto old = CompositionModel::FromJson(before, error);
    ASSERT_TRUE(old) << error;
    EXPECT_FALSE(old->Beard().Present());
    EXPECT_EQ(old->ToJson(), before);
}

TEST(BeardModel, MalformedBeardsAreRefusedWithTheirField)
{
    CompositionModel m = look();
    m.SetBeard(beardAt({60, 100, 80, 60}));
    const std::string text = m.ToJson();
    // Replaces the first match of from, expects reading to fail, and hands back the error so the
    // caller can check it names the field.
    auto broken = [&](const std::string &from, const std::string &to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            t.replace(at, from.size(), to);
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(t, error)) << to;
        return error;
    };
    EXPECT_NE(broken("\"barba\":{", "\"barba\":7,\"x\":{").find("barba"), std::string::npos);
    const std::size_t beard = text.find("\"barba\"");
    ASSERT_NE(beard, std::string::npos);
    // Searching from the beard's key finds the beard's width, not one written earlier in the text;
    // the twelve characters taken below are exactly "largura":80.
    const std::size_t width = text.find("\"largura\":80", beard);
    ASSERT_NE(width, std::string::npos);
    EXPECT_NE(broken(text.substr(width, 12), "\"largura\":-80").find("barba.posicao"), std::string::npos);
    EXPECT_NE(broken("\"numero\":2", "\"numero\":\"2\"").find("barba.numero"), std::string::npos);
}

TEST(BeardModel, EveryChangeIsAStepUndoneAndRedonePixelForPixel)
{
    CompositionDocument doc;
    doc.Reset(look());
    const Picture24 bare = whole(doc.Model());

    // Four operations, then four undos and four redos, each compared pixel for pixel with what was
    // rendered at that step.
    ASSERT_TRUE(doc.Apply(CompositionOperation::Beard(beardAt({60, 100, 80, 60}))));
    const Picture24 laid = whole(doc.Model());
    ASSERT_TRUE(doc.Apply(CompositionOperation::BeardMove({40, 140, 120, 90})));
    const Picture24 moved = whole(doc.Model());
    ASSERT_TRUE(doc.Apply(CompositionOperation::BeardShade(
        CompositionModel::Share(HairRecolour::Apply(*doc.Model().Beard().master, copper())), copper())));
    const Picture24 coloured = whole(doc.Model());
    // An empty layer removes the beard, so the last state must match the look before any beard.
    ASSERT_TRUE(doc.Apply(CompositionOperation::Beard({})));
    EXPECT_FALSE(doc.Model().Beard().Present());
    EXPECT_EQ(whole(doc.Model()), bare);
    // These two checks make sure neighbouring steps differ, so the undo comparisons actually test
    // something.
    EXPECT_FALSE(laid == moved);
    EXPECT_FALSE(moved == coloured);

    EXPECT_EQ(doc.UndoCount(), 4u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(whole(doc.Model()), coloured);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(whole(doc.Model()), moved);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(whole(doc.Model()), laid);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(whole(doc.Model()), bare);
    for (const Picture24 *expected : {&laid, &moved, &coloured, &bare}) {
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(whole(doc.Model()), *expected);
    }
    // Changes that change nothing are no step.
    EXPECT_FALSE(doc.Apply(CompositionOperation::BeardMove({40, 140, 120, 90})));
    EXPECT_FALSE(doc.Apply(CompositionOperation::Beard({})));
}

TEST(BeardModel, ColoursNeedABeardAndAnInactiveRecipeGivesItsOwnColours)
{
    CompositionModel m = look();
    // Colours given before any beard are ignored.
    m.SetBeardColours(CompositionModel::Share(beardPicture()), copper());
    EXPECT_FALSE(m.Beard().Present()) << "no beard to colour";
    m.SetBeard(beardAt({60, 100, 80, 60}));
    m.SetBeardColours(CompositionModel::Share(HairRecolour::Apply(*m.Beard().master, copper())), copper());
    ASSERT_TRUE(m.Beard().picture);
    // A null picture with an empty recipe clears the colours, and Picture() then falls back to the
    // master.
    m.SetBeardColours(nullptr, ShadeRecipe{});
    EXPECT_FALSE(m.Beard().picture);
    EXPECT_EQ(m.Beard().Picture(), m.Beard().master);
    // Another beard replaces the first, colours and all.
    BeardLayer other = beardAt({10, 10, 20, 20});
    other.number = 3;
    m.SetBeard(other);
    EXPECT_EQ(m.Beard().number, 3);
    EXPECT_EQ(m.BeardPlacement(), (PhotoRect{10, 10, 20, 20}));
}

// ---- laying a beard on a face's points

namespace {

// A level face: jaw points 2 and 14 at x 100 and 200, the base of the nose
// at y 150, the chin at y 212, the mouth's points around (150, 172).
FaceLandmarks levelFace(double dx = 0, double dy = 0)
{
    FaceLandmarks f;
    // Every point starts at one spot near the eyes; the lines below move only the points the fit
    // reads.
    for (int i = 0; i < FaceLandmarks::kCount; ++i)
        f.points[std::size_t(i)] = {150 + dx, 120 + dy};
    f.points[BeardFit::kJawLeft] = {100 + dx, 150 + dy};
    f.points[BeardFit::kJawRight] = {200 + dx, 150 + dy};
    f.points[BeardFit::kNoseBase] = {150 + dx, 150 + dy};
    f.points[FaceLandmarks::kChin] = {150 + dx, 212 + dy};
    for (int i = BeardFit::kMouthFirst; i <= BeardFit::kMouthLast; ++i)
        f.points[std::size_t(i)] = {150 + dx + (i % 2 ? 12 : -12), 172 + dy};
    // Eyes level, so the upright frame is the photo's.
    for (int i = 36; i <= 41; ++i)
        f.points[std::size_t(i)] = {125 + dx, 110 + dy};
    for (int i = 42; i <= 47; ++i)
        f.points[std::size_t(i)] = {175 + dx, 110 + dy};
    f.confidence = 1;
    return f;
}

} // namespace

TEST(BeardFit, TheMouthPointLandsOnTheMouthAndTheWidthOnTheJaw)
{
    // With the offset (30, -20) the jaw runs x 130..230 (100 wide) and nose to chin is y 130..192
    // (62 tall).
    const FaceRect place{20, 10, 200, 124}; // jaw to jaw, nose to chin
    const FaceLandmarks face = levelFace(30, -20);
    const PhotoRect at = BeardFit::Fit(place, 240, 200, face);
    ASSERT_FALSE(at.isEmpty());
    const FacePoint mouth = BeardFit::MouthOnPhoto(place, 240, 200, at);
    // (180, 152) is the face's mouth centre (150 + 30, 172 - 20).
    EXPECT_NEAR(mouth.x, 180, 1e-9);
    EXPECT_NEAR(mouth.y, 152, 1e-9);
    // 200 picture pixels of jaw on 100 photo pixels, and the height in step.
    EXPECT_NEAR(at.width, 120, 1e-9);
    EXPECT_NEAR(at.height, 200 * 62.0 / 124, 1e-9);
}

TEST(BeardFit, AFaceOutOfTheDrawingsProportionIsNotStretchedBeyondTheLimit)
{
    FaceLandmarks longFace = levelFace();
    // Nose to chin becomes 124 photo pixels against a jaw of 100, so height over width would need
    // twice the drawing's proportion.
    longFace.points[FaceLandmarks::kChin].y = 150 + 124; // twice the height
    const PhotoRect at = BeardFit::Fit({0, 0, 200, 124}, 200, 200, longFace);
    // sx is 0.5 from the jaw; sy is the height scale, capped at kMostStretch times sx.
    const double sx = at.width / 200, sy = at.height / 200;
    EXPECT_NEAR(sy / sx, BeardFit::kMostStretch, 1e-9);
    EXPECT_GT(sy, 0.5) << "longer than the width alone would make it";
}

TEST(BeardFit, WithoutAFaceItGoesUnderTheHairOrInTheMiddle)
{
    const PhotoRect hair{100, 50, 200, 240};
    // The picture is 100 by 80 and the photo 400 by 600; the hair's centre is x 100 + 200/2 = 200.
    const PhotoRect under = BeardFit::Beside(hair, 100, 80, 400, 600);
    EXPECT_NEAR(under.left + under.width / 2, 200, 1e-9) << "centred under the hair";
    EXPECT_GT(under.top, hair.top + hair.height / 2);
    EXPECT_NEAR(under.height / under.width, 0.8, 1e-9) << "its own proportions";
    // With no hair the beard centres on the 300 by 600 photo, at (150, 300).
    const PhotoRect middle = BeardFit::Beside({}, 100, 80, 300, 600);
    EXPECT_NEAR(middle.left + middle.width / 2, 150, 1e-9);
    EXPECT_NEAR(middle.top + middle.height / 2, 300, 1e-9);
    // A zero picture width, or an empty place as below, gives an empty rectangle.
    EXPECT_TRUE(BeardFit::Beside(hair, 0, 80, 400, 600).isEmpty());
    EXPECT_TRUE(BeardFit::Fit({}, 100, 80, levelFace()).isEmpty());
}
