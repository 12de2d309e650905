#pragma once

#include "Picture24.h"

#include <cstdint>
#include <string>

/**
 * Photos already decoded by this process, recognised by file (its real
 * path, size and modification time) and by the background colour laid
 * under transparent pixels. Only weak holds are kept: a photo stays findable
 * while some window still shows its pixels, and a window that changes them
 * gets rows of its own (Picture24 copies on write), so the pixels found here
 * are always the file's.
 *
 * Safe to use from several threads.
 */
class DecodedPhotoCache
{
public:
    /** What identifies a file's state; `valid` is false when it cannot be
     *  examined (then nothing is found or remembered for it). */
    struct FileStamp
    {
        bool valid = false;
        std::string realPath;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedNs = 0;

        bool operator==(const FileStamp &) const = default;
    };

    static FileStamp Stamp(const std::string &path);

    /** The pixels decoded earlier from this very file state, or a null
     *  picture. */
    static Picture24 Find(const FileStamp &stamp, std::uint32_t background);
    /** Records `picture` as the decoding of the file as it was at `stamp`.
     *  Call it with the stamp taken before the file was read; when the file
     *  has changed since, nothing is recorded. */
    static void Remember(const FileStamp &stamp, std::uint32_t background, const Picture24 &picture);

    /** Entries whose pixels are still held somewhere (for tests). */
    static int LiveEntries();
    /** Forgets everything (for tests). */
    static void Clear();
};
