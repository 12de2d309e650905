#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>

/**
 * The last searches of a kind over photos, by file and pixel fingerprint,
 * most recent first: a second look of the same photo costs nothing. Safe
 * from any thread; the search itself runs outside the lock.
 */
template <typename Result> class PhotoResultCache
{
public:
    /** The kept result of that photo (itself possibly "nothing found"). */
    std::optional<std::optional<Result>> Take(const std::string &file, std::uint64_t fingerprint)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->fingerprint == fingerprint && it->file == file) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().result;
            }
        return std::nullopt;
    }
    /** Keeps a search's result, counting the search. */
    void Keep(const std::string &file, std::uint64_t fingerprint, const std::optional<Result> &result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_searches;
        m_entries.push_front({file, fingerprint, result});
        if (m_entries.size() > kSize)
            m_entries.pop_back();
    }
    int Searches()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_searches;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    struct Entry
    {
        std::string file;
        std::uint64_t fingerprint = 0;
        std::optional<Result> result;
    };
    static constexpr std::size_t kSize = 16;
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    int m_searches = 0;
};
