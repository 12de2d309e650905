#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>

/**
 * The last searches of a kind over photos, by file and pixel fingerprint,
 * most recent first: a second look of the same photo costs nothing. Safe
 * from any thread; the search itself runs outside the lock.
 *
 * Up to kSize results are kept; a cache told how to weigh its results keeps
 * besides no more than `mostBytes` of them, the oldest going first (the
 * newest always stays), weighed again at every result kept, since a result
 * may hold more as it is used.
 */
template <typename Result> class PhotoResultCache
{
public:
    using Weigh = std::function<std::size_t(const Result &)>;

    PhotoResultCache() = default;
    PhotoResultCache(Weigh weigh, std::size_t mostBytes) : m_weigh(std::move(weigh)), m_mostBytes(mostBytes)
    {
    }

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
        if (!m_weigh)
            return;
        std::size_t total = 0;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            total += it->result ? m_weigh(*it->result) : 0;
            if (total > m_mostBytes && it != m_entries.begin()) {
                m_entries.erase(it, m_entries.end());
                break;
            }
        }
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries.size();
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
    Weigh m_weigh;
    std::size_t m_mostBytes = 0;
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    int m_searches = 0;
};
