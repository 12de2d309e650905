#pragma once

#include "BrushStroke.h"
#include "HairMatte.h"
#include "OwnHairSeed.h"

#include <vector>

class Picture24;

/** A stylist's correction of the hair found: a brush stroke adding hair
 *  or taking it away, in photo pixels. */
struct HairCorrection
{
    BrushStroke stroke;
    bool add = true;
    bool operator==(const HairCorrection &) const = default;
};

/**
 * The client's own hair on her photo, found from her face. The face and
 * its skin are certainly not hair; the band above the brows and the sides
 * of the head probably are; the photo's border is background. From these
 * a colour model of hair and of everything else is grown over a reduced
 * copy of the head (graph cut), and the edge it draws is then made a soft
 * matte at the photo's full size by filtering it guided by the photo
 * itself, so loose strands and the hair's rim come out partly covered, as
 * they are.
 *
 * The search says when it cannot be trusted: no face, too little hair to be
 * a head of hair (bald, or a hat), or hair no different from what lies
 * around it. Its matte is then empty, and only the stylist's strokes make
 * one: nothing is hidden on a guess.
 *
 * The stylist's corrections are kept as strokes on top of what was found,
 * applied in their order, so they can be stored, taken back and applied
 * again to a search made anew.
 */
class OwnHairMask
{
public:
    enum class Doubt {
        None,         ///< found
        NoFace,       ///< no usable face to start from
        TooLittle,    ///< hardly any hair around the face: bald, or a hat
        LikeSurround, ///< hair of the same colours as the background
    };

    /** Most pixels of the reduced copy the colours are modelled on. */
    static constexpr double kWorkPixels = 70'000;

    /** Searches her hair on `photo` from `seed`. Never throws. */
    static OwnHairMask Find(const Picture24 &photo, const OwnHairSeed &seed);

    /** An empty search, for a photo of this size: only strokes count. */
    OwnHairMask(int photoWidth = 0, int photoHeight = 0, Doubt doubt = Doubt::NoFace);
    /** A search made before and kept (read back from a file): sure when
     *  `found` holds any hair, of the size it was made for. */
    static OwnHairMask FromFound(HairMatte found);

    Doubt Unsure() const { return m_doubt; }
    bool IsSure() const { return m_doubt == Doubt::None; }
    /** The search's own matte; empty when unsure. */
    const HairMatte &Found() const { return m_found; }

    const std::vector<HairCorrection> &Corrections() const { return m_corrections; }
    /** False, nothing added, for a stroke that is not one. */
    bool AddCorrection(const HairCorrection &correction);
    bool UndoCorrection();
    void ClearCorrections() { m_corrections.clear(); }

    /** What was found with the corrections laid over it, in their order. */
    HairMatte Matte() const;

private:
    int m_width = 0;
    int m_height = 0;
    Doubt m_doubt = Doubt::NoFace;
    HairMatte m_found;
    std::vector<HairCorrection> m_corrections;
};
