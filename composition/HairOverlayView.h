#pragma once

#include "CompositionOperation.h"
#include "CompositionRenderer.h"
#include "Picture24.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

struct CompositionParts;

/**
 * The hair overlay of a composition window as a view of the look: draws
 * the overlay (its picture, place and visibility) and the hidden labels
 * from the model, and turns what the overlay shows after a drag or a frame
 * into operations on the look's document. It remembers where the overlay
 * stood, and the view beneath, when the model last placed it, so a change
 * of either is known as a change of place.
 */
class HairOverlayView
{
public:
    /** Largest side of an overlay stretched to its place; a hair placed
     *  larger is shown at its own size there (the model keeps the place). */
    static constexpr int kMaxOverlaySide = 16384;
    /** Largest area of an overlay stretched to its place: a file's zoom and
     *  placement must not build a picture of hundreds of megabytes out of a
     *  small hair. A hair placed larger is shown at its own size there (the
     *  model keeps the place). */
    static constexpr std::int64_t kMaxOverlayPixels = 50'000'000;

    explicit HairOverlayView(CompositionParts &parts) : p(parts) {}

    /** The look, with a photo still decoded in the background joined to it
     *  when it is first asked for. */
    const CompositionModel &Model() const;
    /** Applies `op` to the document; the window already shows it. */
    bool Apply(const CompositionOperation &op);
    /** `op` with the place and visibility the overlay shows: for changes
     *  made on the overlay itself (a drag, a preset at natural size). */
    bool ApplyAsShown(const CompositionOperation &op);
    /** The overlay's place as an operation of `kind`'s name; nothing when
     *  the overlay is where the model already puts it. */
    CompositionOperation PlaceOfOverlay(CompositionOperation::Kind kind) const;
    /** Where an overlay at `overlay` (client pixels) puts the hair on the
     *  photo, at the view as it is. */
    PhotoRect PlacementAt(const QRect &overlay) const { return placementOf(overlay); }
    /** A hair of `size` pixels at its own size, its top left where the
     *  overlay stands. */
    PhotoRect PlacementAtOwnSize(const QSize &size) const;
    /** Where the overlay as it stands puts the hair on the photo: ahead of
     *  the model while it is dragged or framed. */
    PhotoRect PlacementAsShown() const;
    /** The photo's rectangle the view shows, at the view's zoom and the
     *  client area's size. */
    RenderView ViewOfPhoto() const;
    /** The photo zoomed, scrolled or laid out again under the hair. */
    void ViewMoved();

    /** Draws the overlay from the model: its picture, place and visibility,
     *  the hidden labels and the caption. */
    void Draw();
    /** The part of Draw() that leaves the overlay's pixels and place alone:
     *  the hidden labels, the master, soft edges and visibility. */
    void DrawState();
    /** Renews the caption: "7 - Médios e Claros". */
    void DrawCaption();
    /** "Desfazer/Refazer no Cabelo" and a saved hair put back: the document
     *  changed, the overlay drawn again, the resize frame kept. */
    bool UndoHair();
    bool RedoHair();
    void RestoreHair(const CompositionModel &state);

    /** The overlay's place becomes the look's, and `L` and `T` take it. */
    void RememberHairPlace();
    /** New pixels for the overlay, its place and size kept. */
    void SetOverlayPixelsKeepingGeometry(Picture24 picture);
    /** Fixes a resized overlay at its new size (when the handle is attached). */
    void BakeHairSize();
    /** Stretches the overlay to `bounds` (client pixels) the way a resize is
     *  fixed, and remembers its new place in L and T. */
    void SetHairBounds(const QRect &bounds);
    /** The overlay's pixels, the right way round, as the model keeps them. */
    CompositionModel::PicturePtr HairOfOverlay() const;
    /** The client area as shown, the hair drawn from the model over it. */
    Picture24 ViewSnapshot() const;

private:
    struct ViewState
    {
        int zoom = 0;
        int originX = 0;
        int originY = 0;
        bool operator==(const ViewState &) const = default;
    };
    ViewState viewState() const;
    PhotoRect placementOf(const QRect &overlay) const;
    Picture24 stretchedHair(const Picture24 &source, const QSize &size) const;
    /** The hair's picture as the overlay shows it: right way round. */
    Picture24 overlayPictureOfModel() const;
    /** Runs `change` with the resize frame taken off the overlay and put
     *  back after. */
    template <typename Change> void keepingFrame(Change change);

    CompositionParts &p;
    // Where the overlay stood, and the view, when the model's placement
    // was last matched to it: a change of either is a change of place.
    QRect m_placedGeometry;
    ViewState m_viewSeen;
    // The hair the caption was last written for: another one (a hair
    // change, or one taken back) puts the bare number there again.
    std::weak_ptr<const Picture24> m_captionHair;
    // What the overlay's pixels were last drawn from, and the overlay's
    // revision then.
    struct DrawnPicture
    {
        CompositionModel::PicturePtr picture;
        bool flipped = false;
        bool softEdges = false;
        QSize size;
        bool operator==(const DrawnPicture &) const = default;
    };
    DrawnPicture m_drawn;
    std::uint64_t m_drawnRevision = 0;
    bool m_captionWritten = false;
};
