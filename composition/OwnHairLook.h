#pragma once

#include "HidePatch.h"
#include "OwnHairMask.h"
#include "OwnHairSeed.h"
#include "Picture24.h"
#include "ShadeRecipe.h"

#include <memory>
#include <vector>

/**
 * Her own hair as a look keeps it: what the search found on her photo,
 * kept reduced (a file stays small whatever the photo), the stylist's
 * corrections as strokes over it, and the face it was found from, which
 * places her skull when her hair is hidden.
 *
 * It belongs to the photo, not to the hair a look shows: every look of the
 * photo may share it. What follows from it (the matte at the photo's size,
 * what hides her hair on a given picture) is made once and shared by the
 * copies, so the look is copied for a few pointers.
 */
class OwnHairLook
{
public:
    using Doubt = OwnHairMask::Doubt;
    /** Most photo pixels the kept matte is reduced to. */
    static constexpr double kStoredPixels = 160'000;

    /** No search made yet. */
    OwnHairLook() = default;
    /** A search's result: its matte is used as found while the program
     *  runs, and kept reduced. */
    static OwnHairLook FromSearch(const OwnHairMask &mask, const OwnHairSeed &seed);
    /** As a file keeps it: `stored` is the reduced matte (empty when the
     *  search was unsure) of a `photoWidth` x `photoHeight` photo. */
    static OwnHairLook FromStored(int photoWidth, int photoHeight, Doubt doubt, HairMatte stored,
                                  OwnHairSeed seed, std::vector<HairCorrection> corrections);

    bool Searched() const { return m_width > 0 && m_height > 0; }
    Doubt Unsure() const { return m_doubt; }
    bool IsSure() const { return Searched() && m_doubt == Doubt::None; }
    int PhotoWidth() const { return m_width; }
    int PhotoHeight() const { return m_height; }
    const HairMatte &Stored() const;
    const OwnHairSeed &Seed() const { return m_seed; }

    const std::vector<HairCorrection> &Corrections() const { return m_corrections; }
    /** False, nothing added, for a stroke that is not one. */
    bool AddCorrection(const HairCorrection &correction);
    bool UndoCorrection();
    /** The corrections as `corrections` has them (a step of the hair's
     *  history taken back or again); what follows from them is made anew
     *  only when they differ. */
    void SetCorrections(std::vector<HairCorrection> corrections);

    /** Whether there is any hair to hide: the search was sure, or the
     *  stylist marked some. */
    bool HasHair() const;
    /** Her hair at the photo's size, the corrections laid over it; null
     *  without a search. */
    std::shared_ptr<const HairMatte> Matte() const;
    /** What hides her hair on `photo` (the photo she was found on, or an
     *  edit of it): made once per picture. Null when there is nothing to
     *  hide or the picture is not of the photo's size. */
    std::shared_ptr<const HidePatch> Hiding(const std::shared_ptr<const Picture24> &photo) const;
    /** Whether Hiding has been made for `photo` already (it may be null:
     *  nothing to hide); never makes it. */
    bool HidingMade(const std::shared_ptr<const Picture24> &photo) const;
    /** Her hair on `photo` in the colours of `recipe`, as a patch laid
     *  over it by her matte; made once per picture and recipe. Null when
     *  there is no hair or the recipe does nothing. */
    std::shared_ptr<const HidePatch> Recoloured(const std::shared_ptr<const Picture24> &photo,
                                                const ShadeRecipe &recipe) const;
    /** Hiding as made already, or null; never makes it. */
    std::shared_ptr<const HidePatch> HidingReady(const std::shared_ptr<const Picture24> &photo) const;

    /** Bytes it holds: the mattes and what was made from them. */
    std::size_t Bytes() const;
    /** A copy that shares nothing made from it (the matte at the photo's
     *  size, what hides her hair): what a step of history keeps. */
    OwnHairLook Bare() const;
    /** Made from the same search (or both made from none), corrections
     *  aside. */
    bool SameSearchAs(const OwnHairLook &other) const;
    /** Same search, seed and corrections; what follows from them is not
     *  compared. */
    bool operator==(const OwnHairLook &other) const;

private:
    struct Derived;
    void forget();

    int m_width = 0;
    int m_height = 0;
    Doubt m_doubt = Doubt::NoFace;
    std::shared_ptr<const HairMatte> m_stored;
    /** The search's own matte, at the photo's size; null when only the
     *  reduced one is known (read from a file). */
    std::shared_ptr<const HairMatte> m_found;
    OwnHairSeed m_seed;
    std::vector<HairCorrection> m_corrections;
    std::shared_ptr<Derived> m_derived;
};
