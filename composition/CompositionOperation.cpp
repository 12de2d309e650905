/*
 * Builds the operations of a composition's history: each factory pairs a Kind with a function that
 * applies one change to a CompositionModel, with its arguments captured by value so the same
 * operation can be applied again on a replay. Pictures travel as shared pointers, so an operation
 * holds no pixels of its own. Several operations are relative to the model they meet (Flip, Turn,
 * Colour) and so depend on the order they are applied in.
 */
#include "CompositionOperation.h"

#include <cmath>

using Op = CompositionOperation;

// Move, Resize and ViewMoved set the placement the same way; only their Kind tells them apart.
Op Op::Move(const PhotoRect &placement)
{
    return {Kind::Move, [placement](CompositionModel &m) { m.SetPlacement(placement); }};
}

Op Op::Resize(const PhotoRect &placement)
{
    return {Kind::Resize, [placement](CompositionModel &m) { m.SetPlacement(placement); }};
}

Op Op::ViewMoved(const PhotoRect &placement)
{
    return {Kind::ViewMoved, [placement](CompositionModel &m) { m.SetPlacement(placement); }};
}

// Placement and geometry are set by one operation, so a single step undoes both.
Op Op::Fit(const PhotoRect &placement, const HairGeometry &geometry)
{
    return {Kind::Fit, [placement, geometry](CompositionModel &m) {
                m.SetPlacement(placement);
                m.SetGeometry(geometry);
            }};
}

Op Op::Show(bool visible)
{
    return {Kind::Show, [visible](CompositionModel &m) { m.SetHairVisible(visible); }};
}

Op Op::Flip()
{
    // Toggles whatever flip the model holds when applied, so applying it twice leaves the flip as
    // it was.
    return {Kind::Flip, [](CompositionModel &m) { m.SetFlipped(!m.Flipped()); }};
}

Op Op::Preset(int number, PicturePtr picture)
{
    return {Kind::Preset, [number, picture](CompositionModel &m) {
                // Built on the master, never on the look before it.
                m.ResetHairColours();
                m.SetHairPicture(picture, number, {});
                // The new picture is unflipped colours, so the flip goes with it, as it does after
                // a retouch or a hair read from file.
                m.SetFlipped(false);
            }};
}

Op Op::Colour(PicturePtr picture, const ColourRecipe &recipe)
{
    // Keeps the preset the model holds when applied; only the recipe is replaced.
    return {Kind::ColourRecipe,
            [picture, recipe](CompositionModel &m) { m.SetHairPicture(picture, m.Preset(), recipe); }};
}

Op Op::Retouch(PicturePtr picture)
{
    return {Kind::Retouch, [picture](CompositionModel &m) {
                m.SetHairRetouch(picture);
                m.SetFlipped(false);
            }};
}

Op Op::HairFromFile(PicturePtr picture)
{
    return {Kind::HairFromFile, [picture](CompositionModel &m) {
                // The file's picture, which a retouched master no longer is.
                m.ResetHairColours();
                m.SetHairPicture(picture, 0, {});
                m.SetFlipped(false);
            }};
}

Op Op::Shade(PicturePtr coloured, const ShadeRecipe &recipe)
{
    // Unlike Preset, the flip is saved and put back, so recolouring from the shade chart never
    // turns the hair round. SetShade comes after SetHairPicture, since a changed hair picture
    // drops the shade.
    return {Kind::Shade, [coloured, recipe](CompositionModel &m) {
                const bool flipped = m.Flipped();
                m.ResetHairColours();
                m.SetHairPicture(coloured, 0, {});
                m.SetShade(recipe);
                m.SetFlipped(flipped);
            }};
}

Op Op::HideOwnHair(bool on)
{
    return {Kind::HideOwnHair, [on](CompositionModel &m) { m.SetHideOwnHair(on); }};
}

Op Op::OwnShade(const ShadeRecipe &recipe)
{
    return {Kind::OwnShade, [recipe](CompositionModel &m) { m.SetOwnShade(recipe); }};
}

Op Op::OwnHair(OwnHairLook look)
{
    // The look is copied into the model on each apply and stays in the operation for the next.
    return {Kind::OwnHairFound, [look = std::move(look)](CompositionModel &m) { m.SetOwnHair(look); }};
}

Op Op::OwnHairCorrections(std::vector<HairCorrection> corrections)
{
    return {Kind::OwnHairCorrection, [corrections = std::move(corrections)](CompositionModel &m) {
                m.SetOwnHairCorrections(corrections);
            }};
}

Op Op::SoftEdges(bool on)
{
    return {Kind::SoftEdges, [on](CompositionModel &m) { m.SetSoftEdges(on); }};
}

Op Op::FaceShape(std::string key)
{
    return {Kind::FaceShape, [key = std::move(key)](CompositionModel &m) { m.SetFaceShape(key); }};
}

Op Op::Face(int index)
{
    return {Kind::Face, [index](CompositionModel &m) { m.SetFace(index); }};
}

Op Op::Turn(double degrees)
{
    // Relative to the current angle; SetGeometry then folds the sum, so 170 plus 20 is kept as
    // -170.
    return {Kind::Turn, [degrees](CompositionModel &m) {
                HairGeometry g = m.Geometry();
                g.angle += degrees;
                // Sums of whole and tenth degrees stay free of binary crumbs.
                g.angle = std::round(g.angle * 1e6) / 1e6;
                m.SetGeometry(g);
            }};
}

Op Op::Shape(const HairGeometry &geometry)
{
    return {Kind::Shape, [geometry](CompositionModel &m) { m.SetGeometry(geometry); }};
}

Op Op::ChangeHair(HairReference reference, PicturePtr master)
{
    return {Kind::ChangeHair, [reference, master](CompositionModel &m) { m.SetHair(reference, master); }};
}

Op Op::ClientHair(ClientHairLayer layer)
{
    return {Kind::ClientHairStroke, [layer](CompositionModel &m) { m.SetClientHair(layer); }};
}

Op Op::PhotoEdit(PicturePtr edited, const ColourRecipe &recipe)
{
    // Without an opened photo the edited picture becomes the original under the current file name;
    // a null edit then changes nothing.
    return {Kind::PhotoEdit, [edited, recipe](CompositionModel &m) {
                if (m.OriginalPhoto())
                    m.SetPhotoEdits(edited);
                else if (edited)
                    m.SetPhoto(m.PhotoFile(), edited);
                // An edit that did not come from the colour panel leaves the last photo recipe in
                // place.
                if (recipe.target != ColourRecipe::Target::None)
                    m.SetPhotoRecipe(recipe);
            }};
}

Op Op::PhotoFile(std::string file)
{
    return {Kind::PhotoFile, [file](CompositionModel &m) { m.SetPhotoFile(file); }};
}

Op Op::Photo(std::string file, PicturePtr original)
{
    return {Kind::PhotoOpened, [file, original](CompositionModel &m) { m.SetPhoto(file, original); }};
}

Op Op::Beard(BeardLayer beard)
{
    return {Kind::Beard, [beard](CompositionModel &m) { m.SetBeard(beard); }};
}

Op Op::BeardMove(const PhotoRect &placement)
{
    return {Kind::BeardMove, [placement](CompositionModel &m) { m.SetBeardPlacement(placement); }};
}

Op Op::BeardShade(PicturePtr coloured, const ShadeRecipe &recipe)
{
    return {Kind::BeardShade,
            [coloured, recipe](CompositionModel &m) { m.SetBeardColours(coloured, recipe); }};
}
