#pragma once

#include "FaceDetector.h"

#include <cstdint>
#include <optional>
#include <string>

/**
 * The face file of a category folder on disk (see FacePlaces for its text).
 * It is read like a photo: only a regular file of modest size, never a FIFO,
 * a device or a kernel pseudo file, so a strange file in its place can
 * neither hold the program nor fill its memory. It is written whole under a
 * temporary name and renamed over the old one, so an interrupted write
 * leaves the old file, and the old name is never opened for writing.
 */
class FaceFile
{
public:
    /** A face file is a few kilobytes; anything larger is not one. */
    static constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 20;

    /** The file's bytes; a missing or empty file gives empty text. False
     *  for anything that may not be read (`text` then empty). */
    static bool Read(const std::string &path, std::string &text);

    /** Hair `number`'s entry in the file at `path`, when there is a usable
     *  one. */
    static std::optional<FaceRect> Find(const std::string &path, int number);

    /** Sets hair `number`'s entry, keeping every other section and line (a
     *  new file when there is none). False, the file as it was, when the old
     *  file may not be read or the new one cannot be written. */
    static bool Record(const std::string &path, int number, const FaceRect &place);
};
