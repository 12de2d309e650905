#pragma once

#include "BrushStroke.h"
#include "PhotoInpaint.h"
#include "Picture24.h"

#include <cstdint>
#include <memory>
#include <vector>

/** Which photo pixels of `box` a hair covers, row by row from the top
 *  (1 = covered); empty, it covers none. */
struct HairCover
{
    PixelRect box;
    std::vector<std::uint8_t> covered;

    bool Covers(int x, int y) const
    {
        return x >= box.left && y >= box.top && x < box.left + box.width && y < box.top + box.height &&
               covered[std::size_t(y - box.top) * std::size_t(box.width) + std::size_t(x - box.left)] != 0;
    }
};

/**
 * The client's own hair hidden by brushing over it: the strokes, in the
 * order they were made, and for each the photo pixels it filled in from
 * their surroundings. The layer lies over the photo and its edits and
 * under the new hair; the photo itself is never changed.
 *
 * The strokes are what the layer is; the fills follow from them and the
 * photo, each made from the photo as the strokes before it left it, and
 * are made again (Replay) when the photo beneath changes. Fills are shared
 * and never changed, so a copy of the layer costs a few pointers.
 */
class ClientHairLayer
{
public:
    using PatchPtr = std::shared_ptr<const InpaintPatch>;

    bool IsEmpty() const { return m_strokes.empty(); }
    const std::vector<BrushStroke> &Strokes() const { return m_strokes; }
    /** One per stroke; null for a stroke that filled nothing (it missed
     *  the photo, or covered all it looked at). */
    const std::vector<PatchPtr> &Patches() const { return m_patches; }

    /** Adds a stroke over `photo` (the photo beneath the layer) and fills
     *  it. False, nothing added, when it is not a usable stroke. */
    bool AddStroke(const Picture24 &photo, BrushStroke stroke,
                   PhotoInpaint::Method method = PhotoInpaint::kDefaultMethod);
    /** A stroke without its fill, as read back from a text: Replay fills
     *  it. */
    void AddStrokeUnfilled(BrushStroke stroke);
    /** Takes the last stroke back; false when there is none. */
    bool UndoStroke();
    void Clear();
    /** Fills every stroke again over another photo beneath. */
    void Replay(const Picture24 &photo);
    /** Every stroke becomes one that shows only under the hair (see
     *  BrushStroke::underHairOnly): the layer carried onto a new hair. */
    void KeepUnderHair();
    /** True when some stroke shows only under the hair. */
    bool HasUnderHair() const;

    /** The pixels of `box` of `photo` as the layer shows them; the strokes
     *  that show only under the hair show where `hair` covers them. */
    Picture24 Region(const Picture24 &photo, const PixelRect &box, const HairCover &hair = {}) const;
    /** Lays every fill over `photo`, a copy of the photo beneath (those
     *  shown only under the hair left out). */
    void ApplyTo(Picture24 &photo) const;
    /** The union of what the fills cover, in photo pixels; empty if none.
     *  `underHairOnly`: of the strokes shown only under the hair alone. */
    PixelRect Bounds(bool underHairOnly = false) const;

    /** Same strokes; the fills follow from them. */
    bool operator==(const ClientHairLayer &other) const { return m_strokes == other.m_strokes; }

private:
    PatchPtr fill(const Picture24 &photo, const BrushStroke &stroke, PhotoInpaint::Method method) const;

    std::vector<BrushStroke> m_strokes;
    std::vector<PatchPtr> m_patches;
};
