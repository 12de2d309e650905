#pragma once

#include "ColourRecompute.h"
#include "TRasterBMP.h"
#include "ViewLayout.h"

/**
 * The colour panel's result while a slider is dragged over a photo larger
 * than its view: only what the view shows, at its zoom, is recomputed. The
 * view-sized copy of the saved picture is made once per layout and reused
 * by every step of the drag. The per-pixel effects give exactly the pixels
 * the whole recomputation would show there; sharpening works on the view's
 * pixels at the distance scaled by the zoom, an approximation that lasts
 * until the slider is released and the whole picture is recomputed.
 */
class DragPreview
{
public:
    /** True when the view shows fewer pixels than the picture has, so a
     *  view-sized copy costs less than the whole picture. */
    static bool Worthwhile(const ViewLayout &layout);
    /** The sharpening distance on screen pixels for a distance in picture
     *  pixels: scaled by the zoom, at least 1 when not 0. */
    static int ScaledDistance(int distance, int zoom);

    /** Recomputes the part of `saved` (the picture of the layout's bitmap
     *  size) that the layout draws; `out` receives it, drawnRect()'s size,
     *  and its previous block is kept for the next step. */
    void Compute(const TRasterBMP &saved, const ViewLayout &layout, const ColourRecompute::Settings &settings,
                 Picture24 &out);
    /** Drops the view-sized copy (the saved picture changed). */
    void Forget();

private:
    TRasterBMP m_source;
    TRasterBMP m_work;
    ViewRect m_sourceRect;
    ViewRect m_drawnRect;
    bool m_valid = false;
};
