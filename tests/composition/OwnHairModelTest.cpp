#include "CompositionDocument.h"
#include "CompositionExport.h"
#include "CompositionRenderer.h"
#include "OwnHairMarking.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

bool inEllipse(int x, int y, double cx, double cy, double a, double b)
{
    const double u = (x - cx) / a, v = (y - cy) / b;
    return u * u + v * v <= 1;
}

// A head on a plain light wall: dark hair over the crown and down the
// sides, a skin oval, two eyes, and a little grain so the search has
// colours to model.
Picture24 drawnHead(bool withHair = true)
{
    Picture24 p(400, 480);
    std::uint32_t seed = 7;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            int r = 0xC8, g = 0xC8, b = 0xC8;
            if (withHair && inEllipse(x, y, 200, 200, 105, 130))
                r = 0x3A, g = 0x2A, b = 0x1E;
            if (inEllipse(x, y, 200, 245, 75, 95) || (!withHair && inEllipse(x, y, 200, 190, 80, 110)))
                r = 225, g = 175, b = 150;
            if (inEllipse(x, y, 170, 215, 7, 7) || inEllipse(x, y, 230, 215, 7, 7))
                r = g = b = 40;
            seed = seed * 1664525u + 1013904223u;
            const int n = int(seed >> 29) - 4;
            auto c = [n](int v) { return std::uint32_t(std::clamp(v + n, 0, 255)); };
            p.setPixel(x, y, c(r) << 16 | c(g) << 8 | c(b));
        }
    return p;
}

OwnHairSeed drawnSeed()
{
    OwnHairSeed seed;
    seed.face = {130, 195, 140, 135};
    seed.eyesKnown = true;
    seed.leftEye = {170, 215};
    seed.rightEye = {230, 215};
    return seed;
}

const Picture24 &head()
{
    static const Picture24 p = drawnHead();
    return p;
}

const OwnHairLook &foundOnHead()
{
    static const OwnHairLook look =
        OwnHairLook::FromSearch(OwnHairMask::Find(head(), drawnSeed()), drawnSeed());
    return look;
}

// A look of the photo with a hair of the catalogue shown in a corner of
// the wall (all of it key colour: it covers nothing).
CompositionModel lookOf(const Picture24 &photo, const OwnHairLook &own, bool hide)
{
    CompositionModel m;
    m.SetPhoto("cliente.jpg", CompositionModel::Share(photo));
    Picture24 hair(4, 4);
    hair.fill(0, 255, 0);
    m.SetHair({"Quenda5", "0", 1, "1.GIF"}, CompositionModel::Share(hair));
    m.SetPlacement({0, 0, 8, 8});
    m.SetHairVisible(true);
    m.SetOwnHair(own);
    m.SetHideOwnHair(hide);
    return m;
}

ShadeRecipe lightBlond()
{
    ShadeRecipe r;
    r.shade = {10, "0", "Louro Claríssimo", 0xE6CFA1};
    return r;
}

int lightness(std::uint32_t rgb)
{
    return int((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
}

} // namespace

TEST(OwnHairModel, KeptThroughTheTextAndOlderTextsKeepTheirLooks)
{
    ASSERT_TRUE(foundOnHead().IsSure());
    OwnHairLook own = foundOnHead();
    HairCorrection take;
    take.stroke = {{{200, 90}, {210, 95}}, 6.5, false};
    take.add = false;
    ASSERT_TRUE(own.AddCorrection(take));
    CompositionModel m = lookOf(head(), own, false);
    EXPECT_FALSE(CompositionModel().HideOwnHair()); // the window turns it on

    std::string error;
    const std::optional<CompositionModel> back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
    EXPECT_EQ(back->OwnHair().Corrections(), own.Corrections());
    EXPECT_FALSE(back->HideOwnHair());
    // Read back from the reduced matte, the hair is where it was found.
    const auto found = own.Matte(), read = back->OwnHair().Matte();
    ASSERT_TRUE(found && read);
    int differ = 0, hair = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 400; ++x) {
            hair += found->At(x, y) >= 128;
            differ += (found->At(x, y) >= 128) != (read->At(x, y) >= 128);
        }
    EXPECT_LT(differ, hair / 50);
    EXPECT_EQ(read->At(205, 92), 0); // the correction is laid over again

    m.SetHideOwnHair(true);
    const auto bare = CompositionModel::FromJson(m.ToJsonWithoutPictures(), m.HeldPictures(), error);
    ASSERT_TRUE(bare) << error;
    EXPECT_EQ(*bare, m);
    EXPECT_LT(m.ToJsonWithoutPictures().size(), 40'000u);

    // A text from before: neither field. The look reads as it was drawn.
    CompositionModel plain;
    plain.SetPhoto("cliente.jpg", CompositionModel::Share(head()));
    EXPECT_EQ(plain.ToJson().find("esconderCabeloProprio"), std::string::npos);
    plain.SetHideOwnHair(true);
    std::string text = plain.ToJson();
    const std::string field = "\"esconderCabeloProprio\":true,";
    ASSERT_NE(text.find(field), std::string::npos);
    text.erase(text.find(field), field.size());
    const auto old = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(old) << error;
    EXPECT_FALSE(old->HideOwnHair());
    EXPECT_FALSE(old->OwnHair().Searched());

    // A matte that claims more than its box holds is refused.
    std::string bad = m.ToJson();
    const std::string box = "\"caixa\":[";
    const auto at = bad.find(box, bad.find("\"mascara\""));
    ASSERT_NE(at, std::string::npos);
    bad.insert(at + box.size(), "1");
    EXPECT_FALSE(CompositionModel::FromJson(bad, error));
    EXPECT_NE(error.find("cabeloProprio.mascara"), std::string::npos) << error;
}

TEST(OwnHairModel, TheSwitchIsAStepAndTheSearchBelongsToThePhoto)
{
    CompositionDocument doc;
    CompositionModel m;
    m.SetPhoto("cliente.jpg", CompositionModel::Share(head()));
    m.SetHideOwnHair(true);
    doc.Reset(m);
    ASSERT_TRUE(doc.Apply(CompositionOperation::OwnHair(foundOnHead())));
    EXPECT_FALSE(doc.CanUndo()); // found, not done by the stylist
    ASSERT_TRUE(doc.Apply(CompositionOperation::HideOwnHair(false)));
    EXPECT_FALSE(doc.Model().HideOwnHair());
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().HideOwnHair());
    EXPECT_TRUE(doc.Model().OwnHair().IsSure());
    ASSERT_TRUE(doc.Redo());
    EXPECT_FALSE(doc.Model().HideOwnHair());
    EXPECT_FALSE(doc.Apply(CompositionOperation::HideOwnHair(false)));

    // Another photo drops the search; an edit of this one keeps it.
    CompositionModel edited = doc.Model();
    Picture24 lighter = head();
    lighter.setPixel(0, 0, 0xFFFFFF);
    edited.SetPhotoEdits(CompositionModel::Share(lighter));
    EXPECT_TRUE(edited.OwnHair().IsSure());
    edited.SetPhoto("outra.jpg", CompositionModel::Share(drawnHead(false)));
    EXPECT_FALSE(edited.OwnHair().Searched());
}

TEST(OwnHairModel, DrawnHiddenOnlyWhenAskedAndFoundForSure)
{
    const RenderView whole{0, 0, 1, 400, 480};
    CompositionModel before = lookOf(head(), OwnHairLook(), true);
    const Picture24 asBefore = CompositionRenderer::Render(before, whole);

    // Off: the drawing of a look without her hair, pixel for pixel.
    EXPECT_EQ(CompositionRenderer::Render(lookOf(head(), foundOnHead(), false), whole), asBefore);

    // On: the crown and the sides take the wall's light, the face is kept.
    const CompositionModel hidden = lookOf(head(), foundOnHead(), true);
    const Picture24 shown = CompositionRenderer::Render(hidden, whole);
    for (const auto &[x, y] : {std::pair{200, 90}, {110, 200}, {290, 200}})
        EXPECT_GT(lightness(shown.pixel(x, y)), 170) << x << "," << y;
    EXPECT_EQ(shown.pixel(200, 260), head().pixel(200, 260));
    EXPECT_EQ(shown.pixel(170, 215), head().pixel(170, 215));
    // A view of part of the photo, reduced, shows the same.
    const RenderView part{150, 60, 0.5, 50, 40};
    const Picture24 small = CompositionRenderer::Render(hidden, part);
    EXPECT_GT(lightness(small.pixel(25, 30)), 170);
    // The photo as opened shows her hair.
    EXPECT_EQ(CompositionRenderer::RenderOriginal(hidden, whole), head());
    // No new hair shown: her own haircut stays.
    CompositionModel bare = hidden;
    bare.SetHairVisible(false);
    EXPECT_FALSE(bare.HidesOwnHair());
    EXPECT_EQ(CompositionRenderer::Render(bare, whole), head());

    // Unsure (a bald head, no face): nothing hidden.
    const Picture24 bald = drawnHead(false);
    const OwnHairLook unsure = OwnHairLook::FromSearch(OwnHairMask::Find(bald, drawnSeed()), drawnSeed());
    ASSERT_TRUE(unsure.Searched());
    ASSERT_FALSE(unsure.HasHair());
    const CompositionModel baldBefore = lookOf(bald, OwnHairLook(), true);
    EXPECT_EQ(CompositionRenderer::Render(lookOf(bald, unsure, true), whole),
              CompositionRenderer::Render(baldBefore, whole));
    const OwnHairLook noFace =
        OwnHairLook::FromSearch(OwnHairMask::Find(head(), OwnHairSeed{}), OwnHairSeed{});
    EXPECT_EQ(CompositionRenderer::Render(lookOf(head(), noFace, true), whole), asBefore);
}

TEST(OwnHairModel, HerOwnHairRecolouredIsAStepKeptAndDrawnWithinHerHair)
{
    CompositionDocument doc;
    CompositionModel m = lookOf(head(), foundOnHead(), false);
    m.SetHairVisible(false);
    doc.Reset(m);
    ASSERT_TRUE(doc.Apply(CompositionOperation::OwnShade(lightBlond())));
    EXPECT_EQ(doc.Model().OwnShade(), lightBlond());
    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Model().OwnShade().IsActive());
    ASSERT_TRUE(doc.Redo());

    std::string error;
    const auto back = CompositionModel::FromJson(doc.Model().ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->OwnShade(), lightBlond());

    const RenderView whole{0, 0, 1, 400, 480};
    const Picture24 shown = CompositionRenderer::Render(doc.Model(), whole);
    EXPECT_GT(lightness(shown.pixel(200, 90)), lightness(head().pixel(200, 90)) + 60); // crown
    EXPECT_GT(lightness(shown.pixel(110, 200)), lightness(head().pixel(110, 200)) + 60);
    for (const auto &[x, y] : {std::pair{200, 260}, {30, 30}, {170, 215}, {390, 470}})
        EXPECT_EQ(shown.pixel(x, y), head().pixel(x, y)) << x << "," << y;
    // An unsure search colours nothing.
    CompositionModel unsure = doc.Model();
    unsure.SetOwnHair(OwnHairLook::FromSearch(OwnHairMask::Find(head(), OwnHairSeed{}), OwnHairSeed{}));
    EXPECT_EQ(CompositionRenderer::Render(unsure, whole), head());
}

// The export draws only what a look changes; her hair hidden or recoloured
// reaches far beyond the new hair (here a corner of the wall).
TEST(OwnHairModel, TheExportCarriesHerHairHiddenOrRecolouredBeyondTheNewHair)
{
    CompositionModel recoloured = lookOf(head(), foundOnHead(), false);
    recoloured.SetHairVisible(false);
    recoloured.SetOwnShade(lightBlond());
    for (const CompositionModel &m : {lookOf(head(), foundOnHead(), true), recoloured}) {
        const Picture24 whole = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
        ASSERT_NE(whole, head());
        CompositionExport rows(m);
        ASSERT_EQ(rows.width(), whole.width());
        ASSERT_EQ(rows.height(), whole.height());
        for (int y = 0; y < whole.height(); ++y)
            ASSERT_EQ(std::memcmp(rows.row(y), whole.scanLine(y), std::size_t(3) * whole.width()), 0)
                << "line " << y;
    }
}

// The stylist's corrections with the brush: each stroke a step of the
// hair's history that gives back exactly the list it had, and the search
// stays with the photo whichever way the history goes.
TEST(OwnHairModel, MarkingHerHairIsAStepForEachStrokeAndKept)
{
    using Mode = OwnHairMarking::Mode;
    CompositionDocument doc;
    CompositionModel m;
    m.SetPhoto("cliente.jpg", CompositionModel::Share(head()));
    doc.Reset(m);
    const BrushStroke onTheWall{{{40, 40}, {60, 60}}, 8, false};
    // Nothing to correct before her hair is searched.
    EXPECT_FALSE(OwnHairMarking::Stroke(doc.Model(), Mode::Mark, onTheWall));
    ASSERT_TRUE(doc.Apply(CompositionOperation::OwnHair(foundOnHead())));
    EXPECT_FALSE(OwnHairMarking::Stroke(doc.Model(), Mode::Off, onTheWall));
    EXPECT_FALSE(OwnHairMarking::Stroke(doc.Model(), Mode::Mark, BrushStroke{{}, 8, false}));
    EXPECT_FALSE(OwnHairMarking::Stroke(doc.Model(), Mode::Mark, BrushStroke{{{-50, -50}}, 8, false}));
    EXPECT_FALSE(OwnHairMarking::TakeBack(doc.Model()));

    const auto matte = [&] { return doc.Model().OwnHair().Matte(); };
    ASSERT_EQ(matte()->At(50, 50), 0);
    ASSERT_GT(matte()->At(200, 90), 200);
    const auto mark = OwnHairMarking::Stroke(doc.Model(), Mode::Mark, onTheWall);
    ASSERT_TRUE(mark);
    ASSERT_TRUE(doc.Apply(*mark));
    EXPECT_EQ(matte()->At(50, 50), 255);
    EXPECT_EQ(matte()->At(90, 90), 0);
    // Keeping a fill beside the stroke means nothing here.
    BrushStroke crown{{{200, 90}}, 10, true};
    const auto unmark = OwnHairMarking::Stroke(doc.Model(), Mode::Unmark, crown);
    ASSERT_TRUE(unmark);
    ASSERT_TRUE(doc.Apply(*unmark));
    EXPECT_EQ(matte()->At(200, 90), 0);
    ASSERT_EQ(doc.Model().OwnHair().Corrections().size(), 2u);
    EXPECT_FALSE(doc.Model().OwnHair().Corrections()[1].add);
    EXPECT_FALSE(doc.Model().OwnHair().Corrections()[1].stroke.keepHairOut);
    EXPECT_EQ(doc.UndoCount(), 2u);
    const CompositionModel twoStrokes = doc.Model();

    // Back and again: exactly the lists, the search kept.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Model().OwnHair().Corrections().size(), 1u);
    EXPECT_GT(matte()->At(200, 90), 200);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().OwnHair().Corrections().empty());
    EXPECT_TRUE(doc.Model().OwnHair().IsSure());
    EXPECT_EQ(matte()->At(50, 50), 0);
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.Model().SameHairAs(twoStrokes));
    EXPECT_EQ(doc.Model().OwnHair(), twoStrokes.OwnHair());
    EXPECT_EQ(matte()->At(200, 90), 0);
    // The bar's "Desfazer Traço" is a step of its own.
    const auto takeBack = OwnHairMarking::TakeBack(doc.Model());
    ASSERT_TRUE(takeBack);
    ASSERT_TRUE(doc.Apply(*takeBack));
    EXPECT_EQ(doc.Model().OwnHair().Corrections().size(), 1u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().SameHairAs(twoStrokes));
    EXPECT_EQ(doc.Model().OwnHair(), twoStrokes.OwnHair());

    // Kept in the look's text.
    std::string error;
    const auto back = CompositionModel::FromJson(doc.Model().ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->OwnHair().Corrections(), twoStrokes.OwnHair().Corrections());
    EXPECT_EQ(back->OwnHair().Matte()->At(50, 50), 255);
    EXPECT_EQ(back->OwnHair().Matte()->At(200, 90), 0);

    // Another photo: its own search; going back over the strokes made on
    // the first one does not lay them over it.
    ASSERT_TRUE(
        doc.Apply(CompositionOperation::Photo("outra.jpg", CompositionModel::Share(drawnHead(false)))));
    EXPECT_FALSE(doc.Model().OwnHair().Searched());
    const Picture24 other = drawnHead(false);
    const OwnHairLook otherSearch =
        OwnHairLook::FromSearch(OwnHairMask::Find(other, drawnSeed()), drawnSeed());
    ASSERT_TRUE(doc.Apply(CompositionOperation::OwnHair(otherSearch)));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().OwnHair().SameSearchAs(otherSearch));
    EXPECT_TRUE(doc.Model().OwnHair().Corrections().empty());
}
