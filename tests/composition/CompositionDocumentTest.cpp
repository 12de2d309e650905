/*
 * Checks CompositionDocument's undo history against pictures and models recorded when each step
 * was made. The helpers build a fixed photo and a hair picture, and randomOperation draws one of
 * fifteen kinds of change from the current model. Random mixes of changes, undos and redos are
 * compared pixel by pixel at every step. The other tests pin down the step rules: operations
 * sharing a gesture number merge into one step, a Step scope (nested or not) is one step, photo
 * edits and view moves make no step yet survive undo and redo, and the listener hears each real
 * change once with a rising revision.
 */
#include "CompositionDocument.h"

#include "ChannelShift.h"
#include "CompositionRenderer.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The dark stripe covers x from 30 to 34 (|x-32| < 3). Elsewhere red falls with x, green falls
// with y and blue stays 120, so at (0,0) the pixel is 0xC89678. Red stays at 137 or above and
// green at 103 or above, so no channel wraps.
Picture24 portrait()
{
    Picture24 p(64, 48);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y,
                       std::abs(x - 32) < 3
                           ? 0x201008u
                           : std::uint32_t(200 - x) << 16 | std::uint32_t(150 - y) << 8 | 120u);
    return p;
}

// White background with the bottom-left corner in it; lopsided, so a
// flip shows.
Picture24 hairPicture(std::uint32_t colour, int w = 20, int h = 16)
{
    Picture24 p(w, h);
    p.fill(255, 255, 255);
    // The shape narrows downward: with the default 20x16 it spans rows 1 to 11, and columns 2 to
    // 17 on row 1 but only 2 to 12 on row 11. The extra x*3 only adds to the low byte, at most 51
    // for x=17, so the colour differs across a row.
    for (int y = 1; y < h - 4; ++y)
        for (int x = 2; x < w - 2 - y / 2; ++x)
            p.setPixel(x, y, colour + std::uint32_t(x * 3));
    return p;
}

// The starting look for every test: a photo, hair number 4 on fractional coordinates, and the hair
// shown.
CompositionModel look()
{
    CompositionModel m;
    m.SetPhoto("/fotos/cliente.jpg", CompositionModel::Share(portrait()));
    m.SetHair({"Quenda5", "2", 4, "/salao/4.GIF"}, CompositionModel::Share(hairPicture(0x402010)));
    m.SetPlacement({10.5, 4.25, 30, 24});
    m.SetHairVisible(true);
    return m;
}

Picture24 render(const CompositionModel &m)
{
    // Draws the whole photo area, so two looks compare on every pixel and not just around the
    // hair.
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

CompositionModel::PicturePtr shifted(const CompositionModel::PicturePtr &from, int r, int g, int b)
{
    // Dereferencing copies the picture, so the shared picture in the model is left unchanged by
    // the shift.
    Picture24 p = *from;
    ShiftChannels(p, r, g, b);
    // The background white again, as the window keeps it.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (from->pixel(x, y) == 0xFFFFFF)
                p.setPixel(x, y, 0xFFFFFF);
    return CompositionModel::Share(std::move(p));
}

// Any change of the look the program makes, with values drawn from `rng`.
CompositionOperation randomOperation(std::mt19937 &rng, const CompositionModel &m)
{
    // Both bounds are inclusive, so pick(0, 14) gives fifteen values.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    using Op = CompositionOperation;
    const PhotoRect at = m.Placement();
    // Cases 0 to 13 each build one kind of operation, and every other draw falls to the default.
    switch (pick(0, 14)) {
    case 0:
        // Moves in half-unit steps across and quarter-unit steps down, from -4.5 to 4.5 and -2.25
        // to 2.25, keeping the size.
        return Op::Move({at.left + pick(-9, 9) * 0.5, at.top + pick(-9, 9) * 0.25, at.width, at.height});
    case 1:
        return Op::Resize({at.left, at.top, double(pick(8, 50)), double(pick(6, 40))});
    case 2:
        return Op::Flip();
    case 3: {
        const int n = pick(1, 5);
        // Presets 1 to 4 shift red by 20n and blue by -10n (n=3 gives +60 and -30); preset 5 uses
        // the master unchanged.
        return Op::Preset(n, n == 5 ? m.HairMaster() : shifted(m.HairMaster(), 20 * n, 0, -10 * n));
    }
    case 4: {
        ColourRecipe recipe;
        recipe.target = ColourRecipe::Target::Hair;
        // The recipe records one random slider out of indices 0 to 6, while the picture gets an
        // independent random shift; the two need not agree.
        recipe.sliders[pick(0, 6)] = pick(-90, 90);
        return Op::Colour(shifted(m.HairPicture(), pick(-90, 90), pick(-90, 90), pick(-90, 90)), recipe);
    }
    case 5: {
        Picture24 painted = *m.HairPicture();
        // Each column gets one green pixel on a random row; the bottom row is never painted.
        for (int x = 0; x < painted.width(); ++x)
            painted.setPixel(x, pick(0, painted.height() - 2), 0x00C000);
        return Op::Retouch(CompositionModel::Share(std::move(painted)));
    }
    case 6:
        // Turns in half steps from -15 to 15.
        return Op::Turn(pick(-30, 30) * 0.5);
    case 7: {
        HairGeometry g = m.Geometry();
        // Assumes the geometry has at least one offset; the chosen offset gets components from
        // -0.10 to 0.10 in steps of 0.01.
        g.offsets[std::size_t(pick(0, int(g.offsets.size()) - 1))] = {pick(-10, 10) / 100.0,
                                                                      pick(-10, 10) / 100.0};
        return Op::Shape(g);
    }
    case 8: {
        ShadeRecipe shade;
        shade.intensity = pick(10, 100);
        shade.shine = pick(0, 100);
        return Op::Shade(shifted(m.HairMaster(), pick(-60, 60), 10, 0), shade);
    }
    case 9: {
        ClientHairLayer layer = m.ClientHair();
        const double x = pick(4, 60);
        // A roughly vertical stroke from (x,6) to (x±8,40), 2 to 5 wide, added to a copy of the
        // client-hair layer.
        layer.AddStroke(*m.CurrentPhoto(), BrushStroke{{{x, 6}, {x + pick(-8, 8), 40}}, double(pick(2, 5))});
        return Op::ClientHair(std::move(layer));
    }
    case 10: {
        HairGeometry g;
        g.angle = pick(-20, 20);
        // Fit takes a new rectangle and a fresh geometry in which only the angle is set.
        return Op::Fit({double(pick(0, 30)), double(pick(0, 20)), double(pick(10, 40)), double(pick(8, 30))},
                       g);
    }
    case 11:
        // Show and SoftEdges always ask for the opposite state, so these two cases are always real
        // changes.
        return Op::Show(!m.HairVisible());
    case 12:
        return Op::SoftEdges(!m.SoftEdges());
    case 13: {
        const int number = pick(1, 9);
        // Hair numbers 1 to 9, each with its own file, tint and size; number 3, for example, gives
        // a 19x15 picture.
        return Op::ChangeHair({"Quenda5", "2", number, "/salao/" + std::to_string(number) + ".GIF"},
                              CompositionModel::Share(hairPicture(0x301000u + std::uint32_t(number) * 0x10,
                                                                  16 + number, 12 + number)));
    }
    default:
        // Loading the current master again may change nothing about the hair; the test then
        // expects no new step.
        return Op::HairFromFile(m.HairMaster());
    }
}

} // namespace

TEST(CompositionDocument, RandomMixesUndoneAndRedoneArePixelEqualAtEveryStep)
{
    for (int mix = 0; mix < 50; ++mix) {
        // Seeding each mix with a fixed number makes any failure repeatable, and the mix and
        // action numbers are printed.
        std::mt19937 rng(1000 + mix);
        CompositionDocument doc;
        doc.Reset(look());
        // What the look is at each step of the history, drawn when it was made.
        std::vector<Picture24> steps{render(doc.Model())};
        std::vector<CompositionModel> models{doc.Model()};
        std::size_t at = 0;
        for (int action = 0; action < 40; ++action) {
            // Values 0-1 undo, 2-3 redo and 4-9 apply, so six draws in ten try a change.
            const int choice = std::uniform_int_distribution<int>(0, 9)(rng);
            if (choice < 2) {
                // Undo must succeed exactly when something lies behind the current step.
                ASSERT_EQ(doc.Undo(), at > 0);
                if (at > 0)
                    --at;
            } else if (choice < 4) {
                ASSERT_EQ(doc.Redo(), at + 1 < steps.size());
                if (at + 1 < steps.size())
                    ++at;
            } else {
                const std::size_t before = doc.UndoCount();
                doc.Apply(randomOperation(rng, doc.Model()));
                if (doc.UndoCount() == before + 1) {
                    // A new step drops every redo entry beyond the current one before it is
                    // appended, as the document drops its redo branch.
                    steps.resize(at + 1);
                    models.resize(at + 1);
                    steps.push_back(render(doc.Model()));
                    models.push_back(doc.Model());
                    ++at;
                } else {
                    // Nothing new about the hair: no step, same look.
                    ASSERT_EQ(doc.UndoCount(), before);
                }
            }
            // UndoCount must equal the index of the current step, and RedoCount must equal the
            // number of steps after it.
            ASSERT_EQ(doc.UndoCount(), at) << "mix " << mix << " action " << action;
            ASSERT_EQ(doc.RedoCount(), steps.size() - 1 - at) << "mix " << mix << " action " << action;
            ASSERT_TRUE(render(doc.Model()) == steps[at]) << "mix " << mix << " action " << action;
            // Beside the pixels, the model must keep the same hair as when the step was made, so
            // state that does not show in the drawing is checked too.
            ASSERT_TRUE(doc.Model().SameHairAs(models[at])) << "mix " << mix << " action " << action;
        }
        // All the way back and forward again, drawn equal at every step.
        while (doc.Undo()) {
            --at;
            ASSERT_TRUE(render(doc.Model()) == steps[at]) << "mix " << mix;
        }
        // After undoing everything the index is back at the first entry, and after redoing
        // everything it is at the last.
        ASSERT_EQ(at, 0u);
        while (doc.Redo()) {
            ++at;
            ASSERT_TRUE(render(doc.Model()) == steps[at]) << "mix " << mix;
        }
        ASSERT_EQ(at, steps.size() - 1);
    }
}

TEST(CompositionDocument, AGestureIsOneStepAndEndsWithAnyOtherChange)
{
    CompositionDocument doc;
    doc.Reset(look());
    const CompositionModel start = doc.Model();
    ColourRecipe recipe;
    recipe.target = ColourRecipe::Target::Hair;
    for (int i = 1; i <= 5; ++i) {
        recipe.sliders[0] = 10 * i;
        // Five colour changes share gesture 7 and fold into one step; that step holds the last
        // slider value, 5×10 = 50.
        doc.Apply(CompositionOperation::Colour(shifted(doc.Model().HairMaster(), 10 * i, 0, 0), recipe)
                      .InGesture(7));
    }
    EXPECT_EQ(doc.UndoCount(), 1u);
    EXPECT_EQ(doc.Model().HairRecipe().sliders[0], 50);
    const CompositionModel held = doc.Model();

    // The same gesture number after the gesture ended is a new step.
    doc.EndGesture();
    recipe.sliders[0] = 60;
    doc.Apply(CompositionOperation::Colour(shifted(doc.Model().HairMaster(), 60, 0, 0), recipe).InGesture(7));
    // After EndGesture, gesture 7 starts a fresh step, giving 2.
    EXPECT_EQ(doc.UndoCount(), 2u);
    // Another operation between two of one gesture ends it too.
    doc.Apply(CompositionOperation::Flip());
    doc.Apply(CompositionOperation::Turn(5).InGesture(7));
    // The Flip is a step and ends the gesture, so the Turn tagged 7 is a step of its own: 2 + 2 =
    // 4.
    EXPECT_EQ(doc.UndoCount(), 4u);

    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    // Three undos remove the Turn, the Flip and the colour at 60, leaving the merged gesture; a
    // fourth reaches the start, and a fifth has nothing to undo.
    EXPECT_TRUE(doc.Model().SameHairAs(held));
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().SameHairAs(start));
    EXPECT_FALSE(doc.Undo());
}

TEST(CompositionDocument, ThePhotosChangesAreNoStepAndStayThroughTheHairs)
{
    CompositionDocument doc;
    doc.Reset(look());
    doc.Apply(CompositionOperation::Flip());
    Picture24 edited = portrait();
    ShiftChannels(edited, 30, 0, 0);
    ColourRecipe recipe;
    recipe.target = ColourRecipe::Target::Photograph;
    recipe.sliders[0] = 30;
    // The photo edit reports a change but adds no step, so only the Flip counts.
    EXPECT_TRUE(doc.Apply(CompositionOperation::PhotoEdit(CompositionModel::Share(edited), recipe)));
    EXPECT_EQ(doc.UndoCount(), 1u);
    EXPECT_EQ(doc.Model().PhotoRecipe(), recipe);

    ASSERT_TRUE(doc.Undo());
    // Undoing the Flip keeps the edited photo, and redoing it shows the edited pixels as the
    // current photo.
    EXPECT_FALSE(doc.Model().Flipped());
    ASSERT_TRUE(doc.Model().EditedPhoto());
    EXPECT_TRUE(*doc.Model().EditedPhoto() == edited);
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.Model().Flipped());
    EXPECT_TRUE(*doc.Model().CurrentPhoto() == edited);
}

TEST(CompositionDocument, EveryChangeIsToldOnceAndNothingElse)
{
    CompositionDocument doc;
    int told = 0;
    std::uint64_t seen = 0;
    doc.SetListener([&](const CompositionDocument &d) {
        ++told;
        EXPECT_GT(d.Revision(), seen);
        seen = d.Revision();
    });
    doc.Reset(look());
    // Reset tells the listener once, and each call must see a higher revision than the one before.
    EXPECT_EQ(told, 1);
    // Already visible, already there: no change, nobody told.
    EXPECT_FALSE(doc.Apply(CompositionOperation::Show(true)));
    EXPECT_FALSE(doc.Apply(CompositionOperation::Move(doc.Model().Placement())));
    EXPECT_EQ(told, 1);
    // Operations that change nothing return false, tell nobody and leave nothing to undo.
    EXPECT_FALSE(doc.CanUndo());

    EXPECT_TRUE(doc.Apply(CompositionOperation::Show(false)));
    EXPECT_TRUE(doc.Apply(CompositionOperation::PhotoFile("/salao/Quenda5/Temp1.BMP")));
    // The Show and the photo file each tell once (3). Only Show makes a step, since the second
    // Undo fails. The Undo and Redo tell once each (5), and the photo file survives both.
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.Undo());
    EXPECT_TRUE(doc.Redo());
    EXPECT_EQ(told, 5);
    EXPECT_EQ(doc.Model().PhotoFile(), "/salao/Quenda5/Temp1.BMP");
}

TEST(CompositionDocument, StartingHistoryAgainLeavesNothingToUndo)
{
    CompositionDocument doc;
    doc.Reset(look());
    doc.Apply(CompositionOperation::Turn(10));
    doc.Apply(CompositionOperation::Flip());
    ASSERT_TRUE(doc.Undo());
    // StartHistory keeps the current look (turned 10, flip undone) and clears both the undo list
    // and the redo list.
    doc.StartHistory();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.Model().Geometry().angle, 10);
    EXPECT_FALSE(doc.Model().Flipped());
}

TEST(CompositionDocument, ACommandOfSeveralChangesIsOneStep)
{
    CompositionDocument doc;
    doc.Reset(look());
    doc.Apply(CompositionOperation::Flip());
    {
        // While a Step is alive, every Apply, including those under a nested Step, goes into one
        // step that closes when the outer Step is destroyed.
        CompositionDocument::Step step(doc);
        doc.Apply(CompositionOperation::ChangeHair({"Quenda5", "2", 5, "/salao/5.GIF"},
                                                   CompositionModel::Share(hairPicture(0x103050))));
        {
            CompositionDocument::Step inner(doc);
            doc.Apply(CompositionOperation::Move({3, 4, 20, 16}));
        }
        doc.Apply(CompositionOperation::Turn(12));
    }
    // Two steps in all: the Flip and the whole scope. One undo restores hair 4 and angle 0 but
    // keeps the flip from the earlier step.
    EXPECT_EQ(doc.UndoCount(), 2u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Model().Flipped());
    EXPECT_EQ(doc.Model().Hair().number, 4);
    EXPECT_EQ(doc.Model().Geometry().angle, 0);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Model().Hair().number, 5);
    EXPECT_EQ(doc.Model().Placement(), (PhotoRect{3, 4, 20, 16}));
    EXPECT_EQ(doc.Model().Geometry().angle, 12);
    // After the step, a change is a step of its own again.
    doc.Apply(CompositionOperation::Turn(1));
    // Once the scope has ended, each change is its own step again.
    EXPECT_EQ(doc.UndoCount(), 3u);
}

TEST(CompositionDocument, ThePhotoMovedBeneathTheHairBelongsToTheStepBefore)
{
    CompositionDocument doc;
    doc.Reset(look());
    doc.Apply(CompositionOperation::Flip());
    doc.Apply(CompositionOperation::Turn(3));
    ASSERT_TRUE(doc.Undo());
    // A zoom now moves the flipped hair on the photo, without a step and
    // without losing the turn ahead.
    doc.Apply(CompositionOperation::ViewMoved({5.5, 6.25, 15, 12}));
    EXPECT_EQ(doc.UndoCount(), 1u);
    EXPECT_EQ(doc.RedoCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    // Undoing past the Flip brings back the first placement; redoing brings back the moved one
    // with the flip, then the turn.
    EXPECT_EQ(doc.Model().Placement(), look().Placement());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Model().Placement(), (PhotoRect{5.5, 6.25, 15, 12}));
    EXPECT_TRUE(doc.Model().Flipped());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Model().Geometry().angle, 3);
}
