#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/**
 * Reading the entries of a ZIP archive held in memory, taking nothing the
 * archive claims on trust: an entry is read only when its claimed size is
 * within the caller's limit and could come from the bytes the archive
 * really has, and only stored or deflated entries are read. Reading checks
 * that the entry gives exactly its claimed size and its checksum.
 */
class ZipReader
{
public:
    /** The most deflate can expand data: about 1032 to 1. */
    static constexpr std::uint64_t kMaxExpansion = 1040;

    /** The archive's bytes stay the caller's and must outlive the reader. */
    ZipReader(const std::uint8_t *data, std::size_t size);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool IsOpen() const;
    /** The entries' names, in the archive's order. */
    std::vector<std::string> Names() const;
    bool Has(const std::string &name) const;
    /** The entry's claimed size, or -1 when it is missing. */
    std::int64_t SizeOf(const std::string &name) const;
    /** Reads a whole entry of at most `maxSize` bytes. */
    bool Read(const std::string &name, std::uint64_t maxSize, std::vector<std::uint8_t> &out);
    /** True when the entry claims exactly `size` bytes and its stored data
     *  could give them: asked before a buffer for them is allocated. */
    bool CanGive(const std::string &name, std::uint64_t size);
    /** Reads an entry that must be exactly `size` bytes into `out`. */
    bool ReadExactly(const std::string &name, std::uint8_t *out, std::uint64_t size);
    /** Why the last step failed (English, from the library or ours). */
    const std::string &Error() const { return m_error; }

private:
    bool locate(const std::string &name, std::uint64_t maxSize, std::uint64_t &index, std::uint64_t &size);
    bool readInto(std::uint64_t index, std::uint8_t *out, std::uint64_t size);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::size_t m_archiveSize = 0;
    std::string m_error;
};
