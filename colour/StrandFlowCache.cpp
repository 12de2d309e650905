#include "StrandFlowCache.h"

#include <array>
#include <mutex>

namespace {

struct Entry
{
    Picture24 picture;
    std::shared_ptr<const StrandFlow> flow;
    std::uint64_t used = 0;
};

struct Store
{
    std::mutex mutex;
    std::array<Entry, StrandFlowCache::kEntries> entries;
    std::uint64_t clock = 0;
};

Store &store()
{
    static Store s;
    return s;
}

} // namespace

std::shared_ptr<const StrandFlow> StrandFlowCache::For(const Picture24 &master,
                                                       const std::function<StrandFlow()> &make)
{
    Store &s = store();
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        for (Entry &e : s.entries)
            if (e.flow && e.picture.sharesPixelsWith(master) && e.picture.width() == master.width() &&
                e.picture.height() == master.height()) {
                e.used = ++s.clock;
                return e.flow;
            }
    }
    // Made outside the lock: it takes a while, and two pictures' flows may
    // be made at once.
    auto flow = std::make_shared<const StrandFlow>(make());
    Picture24 held = master;
    const std::lock_guard<std::mutex> lock(s.mutex);
    Entry *oldest = &s.entries[0];
    for (Entry &e : s.entries)
        if (e.used < oldest->used)
            oldest = &e;
    // The previous picture is released with the lock held; it only drops a
    // reference to its pixels.
    *oldest = {std::move(held), flow, ++s.clock};
    return flow;
}

void StrandFlowCache::Clear()
{
    Store &s = store();
    const std::lock_guard<std::mutex> lock(s.mutex);
    for (Entry &e : s.entries)
        e = {};
}
