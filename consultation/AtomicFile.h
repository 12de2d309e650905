#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/**
 * Replacing a file so that whoever reads it, even after a power cut or a
 * kill at any instant, finds either the earlier contents or the new ones,
 * whole: the bytes go to a new file beside the target, are forced to the
 * disk, and the new file is then renamed over the target in one step. Two
 * writers at once each use a file of their own, so the last rename wins
 * and nothing is mixed.
 */
class AtomicFile
{
public:
    enum class Failure { None, DiskFull, Other };

    struct Result
    {
        Failure failure = Failure::None;
        /** What the system said, for the message (strerror text). */
        std::string detail;
        explicit operator bool() const { return failure == Failure::None; }
    };

    /** Writes `size` bytes over `path`. On failure the earlier file, if
     *  any, is untouched and no temporary file is left behind. */
    static Result Write(const std::string &path, const std::uint8_t *data, std::size_t size);
};
