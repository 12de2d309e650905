#pragma once

#include "CompositionModel.h"
#include "Picture24.h"

/** A rectangle of the photo drawn at some scale: target pixel (i, j) shows
 *  the photo around (left + (i + 0.5) / scale, top + (j + 0.5) / scale). */
struct RenderView
{
    double left = 0;
    double top = 0;
    double scale = 1; ///< target pixels per photo pixel
    int width = 0;
    int height = 0;
    /** Hair sampled at the nearest pixel, as the overlay is drawn on the
     *  screen (without soft edges); else resampled smoothly. */
    bool nearest = false;

    bool operator==(const RenderView &) const = default;
};

/** How a hair is laid: mirrored or not, its outline feathered or hard, its
 *  pixels sampled at the nearest one or resampled smoothly. */
struct HairLook
{
    bool flipped = false;
    bool softEdges = false;
    bool nearest = false;
};

/** A rectangle in whole target pixels. */
struct TargetRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const TargetRect &) const = default;
};

/**
 * Draws a composition from its model: the photo, and the hair resampled
 * once from its own resolution straight into the target, through the
 * model's placement, flip, colours and edge. The same drawing serves the
 * screen's zoom, the whole photo at its own size and a print cell.
 *
 * The hair's key colour (its bottom-left pixel) is left out. Colours are
 * resampled smoothly (a tent as wide as the scale: bilinear when
 * enlarging, an area mean when reducing), weighted by the hair's mask so
 * the key never bleeds in. With soft edges the outline is the feathered
 * mask's blend; without, it is hard: a pixel is hair when the hair covers
 * at least half of it. A view that asks for the screen's drawing (nearest)
 * samples the nearest pixel with a hard outline, as the overlay is drawn.
 *
 * Rows are drawn on two threads into the target itself; nothing as large
 * as the photo is allocated besides the target.
 */
class CompositionRenderer
{
public:
    /** The whole current photo at its own size. */
    static RenderView WholePhoto(const CompositionModel &model);
    /** The whole photo reduced (or enlarged) evenly to fit within
     *  maxWidth x maxHeight. */
    static RenderView Fitted(const CompositionModel &model, int maxWidth, int maxHeight);
    /** Where the hair lands in the target, in whole pixels. */
    static TargetRect HairRect(const PhotoRect &placement, const RenderView &view);

    /** The composition as it looks now. */
    static Picture24 Render(const CompositionModel &model, const RenderView &view);
    /** The same into `out`, reusing its memory when it has the view's size. */
    static void Render(const CompositionModel &model, const RenderView &view, Picture24 &out);
    /** The photo as opened, without its edits and without the hair. */
    static Picture24 RenderOriginal(const CompositionModel &model, const RenderView &view);

    /** Nearest-pixel column or row of a `source`-long side shown `target`
     *  long: the source pixel under the target pixel's centre. */
    static int NearestIndex(int index, int source, int target);

    /** Lays `hair` (key colour: its bottom-left pixel) over `target`
     *  resampled to `rect`; what falls outside the target is left out. */
    static void DrawHair(Picture24 &target, const Picture24 &hair, const TargetRect &rect,
                         const HairLook &look);
    /** The same, drawing only inside `clip` (target pixels). */
    static void DrawHair(Picture24 &target, const Picture24 &hair, const TargetRect &rect,
                         const HairLook &look, const TargetRect &clip);
    /** Draws `photo` into `target` through `view`; pixels beyond the photo
     *  become white. */
    static void DrawPhoto(Picture24 &target, const Picture24 &photo, const RenderView &view);
};
