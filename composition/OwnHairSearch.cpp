/*
 * Searches her own hair on a photo once and keeps the result in a cache shared by every caller,
 * keyed by the photo's file and a fingerprint of its pixels, and holding at most kMostBytes apart
 * from the newest entry. Find takes a kept look when one matches; otherwise it starts from the
 * face SeedOf picks, runs the mask search and keeps the result. Either way it makes the hiding
 * before returning. Message turns a search's doubt into the text shown to the stylist.
 */
#include "OwnHairSearch.h"

#include "FaceDetector.h"
#include "OwnHairMessages.h"
#include "PhotoResultCache.h"
#include "TiltedFaceSearch.h"

namespace {
// A search of a 24-megapixel photo, with what hides her hair on it, holds
// some tens of megabytes: a few such photos are kept, many small ones.
PhotoResultCache<OwnHairLook> g_cache([](const OwnHairLook &look) { return look.Bytes(); },
                                      OwnHairSearch::kMostBytes);
} // namespace

OwnHairSeed OwnHairSearch::SeedOf(const std::string &photoFile, const Picture24 &photo)
{
    OwnHairSeed seed;
    // Preference order: a face whose eyes were found, then a tilted face, then a face without
    // eyes. With none of these, the seed stays default-constructed.
    if (const auto face = FaceCache::Find(photoFile, photo); face && face->eyesFound)
        seed = OwnHairSeed::FromFace(*face);
    else if (const auto tilted = TiltedFaceSearch::Find(photoFile, photo))
        seed = OwnHairSeed::FromFace(tilted->face);
    else if (face)
        seed = OwnHairSeed::FromFace(*face);
    return seed;
}

OwnHairLook OwnHairSearch::Find(const std::string &photoFile, const std::shared_ptr<const Picture24> &photo)
{
    if (!photo || photo->isNull())
        return {};
    const std::uint64_t fingerprint = FaceDetector::Fingerprint(*photo);
    OwnHairLook look;
    // A hit needs both a kept entry and a non-null look inside it; otherwise a fresh search is
    // made and kept.
    if (auto kept = g_cache.Take(photoFile, fingerprint); kept && *kept) {
        look = **kept;
    } else {
        const OwnHairSeed seed = SeedOf(photoFile, *photo);
        look = OwnHairLook::FromSearch(OwnHairMask::Find(*photo, seed), seed);
        g_cache.Keep(photoFile, fingerprint, look);
    }
    // Called for what it leaves behind, not its result: copies of this look share what is derived
    // from it, so the cached look and the caller's copy find the hiding ready.
    look.Hiding(photo);
    return look;
}

std::size_t OwnHairSearch::KeptCount()
{
    return g_cache.Count();
}

int OwnHairSearch::SearchCount()
{
    return g_cache.Searches();
}

const char *OwnHairSearch::Message(OwnHairLook::Doubt doubt)
{
    switch (doubt) {
    case OwnHairLook::Doubt::NoFace:
        return OwnHairMessages::kNoFace;
    case OwnHairLook::Doubt::TooLittle:
        return OwnHairMessages::kTooLittle;
    case OwnHairLook::Doubt::LikeSurround:
        return OwnHairMessages::kLikeSurround;
    // A sure search has nothing to tell, so it falls through to the empty message.
    case OwnHairLook::Doubt::None:
        break;
    }
    return "";
}
