/*
 * Holds the result of a hair search (the photo size, the doubt, the seed, and the full and reduced
 * mattes) together with the stylist's corrections. From these it derives, on demand, the corrected
 * matte, a patch that hides the hair and a recoloured patch. The derived results live in a shared
 * Derived block guarded by its mutex, so copies of a look share them, and a background run can
 * fill them for the copy the window holds. forget gives a look a new block whenever its
 * corrections change. Hiding and Recoloured cache per photo and recipe, while HidingMade and
 * HidingReady only read that cache.
 */
#include "OwnHairLook.h"

#include "HairMatteScale.h"
#include "OwnHairFill.h"
#include "OwnHairRecolour.h"

#include <algorithm>
#include <mutex>

// The mutex guards every field. The photos are held weakly so the cache never keeps a photo alive,
// and a freed photo never matches again.
struct OwnHairLook::Derived
{
    std::mutex lock;
    std::shared_ptr<const HairMatte> matte;
    std::weak_ptr<const Picture24> photo;
    std::shared_ptr<const HidePatch> hiding;
    bool hidingMade = false;
    std::weak_ptr<const Picture24> recolouredPhoto;
    ShadeRecipe recipe;
    std::shared_ptr<const HidePatch> recoloured;
};

OwnHairLook OwnHairLook::FromSearch(const OwnHairMask &mask, const OwnHairSeed &seed)
{
    OwnHairLook look;
    look.m_width = mask.Found().photoWidth;
    look.m_height = mask.Found().photoHeight;
    look.m_doubt = mask.Unsure();
    look.m_seed = seed;
    // An unsure search keeps no matte, only its size, doubt, seed and corrections.
    if (mask.IsSure()) {
        look.m_found = std::make_shared<const HairMatte>(mask.Found());
        // The reduced copy is kept for saving, and the full matte for drawing in this session.
        look.m_stored =
            std::make_shared<const HairMatte>(HairMatteScale::Reduced(mask.Found(), kStoredPixels));
    }
    look.m_corrections = mask.Corrections();
    look.forget();
    return look;
}

// Negative sizes clamp to 0. Only Doubt::None keeps the stored matte. For example, an empty matte
// saved with doubt None reads back as TooLittle, with no matte.
OwnHairLook OwnHairLook::FromStored(int photoWidth, int photoHeight, Doubt doubt, HairMatte stored,
                                    OwnHairSeed seed, std::vector<HairCorrection> corrections)
{
    OwnHairLook look;
    look.m_width = std::max(0, photoWidth);
    look.m_height = std::max(0, photoHeight);
    // A sure search with nothing kept is no search to trust.
    look.m_doubt = stored.IsEmpty() && doubt == Doubt::None ? Doubt::TooLittle : doubt;
    if (look.m_doubt == Doubt::None)
        look.m_stored = std::make_shared<const HairMatte>(std::move(stored));
    look.m_seed = std::move(seed);
    look.m_corrections = std::move(corrections);
    look.forget();
    return look;
}

// Absent is answered with one static empty matte, so callers always get a reference.
const HairMatte &OwnHairLook::Stored() const
{
    static const HairMatte none;
    return m_stored ? *m_stored : none;
}

// Builds a new block rather than clearing the old one, so copies still sharing the old block keep
// their results.
void OwnHairLook::forget()
{
    m_derived = std::make_shared<Derived>();
}

bool OwnHairLook::AddCorrection(const HairCorrection &correction)
{
    // A probe mask of the photo's size, at least 1 × 1, tests the correction before it is kept. An
    // unsearched look takes none.
    OwnHairMask probe(std::max(1, m_width), std::max(1, m_height));
    if (!Searched() || !probe.AddCorrection(correction))
        return false;
    m_corrections.push_back(correction);
    forget();
    return true;
}

bool OwnHairLook::UndoCorrection()
{
    if (m_corrections.empty())
        return false;
    m_corrections.pop_back();
    forget();
    return true;
}

void OwnHairLook::SetCorrections(std::vector<HairCorrection> corrections)
{
    if (corrections == m_corrections)
        return;
    m_corrections = std::move(corrections);
    forget();
}

// An unsure search counts as having hair only when some correction adds hair.
bool OwnHairLook::HasHair() const
{
    if (IsSure())
        return true;
    for (const HairCorrection &c : m_corrections)
        if (c.add)
            return Searched();
    return false;
}

// Built once per Derived block. It starts from the found matte, or else the stored matte enlarged
// to the photo's size, or else an empty mask. Then every correction is replayed in order.
std::shared_ptr<const HairMatte> OwnHairLook::Matte() const
{
    if (!Searched() || !m_derived)
        return nullptr;
    std::lock_guard<std::mutex> hold(m_derived->lock);
    if (!m_derived->matte) {
        OwnHairMask mask(m_width, m_height, m_doubt);
        if (m_found)
            mask = OwnHairMask::FromFound(*m_found);
        else if (m_stored)
            mask = OwnHairMask::FromFound(HairMatteScale::Enlarged(*m_stored, m_width, m_height));
        for (const HairCorrection &c : m_corrections)
            mask.AddCorrection(c);
        m_derived->matte = std::make_shared<const HairMatte>(mask.Matte());
    }
    return m_derived->matte;
}

std::shared_ptr<const HidePatch> OwnHairLook::Hiding(const std::shared_ptr<const Picture24> &photo) const
{
    if (!photo || photo->width() != m_width || photo->height() != m_height || !HasHair())
        return nullptr;
    // Called before taking the lock, because Matte takes the same non-recursive mutex itself.
    const std::shared_ptr<const HairMatte> matte = Matte();
    if (!matte || matte->IsEmpty())
        return nullptr;
    std::lock_guard<std::mutex> hold(m_derived->lock);
    // The cache hits only for the very same photo object, not for an equal one.
    if (m_derived->hidingMade && m_derived->photo.lock() == photo)
        return m_derived->hiding;
    HidePatch patch = OwnHairFill::Hiding(*photo, *matte, HairMatte{}, m_seed.IsUsable() ? &m_seed : nullptr);
    m_derived->photo = photo;
    m_derived->hidingMade = true;
    // An empty result is cached as null with hidingMade set, so it is not made again for this
    // photo.
    m_derived->hiding = patch.IsEmpty() ? nullptr : std::make_shared<const HidePatch>(std::move(patch));
    return m_derived->hiding;
}

std::shared_ptr<const HidePatch> OwnHairLook::Recoloured(const std::shared_ptr<const Picture24> &photo,
                                                         const ShadeRecipe &recipe) const
{
    if (!photo || photo->width() != m_width || photo->height() != m_height || !HasHair() ||
        !recipe.IsActive())
        return nullptr;
    const std::shared_ptr<const HairMatte> matte = Matte();
    if (!matte || matte->IsEmpty())
        return nullptr;
    std::lock_guard<std::mutex> hold(m_derived->lock);
    // Keyed on the recipe and the photo, so each new step of a shade renders again.
    if (m_derived->recoloured && m_derived->recipe == recipe && m_derived->recolouredPhoto.lock() == photo)
        return m_derived->recoloured;
    // The recolour reads the whole of her hair (the ombré runs down it,
    // the highlights along it), so it is made over the matte's box.
    const PixelRect &box = matte->box;
    const Picture24 coloured = OwnHairRecolour::Apply(*photo, *matte, recipe);
    auto patch = std::make_shared<HidePatch>();
    patch->box = box;
    patch->pixels = Picture24(box.width, box.height);
    patch->weight = matte->alpha;
    // Copies the box's rows, three bytes per pixel, out of the whole recoloured photo.
    for (int y = 0; y < box.height; ++y)
        std::copy_n(coloured.scanLine(box.top + y) + 3 * box.left, 3 * box.width, patch->pixels.scanLine(y));
    m_derived->recolouredPhoto = photo;
    m_derived->recipe = recipe;
    m_derived->recoloured = std::move(patch);
    return m_derived->recoloured;
}

// Never builds anything, so a caller can ask without starting the work.
bool OwnHairLook::HidingMade(const std::shared_ptr<const Picture24> &photo) const
{
    if (!m_derived || !photo)
        return false;
    std::lock_guard<std::mutex> hold(m_derived->lock);
    return m_derived->hidingMade && m_derived->photo.lock() == photo;
}

std::shared_ptr<const HidePatch> OwnHairLook::HidingReady(const std::shared_ptr<const Picture24> &photo) const
{
    if (!m_derived || !photo)
        return nullptr;
    std::lock_guard<std::mutex> hold(m_derived->lock);
    return m_derived->hidingMade && m_derived->photo.lock() == photo ? m_derived->hiding : nullptr;
}

// Counts a matte at one byte per pixel and a patch at four: one weight byte plus three colour
// bytes.
std::size_t OwnHairLook::Bytes() const
{
    const auto patch = [](const std::shared_ptr<const HidePatch> &p) {
        return p ? p->weight.size() * 4 : std::size_t(0);
    };
    std::size_t bytes = (m_found ? m_found->alpha.size() : 0) + (m_stored ? m_stored->alpha.size() : 0);
    if (m_derived) {
        std::lock_guard<std::mutex> hold(m_derived->lock);
        bytes += (m_derived->matte ? m_derived->matte->alpha.size() : 0) + patch(m_derived->hiding) +
                 patch(m_derived->recoloured);
    }
    return bytes;
}

// Keeps the same search and corrections, but with none of the derived results.
OwnHairLook OwnHairLook::Bare() const
{
    OwnHairLook look = *this;
    look.forget();
    return look;
}

bool OwnHairLook::SameSearchAs(const OwnHairLook &o) const
{
    // The stored mattes match when they are one object, equal in contents, or both empty or
    // absent. The full found matte and the corrections are not compared.
    const bool sameStored = m_stored == o.m_stored || (m_stored && o.m_stored && *m_stored == *o.m_stored) ||
                            (Stored().IsEmpty() && o.Stored().IsEmpty());
    return m_width == o.m_width && m_height == o.m_height && m_doubt == o.m_doubt && sameStored &&
           m_seed == o.m_seed;
}

bool OwnHairLook::operator==(const OwnHairLook &o) const
{
    return SameSearchAs(o) && m_corrections == o.m_corrections;
}
