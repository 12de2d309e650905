#pragma once

#include "Picture24.h"

struct CompositionParts;
class ClientHairControl;
class HairOverlayView;

/**
 * What the colour panel and the retouch editor hand back to a composition
 * window, and the photo's own undo: each becomes one operation on the
 * look's document.
 */
class PhotoEdits
{
public:
    PhotoEdits(CompositionParts &parts, HairOverlayView &view, ClientHairControl &clientHair)
        : p(parts), m_view(view), m_clientHair(clientHair)
    {
    }

    /** The colour panel drew its result on the overlay (`onHair`) or on
     *  the photo: it becomes an operation with the panel's recipe. `live`
     *  while a slider is still held: the drag is one step. */
    void TakeColourPanelResult(bool onHair, bool live);
    /** The photo's undo snapshot put back. */
    void UndoPhoto();
    /** The retouch editor's hair: shown at its natural size and kept as the
     *  hair's picture; the master stays as loaded. */
    void SetRetouchedHair(Picture24 hair);
    /** A retouched hair replaces the overlay, its see-through colour kept
     *  apart from the hair's. Takes the pixels. */
    void TakeRetouchedHair(Picture24 &picture);
    /** A retouched photo, held in the host's scratch image, is stored from
     *  there as the next temporary photo, then replaces the photo; false
     *  (user told, nothing changed) when it could not be stored. Takes the
     *  pixels when it succeeds. */
    bool TakeRetouchedPhoto(Picture24 &picture);

private:
    CompositionParts &p;
    HairOverlayView &m_view;
    ClientHairControl &m_clientHair;
};
