#pragma once

#include "CompositionModel.h"

#include <cstdint>
#include <functional>

/**
 * One change of a look, as the document applies it: what kind of change it
 * is and what it does to the model. Operations carry the values they set
 * (a placement in photo pixels, a recoloured picture), never a widget, so
 * the same operation gives the same model wherever it is applied.
 *
 * An operation that is part of a gesture still under way (a slider held,
 * a pan of the photo) carries a gesture number: consecutive operations of
 * one gesture make one step of the hair's history.
 */
class CompositionOperation
{
public:
    enum class Kind {
        Move,
        Resize,
        ViewMoved,
        Flip,
        Preset,
        ColourRecipe,
        Retouch,
        Turn,
        Shape,
        Shade,
        ClientHairStroke,
        Fit,
        Show,
        SoftEdges,
        ChangeHair,
        HairFromFile,
        PhotoEdit,
        PhotoFile,
        PhotoOpened,
        FaceShape,
        Face,
        HideOwnHair,
        OwnShade,
        OwnHairFound,
        Beard,
        BeardMove,
        BeardShade,
        OwnHairCorrection,
    };
    using Apply = std::function<void(CompositionModel &)>;
    using PicturePtr = CompositionModel::PicturePtr;

    CompositionOperation(Kind kind, Apply apply, std::uint64_t gesture = 0)
        : m_kind(kind), m_apply(std::move(apply)), m_gesture(gesture)
    {
    }

    Kind GetKind() const { return m_kind; }
    std::uint64_t Gesture() const { return m_gesture; }
    /** Part of a gesture: consecutive operations with the same non-zero
     *  number are one step. */
    CompositionOperation InGesture(std::uint64_t gesture) const
    {
        CompositionOperation op = *this;
        op.m_gesture = gesture;
        return op;
    }
    /** This operation, then `next`, as one: this one's kind and gesture. */
    CompositionOperation With(const CompositionOperation &next) const
    {
        CompositionOperation op = *this;
        op.m_apply = [first = m_apply, then = next.m_apply](CompositionModel &m) {
            if (first)
                first(m);
            if (then)
                then(m);
        };
        return op;
    }
    void ApplyTo(CompositionModel &model) const
    {
        if (m_apply)
            m_apply(model);
    }
    /** True when the operation belongs to the step before it: the photo
     *  zoomed or scrolled beneath the hair moves the hair on the photo, but
     *  is no step of its own to go back over. */
    bool AmendsStep() const { return m_kind == Kind::ViewMoved; }
    /** True when the operation changes the photo only (no hair step). */
    bool PhotoOnly() const
    {
        return m_kind == Kind::PhotoEdit || m_kind == Kind::PhotoFile || m_kind == Kind::PhotoOpened ||
               m_kind == Kind::OwnHairFound;
    }

    // ---- the hair's place
    /** The hair dragged to `placement` (photo pixels). */
    static CompositionOperation Move(const PhotoRect &placement);
    /** The hair stretched to `placement` by the resize handle or a fit. */
    static CompositionOperation Resize(const PhotoRect &placement);
    /** The photo zoomed or scrolled beneath the hair, which stays where the
     *  screen shows it: its place on the photo follows. */
    static CompositionOperation ViewMoved(const PhotoRect &placement);
    /** Placement and shape from a face fit, together. */
    static CompositionOperation Fit(const PhotoRect &placement, const HairGeometry &geometry);
    static CompositionOperation Show(bool visible);

    // ---- the hair's look
    static CompositionOperation Flip();
    /** A preset colour (1 Amarelo .. 5 Normal): `picture` is the master
     *  recoloured, unflipped. */
    static CompositionOperation Preset(int number, PicturePtr picture);
    /** The colour panel's result on the hair, unflipped, with its sliders. */
    static CompositionOperation Colour(PicturePtr picture, const ColourRecipe &recipe);
    /** The retouch editor's hair, unflipped. */
    static CompositionOperation Retouch(PicturePtr picture);
    /** The hair as its file has it again (resize tool, "Tamanho Original"). */
    static CompositionOperation HairFromFile(PicturePtr picture);
    /** Coloured from the shade chart: `coloured` is the master recoloured. */
    static CompositionOperation Shade(PicturePtr coloured, const ShadeRecipe &recipe);
    static CompositionOperation SoftEdges(bool on);
    /** The face shape the stylist chose in "Visagismo" (empty: as read). */
    static CompositionOperation FaceShape(std::string key);
    static CompositionOperation Face(int index);

    /** Her own hair hidden where it shows outside the new hair, or not. */
    static CompositionOperation HideOwnHair(bool on);
    /** Her own hair coloured from the shade chart (an inactive recipe:
     *  in her own colours). */
    static CompositionOperation OwnShade(const ShadeRecipe &recipe);

    // ---- the hair's shape
    /** Turned by `degrees` more, clockwise on the screen. */
    static CompositionOperation Turn(double degrees);
    static CompositionOperation Shape(const HairGeometry &geometry);

    // ---- another hair
    /** Another hair of the catalogue; the place is kept, colours dropped. */
    static CompositionOperation ChangeHair(HairReference reference, PicturePtr master);

    // ---- the beard beside the hair
    /** A beard laid on the look (any other taken off); an empty layer
     *  removes the beard. */
    static CompositionOperation Beard(BeardLayer beard);
    /** The beard dragged or fitted to `placement` (photo pixels). */
    static CompositionOperation BeardMove(const PhotoRect &placement);
    /** The beard coloured from the shade chart: `coloured` is its master
     *  recoloured by `recipe`. */
    static CompositionOperation BeardShade(PicturePtr coloured, const ShadeRecipe &recipe);

    // ---- the photo
    /** The client-hair layer after a stroke (or a stroke taken back). */
    static CompositionOperation ClientHair(ClientHairLayer layer);
    /** The photo's pixels after an edit; `recipe` when the colour panel
     *  made it (its target None otherwise: the recipe is kept). */
    static CompositionOperation PhotoEdit(PicturePtr edited, const ColourRecipe &recipe = {});
    /** A photo opened (or decoded at last): its file and pixels, edits
     *  dropped. */
    static CompositionOperation Photo(std::string file, PicturePtr original);
    /** Her own hair found on the photo, or the stylist's corrections of
     *  it: like the photo, no step of the hair's history. */
    static CompositionOperation OwnHair(OwnHairLook look);
    /** Her hair as the stylist corrected it with the brush: the whole list
     *  of strokes, so a step back or again gives exactly the list. */
    static CompositionOperation OwnHairCorrections(std::vector<HairCorrection> corrections);
    /** The photo stored under another file. */
    static CompositionOperation PhotoFile(std::string file);

private:
    Kind m_kind;
    Apply m_apply;
    std::uint64_t m_gesture = 0;
};
