/*
 * These tests cover how a composition's hair is copied and compared, and how HairHistory steps
 * back and forth through hair states. TakeHairFrom copies every hair setting from another model
 * and leaves the photo side alone; SameHairAs compares those hair settings only. HairHistory
 * starts from Reset. Record adds a step only when the hair differs from the current state. Undo
 * and Redo return pointers to stored states, or nullptr at either end. The stored states hold no
 * photo, and a constructor argument sets how many steps are kept.
 */
#include "HairHistory.h"

#include <gtest/gtest.h>

namespace {

// Fills a w×h picture with one colour, so two separate pictures can have equal pixels.
Picture24 plain(int w, int h, std::uint32_t colour)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, colour);
    return p;
}

// A 20×10 photo with a visible 4×5 hair whose placement has left = 1; the history tests read that
// 1 back as their starting point.
CompositionModel photoWithHair()
{
    CompositionModel m;
    m.SetPhoto("/fotos/cliente.jpg", CompositionModel::Share(plain(20, 10, 0x336699)));
    m.SetHair({"Quenda5", "2", 4, "/salao/Quenda5/2/4.GIF"}, CompositionModel::Share(plain(4, 5, 0x222222)));
    m.SetPlacement({1, 2, 4, 5});
    m.SetHairVisible(true);
    return m;
}

// Changes only the left edge, so each call with a new value counts as a new hair state.
void moveHairTo(CompositionModel &m, double left)
{
    PhotoRect r = m.Placement();
    r.left = left;
    m.SetPlacement(r);
}

} // namespace

TEST(CompositionModelHair, TakeHairFromKeepsThePhotoAndTakesAllElse)
{
    CompositionModel photo = photoWithHair();
    // The photo edits and the photograph recipe are set here so the test can show that
    // TakeHairFrom does not overwrite them.
    photo.SetPhotoEdits(CompositionModel::Share(plain(20, 10, 0x112233)));
    ColourRecipe photoRecipe;
    photoRecipe.target = ColourRecipe::Target::Photograph;
    photoRecipe.sliders[0] = 9;
    photo.SetPhotoRecipe(photoRecipe);

    CompositionModel other;
    other.SetPhoto("/fotos/outra.jpg", CompositionModel::Share(plain(3, 3, 0xFFFFFF)));
    other.SetHair({"Quenda42", "5", 9, "/x/9.GIF"}, CompositionModel::Share(plain(6, 2, 0x0000AA)));
    ColourRecipe hairRecipe;
    hairRecipe.target = ColourRecipe::Target::Hair;
    hairRecipe.sliders[3] = -40;
    other.SetHairRetouch(CompositionModel::Share(plain(6, 2, 0x00FF00)));
    // Preset 3 and hairRecipe come in with the picture; Preset() and HairRecipe() are checked
    // against them after the copy.
    other.SetHairPicture(CompositionModel::Share(plain(6, 2, 0x0000FF)), 3, hairRecipe);
    other.SetPlacement({-3.5, 7.25, 12, 4});
    other.SetFlipped(true);
    other.SetSoftEdges(true);
    other.SetHairVisible(false);

    const std::uint64_t before = photo.Revision();
    // A full copy taken before the call serves as the reference for every photo-side check.
    const CompositionModel was = photo;
    photo.TakeHairFrom(other);

    EXPECT_GT(photo.Revision(), before);
    EXPECT_EQ(photo.PhotoFile(), was.PhotoFile());
    EXPECT_EQ(photo.OriginalPhoto(), was.OriginalPhoto());
    EXPECT_EQ(photo.EditedPhoto(), was.EditedPhoto());
    EXPECT_EQ(photo.PhotoRecipe(), was.PhotoRecipe());
    EXPECT_EQ(photo.Hair(), other.Hair());
    EXPECT_EQ(photo.HairMaster(), other.HairMaster());
    EXPECT_EQ(photo.HairPicture(), other.HairPicture());
    EXPECT_EQ(photo.HairRetouch(), other.HairRetouch());
    EXPECT_EQ(photo.Preset(), 3);
    EXPECT_EQ(photo.HairRecipe(), hairRecipe);
    EXPECT_EQ(photo.Placement(), other.Placement());
    EXPECT_TRUE(photo.Flipped());
    EXPECT_TRUE(photo.SoftEdges());
    EXPECT_FALSE(photo.HairVisible());
    EXPECT_TRUE(photo.SameHairAs(other));
    // The hair is now the same, but the photos still differ, so the two models are not equal as a
    // whole.
    EXPECT_FALSE(photo == other); // the photos still differ
}

TEST(CompositionModelHair, SameHairAsIgnoresPhotoAndRevisionOnly)
{
    const CompositionModel a = photoWithHair();
    CompositionModel b = a;
    b.SetPhotoEdits(CompositionModel::Share(plain(20, 10, 0)));
    // A different photo file name and different edits still leave the hair the same.
    b.SetPhotoFile("/fotos/Temp1.BMP");
    EXPECT_TRUE(a.SameHairAs(b));

    // Equal pixels in another picture are the same hair.
    CompositionModel c = a;
    // The hair comes from a newly made picture, so this checks that SameHairAs compares pixels and
    // not the shared pointer.
    c.SetHair(a.Hair(), CompositionModel::Share(plain(4, 5, 0x222222)));
    c.SetPlacement(a.Placement());
    EXPECT_TRUE(a.SameHairAs(c));

    CompositionModel flipped = a;
    flipped.SetFlipped(true);
    EXPECT_FALSE(a.SameHairAs(flipped));
    CompositionModel moved = a;
    // A difference of 1e-7 in the left edge already counts as a different hair, so placements are
    // compared with no tolerance.
    moveHairTo(moved, 1.0000001);
    EXPECT_FALSE(a.SameHairAs(moved));
    CompositionModel soft = a;
    soft.SetSoftEdges(true);
    EXPECT_FALSE(a.SameHairAs(soft));
    CompositionModel hidden = a;
    hidden.SetHairVisible(false);
    EXPECT_FALSE(a.SameHairAs(hidden));
}

TEST(HairHistory, StartsEmptyAndStepsBackAndForth)
{
    CompositionModel m = photoWithHair();
    HairHistory history;
    // Before Reset there is no current state, and Undo returns nullptr.
    EXPECT_EQ(history.Current(), nullptr);
    EXPECT_EQ(history.Undo(), nullptr);
    history.Reset(m);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // Recording the state that is already current returns false and adds no step.
    EXPECT_FALSE(history.Record(m)); // nothing changed

    moveHairTo(m, 5);
    EXPECT_TRUE(history.Record(m));
    m.SetFlipped(true);
    EXPECT_TRUE(history.Record(m));
    EXPECT_EQ(history.UndoCount(), 2u);

    // The first Undo returns the state after the move (left 5, not yet flipped), not the Reset
    // state.
    const CompositionModel *back = history.Undo();
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->Flipped());
    EXPECT_EQ(back->Placement().left, 5);
    back = history.Undo();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Placement().left, 1);
    // Two undos reach the Reset state, so a third one has nothing to return.
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.RedoCount(), 2u);

    const CompositionModel *again = history.Redo();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Placement().left, 5);
    again = history.Redo();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Flipped());
    EXPECT_EQ(history.Redo(), nullptr);
}

TEST(HairHistory, KeepsNoPhotoAlive)
{
    CompositionModel m = photoWithHair();
    HairHistory history;
    history.Reset(m);
    auto edited = CompositionModel::Share(plain(20, 10, 0x010203));
    m.SetPhotoEdits(edited);
    moveHairTo(m, 8);
    history.Record(m);
    // Only the local handle and the model hold the edited photo, so Record keeps none of it.
    EXPECT_EQ(edited.use_count(), 2); // ours and the model's, none in history
    EXPECT_EQ(history.Current()->CurrentPhoto(), nullptr);
}

TEST(HairHistory, ANewChangeDropsTheStepsAhead)
{
    CompositionModel m = photoWithHair();
    HairHistory history;
    history.Reset(m);
    moveHairTo(m, 2);
    history.Record(m);
    moveHairTo(m, 3);
    history.Record(m);
    // Two undos bring the history back to the Reset state, where left is 1.
    history.Undo();
    history.Undo();
    ASSERT_TRUE(history.CanRedo());

    // Restoring the undone step is no change; a different hair is.
    CompositionModel restored = photoWithHair();
    // The restored model equals the current state, so it is not a change and the redo steps stay.
    EXPECT_FALSE(history.Record(restored));
    EXPECT_TRUE(history.CanRedo());
    restored.SetFlipped(true);
    EXPECT_TRUE(history.Record(restored));
    // A real change drops both redo steps and leaves the single step back to the Reset state.
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 1u);
}

TEST(HairHistory, SixtyChangesKeepAtLeastFiftyAndForgetTheOldest)
{
    CompositionModel m = photoWithHair();
    HairHistory history;
    history.Reset(m);
    // Records sixty states, with left running from 101 to 160.
    for (int i = 1; i <= 60; ++i) {
        moveHairTo(m, 100 + i);
        ASSERT_TRUE(history.Record(m));
    }
    int steps = 0;
    const CompositionModel *last = nullptr;
    while (const CompositionModel *s = history.Undo()) {
        last = s;
        ++steps;
        // Undo number s returns left = 160 − s. The sixtieth undo returns the Reset state (left
        // 1), not 100, so the formula stops at 59.
        if (steps < 60)
            EXPECT_EQ(s->Placement().left, 100 + 60 - steps);
    }
    EXPECT_GE(steps, 50);
    ASSERT_NE(last, nullptr);
    // All sixty fit: the last step back is where history started.
    EXPECT_EQ(steps, 60);
    EXPECT_EQ(last->Placement().left, 1);

    // Keeps at most three steps. After ten records the current left is 10, and the three undos
    // return 9, 8 and then 7.
    HairHistory shallow(3);
    shallow.Reset(m);
    for (int i = 1; i <= 10; ++i) {
        moveHairTo(m, i);
        shallow.Record(m);
    }
    EXPECT_EQ(shallow.UndoCount(), 3u);
    shallow.Undo();
    shallow.Undo();
    EXPECT_EQ(shallow.Undo()->Placement().left, 7);
}
