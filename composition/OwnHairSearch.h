#pragma once

#include "OwnHairLook.h"
#include "Picture24.h"

#include <cstddef>
#include <memory>
#include <string>

/**
 * Her own hair searched on a photo from the face found on it, once per
 * photo: a second look of the same photo (by file and pixels) takes the
 * first one's search, and what hides her hair on it with it. Slow (a
 * second or so on a large photo): run it off the user interface's thread.
 * Safe from any thread.
 */
class OwnHairSearch
{
public:
    /** The search for this photo, made now or taken from an earlier one.
     *  Never throws; an unsure search says why (OwnHairLook::Unsure). The
     *  hiding of her hair on `photo` is made as well, so a look drawn next
     *  finds it ready. */
    static OwnHairLook Find(const std::string &photoFile, const std::shared_ptr<const Picture24> &photo);
    /** The face to start from, as the face searches find it. */
    static OwnHairSeed SeedOf(const std::string &photoFile, const Picture24 &photo);
    /** Real searches made so far (the cache is tested with it). */
    static int SearchCount();
    /** Searches kept for later looks; they hold no more than kMostBytes
     *  together, the newest aside. */
    static std::size_t KeptCount();
    static constexpr std::size_t kMostBytes = std::size_t(192) << 20;

    /** What the stylist is told when a look cannot hide her hair. */
    static const char *Message(OwnHairLook::Doubt doubt);
};
