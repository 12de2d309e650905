#include "DecodedPhotoCache.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

struct Entry
{
    DecodedPhotoCache::FileStamp stamp;
    std::uint32_t background = 0;
    Picture24::Weak pixels;
};

// A handful of photos are open at a time; a list searched in order is
// enough, and expired entries are dropped whenever one is added.
std::mutex g_mutex;
std::vector<Entry> g_entries;

} // namespace

DecodedPhotoCache::FileStamp DecodedPhotoCache::Stamp(const std::string &path)
{
    FileStamp stamp;
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return stamp;
    stamp.realPath = real;
    std::free(real);
    struct stat st
    {
    };
    // Only regular files: anything else may give other bytes on each read.
    if (::stat(stamp.realPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::uint64_t(st.st_size);
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    stamp.valid = true;
    return stamp;
}

Picture24 DecodedPhotoCache::Find(const FileStamp &stamp, std::uint32_t background)
{
    if (!stamp.valid)
        return {};
    std::lock_guard lock(g_mutex);
    for (const Entry &e : g_entries)
        if (e.background == background && e.stamp == stamp)
            return e.pixels.lock();
    return {};
}

void DecodedPhotoCache::Remember(const FileStamp &stamp, std::uint32_t background, const Picture24 &picture)
{
    if (!stamp.valid || picture.isNull())
        return;
    // A file rewritten while it was being read may have given a mixture.
    if (!(Stamp(stamp.realPath) == stamp))
        return;
    std::lock_guard lock(g_mutex);
    std::erase_if(g_entries, [&](const Entry &e) {
        return e.pixels.expired() || (e.background == background && e.stamp.realPath == stamp.realPath);
    });
    g_entries.push_back({stamp, background, picture.weak()});
}

int DecodedPhotoCache::LiveEntries()
{
    std::lock_guard lock(g_mutex);
    return int(std::count_if(g_entries.begin(), g_entries.end(),
                             [](const Entry &e) { return !e.pixels.expired(); }));
}

void DecodedPhotoCache::Clear()
{
    std::lock_guard lock(g_mutex);
    g_entries.clear();
}
