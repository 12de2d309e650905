#pragma once

#include "BeardLayer.h"
#include "ClientHairLayer.h"
#include "HairGeometry.h"
#include "OwnHairLook.h"
#include "Picture24.h"
#include "ShadeRecipe.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/** Where the hair lies on the photo, in photo pixels (fractions kept, so
 *  no zoom the placement was made at limits the resolution). */
struct PhotoRect
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool operator==(const PhotoRect &) const = default;
};

/** The catalogue entry a hair came from. */
struct HairReference
{
    std::string collection; ///< catalogue folder, "Quenda5" or "Quenda42"
    std::string category;   ///< "0" .. "6"
    int number = 0;         ///< hair number inside its category
    std::string file;       ///< the hair file as it was read

    bool operator==(const HairReference &) const = default;
};

/** The colour panel's settings as last applied: slider positions (red,
 *  green, blue, contrast, lightness, saturation, sharpen) and what they
 *  were applied to. */
struct ColourRecipe
{
    enum class Target { None, Selection, Hair, Photograph };
    static constexpr int kSliderCount = 7;

    Target target = Target::None;
    std::array<int, kSliderCount> sliders{};

    bool operator==(const ColourRecipe &) const = default;
};

/**
 * What a composition is, free of any widget: the photo as opened and its
 * edits, the hair, where it lies on the photo, its orientation and colours.
 * Outputs are drawn from this (CompositionRenderer), at any resolution.
 *
 * Pictures are shared and never changed in place: a copy of the model (a
 * replay, an insert) costs a few pointers, and a changed picture is a new
 * one. Every change that alters the model adds one to Revision().
 *
 * The hair is kept at its own resolution. HairPicture() is what the hair
 * looks like (preset colour, colour panel, retouch applied) before flipping
 * and placing; without colour changes it is the master itself.
 */
class CompositionModel
{
public:
    using PicturePtr = std::shared_ptr<const Picture24>;

    /** Version of the text form this program writes and reads. */
    static constexpr int kFormatVersion = 1;
    /** Presets: 0 none, 1 Amarelo, 2 Marrom, 3 Vermelho, 4 Preto, 5 Normal. */
    static constexpr int kPresetCount = 5;

    static PicturePtr Share(Picture24 picture);

    // ---- photo
    const std::string &PhotoFile() const { return m_photoFile; }
    /** A newly opened photo: its file and decoded picture; edits dropped. */
    void SetPhoto(std::string file, PicturePtr original);
    /** Another file for the same pixels (the photo was stored under a
     *  temporary name). */
    void SetPhotoFile(std::string file);
    const PicturePtr &OriginalPhoto() const { return m_original; }
    /** Null while the photo is as opened. */
    const PicturePtr &EditedPhoto() const { return m_edited; }
    /** The photo as it looks now: the edits, else the original. */
    const PicturePtr &CurrentPhoto() const { return m_edited ? m_edited : m_original; }
    /** The photo after a retouch, colour-panel or lasso change (or an undo);
     *  a picture equal to the original's pixels drops the edits. */
    void SetPhotoEdits(PicturePtr edited);

    // ---- hair
    const HairReference &Hair() const { return m_hair; }
    const PicturePtr &HairMaster() const { return m_master; }
    /** A hair loaded from its file: master and picture both become `master`;
     *  preset, recipe, retouch and flip are dropped, the placement kept. */
    void SetHair(HairReference reference, PicturePtr master);
    /** The hair's colours (unflipped); the master when unchanged. */
    const PicturePtr &HairPicture() const { return m_picture ? m_picture : m_master; }
    bool HairRecoloured() const { return m_picture != nullptr; }
    /** The hair's look changed; `preset` and `recipe` record how. */
    void SetHairPicture(PicturePtr picture, int preset, const ColourRecipe &recipe);
    /** The hair back in the master's colours (no preset, recipe or retouch). */
    void ResetHairColours();
    int Preset() const { return m_preset; }
    const ColourRecipe &HairRecipe() const { return m_hairRecipe; }
    /** The colour panel's last change to the photo or a lasso area. */
    const ColourRecipe &PhotoRecipe() const { return m_photoRecipe; }
    void SetPhotoRecipe(const ColourRecipe &recipe);
    /** The retouch editor's result for the hair; it also becomes the hair's
     *  picture. Null when the hair was not retouched. */
    const PicturePtr &HairRetouch() const { return m_retouch; }
    void SetHairRetouch(PicturePtr retouched);

    const PhotoRect &Placement() const { return m_placement; }
    void SetPlacement(const PhotoRect &placement);
    bool HairVisible() const { return m_visible; }
    void SetHairVisible(bool visible);
    bool Flipped() const { return m_flipped; }
    void SetFlipped(bool flipped);
    bool SoftEdges() const { return m_softEdges; }
    void SetSoftEdges(bool on);

    /** The hair's turn and bend over its placement; identity when plain. */
    const HairGeometry &Geometry() const { return m_geometry; }
    /** Angles are folded into (-180, 180] and offsets held to the grid's
     *  limits, so a stored shape never folds over itself. */
    void SetGeometry(const HairGeometry &geometry);
    /** The colouring from the shade chart the hair's picture shows; a
     *  preset, the colour panel or a retouch drops it. SetHair drops it
     *  too: whoever steps to another hair applies it again. */
    const ShadeRecipe &Shade() const { return m_shade; }
    void SetShade(const ShadeRecipe &recipe);
    // ---- the client's own hair, brushed over and filled in
    /** Over the photo and its edits, under the hair; not in the photo as
     *  opened. Cleared by another photo, filled again after an edit. */
    const ClientHairLayer &ClientHair() const { return m_clientHair; }
    void SetClientHair(ClientHairLayer layer);

    // ---- her own hair, found on the photo
    /** What the search found on the photo and the stylist's corrections:
     *  it belongs to the photo, so another photo drops it and a step in the
     *  hair's history keeps it. */
    const OwnHairLook &OwnHair() const { return m_ownHair; }
    void SetOwnHair(OwnHairLook look);
    /** The stylist's corrections of her hair: unlike the search, each is a
     *  step of the hair's history, which the search keeps across. */
    void SetOwnHairCorrections(std::vector<HairCorrection> corrections);
    /** Her hair hidden wherever it shows outside the new hair. Off in a
     *  bare model, so a look read from a text written before it existed is
     *  drawn as it was; a window turns it on for a look it starts anew (it
     *  does nothing until her hair is found). */
    bool HideOwnHair() const { return m_hideOwnHair; }
    void SetHideOwnHair(bool on);
    /** Whether her hair is hidden as the look is drawn: asked for, found,
     *  and a new hair shown to take its place (a look of her own haircut
     *  keeps it). */
    bool HidesOwnHair() const;
    /** Her own hair's colouring from the shade chart ("Cor no Próprio
     *  Cabelo..."): part of the look, like the new hair's colours. */
    const ShadeRecipe &OwnShade() const { return m_ownShade; }
    void SetOwnShade(const ShadeRecipe &recipe);

    /** The face shape the stylist chose over the one read from the photo
     *  (a key of the salon's shape table, "redondo"…); empty while the
     *  shape read is kept. */
    const std::string &FaceShape() const { return m_faceShape; }
    void SetFaceShape(std::string key);
    /** Which face of the photo the hair is fitted to and the face is read
     *  on: 0 the largest, then smaller ones. Another photo starts again at
     *  the largest. */
    int Face() const { return m_face; }
    void SetFace(int index);

    // ---- a beard or moustache beside the hair
    /** Empty (Present() false) while the look has none. Part of the hair's
     *  history: a step back takes a beard laid or moved back too. */
    const BeardLayer &Beard() const { return m_beard; }
    /** A beard laid on the look, replacing any other; an empty layer
     *  removes it. */
    void SetBeard(BeardLayer beard);
    PhotoRect BeardPlacement() const { return {m_beard.left, m_beard.top, m_beard.width, m_beard.height}; }
    void SetBeardPlacement(const PhotoRect &placement);
    /** The beard's colours: `picture` is its master recoloured by `recipe`
     *  (null, or an inactive recipe, for its own colours). Nothing without
     *  a beard. */
    void SetBeardColours(PicturePtr picture, const ShadeRecipe &recipe);

    std::uint64_t Revision() const { return m_revision; }

    /** Everything but the photo (its file, pictures and colour recipe) taken
     *  from `other`, in one change: what a step back in the hair's history
     *  restores, whatever the hair comes to hold. Her own hair's search
     *  belongs to the photo and stays; the stylist's corrections of it are
     *  taken when they were made on the same search. */
    void TakeHairFrom(const CompositionModel &other);
    /** Equal to `other` in all TakeHairFrom takes; revisions not compared. */
    bool SameHairAs(const CompositionModel &other) const;

    /** Same state, pictures compared by their pixels. */
    bool operator==(const CompositionModel &other) const;

    /** The versioned text form (JSON), pictures included. */
    std::string ToJson() const;
    /** Reads ToJson's text. A malformed text, another format or another
     *  version gives nothing and a message in `error`. */
    static std::optional<CompositionModel> FromJson(const std::string &text, std::string &error);

    /** The pictures a model holds, for files that keep them apart from the
     *  text form. `picture` is null while the hair is in the master's
     *  colours, as in the model. */
    struct Pictures
    {
        PicturePtr original;
        PicturePtr edited;
        PicturePtr master;
        PicturePtr picture;
        PicturePtr retouch;
        PicturePtr beardMaster;  ///< null without a beard
        PicturePtr beardPicture; ///< null while the beard is in its own colours
    };
    Pictures HeldPictures() const
    {
        return {m_original, m_edited, m_master, m_picture, m_retouch, m_beard.master, m_beard.picture};
    }
    /** ToJson with every picture written as null: the text stays a few
     *  hundred bytes however large the photo. */
    std::string ToJsonWithoutPictures() const;
    /** Reads ToJsonWithoutPictures's text and puts `pictures` in; a text
     *  that carries pictures of its own is refused. */
    static std::optional<CompositionModel> FromJson(const std::string &text, const Pictures &pictures,
                                                    std::string &error);

private:
    void changed() { ++m_revision; }
    /** ToJson, the beard's pictures written as null when not asked for. */
    std::string jsonText(bool beardPictures) const;
    /** FromJson keeping a beard's fields even without its picture, for the
     *  reader that puts the pictures in after. */
    static std::optional<CompositionModel> fromJson(const std::string &text, std::string &error);

    std::string m_photoFile;
    PicturePtr m_original;
    PicturePtr m_edited;
    HairReference m_hair;
    PicturePtr m_master;
    PicturePtr m_picture;
    PicturePtr m_retouch;
    int m_preset = 0;
    ColourRecipe m_hairRecipe;
    ColourRecipe m_photoRecipe;
    PhotoRect m_placement;
    bool m_visible = false;
    bool m_flipped = false;
    bool m_softEdges = false;
    ShadeRecipe m_shade;
    ClientHairLayer m_clientHair;
    std::uint64_t m_revision = 0;
    HairGeometry m_geometry;
    std::string m_faceShape;
    int m_face = 0;
    OwnHairLook m_ownHair;
    bool m_hideOwnHair = false;
    ShadeRecipe m_ownShade;
    BeardLayer m_beard;
};
