#pragma once

#include "ConsultationDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/**
 * The consultation file (.quenda): a ZIP archive, so any archive tool can
 * list and extract it and a damaged one is recognisable as such. A ZIP
 * rather than an SQLite database because most of a consultation is a few
 * large pictures written once: stored as entries they go to the disk in
 * one pass, the photo's own file bytes unchanged, and the whole archive can
 * be built and read in memory, which the atomic replace and the fuzzing of
 * the reader both want.
 *
 * Inside:
 *  - "mimetype", stored first: application/x-quenda-consulta;
 *  - "consulta.json": format and program version, the compositions in
 *    order with their windows, which one is active, and where each
 *    picture is kept;
 *  - "composicoes/N.json": each composition's model in its text form,
 *    pictures left out;
 *  - "fotos/N.<ext>": each distinct photo's file bytes as opened, stored
 *    uncompressed (one entry however many compositions share it); a photo
 *    whose file is gone or changed is kept as pixels instead;
 *  - "imagens/N.bgr": other pictures (edited photo, hair master, hair
 *    colours, retouch), the model's raw rows (bottom-up, BGR, rows padded
 *    to 4 bytes), deflated at the fastest level;
 *  - "miniatura.png": the thumbnail, when there is one.
 *
 * Reading trusts no number in the file: every size is checked against
 * limits and against the bytes really there before anything is allocated,
 * and a file that fails anywhere gives no document at all.
 */
class ConsultationFile
{
public:
    /** The file name's extension, dot included. */
    static constexpr const char *kExtension = ".quenda";
    /** Largest consultation file opened. */
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(2) << 30;
    /** Largest side and area of any picture read back. */
    static constexpr int kMaxSide = 30000;
    static constexpr std::int64_t kMaxPixels = 200'000'000;
    /** Most compositions one file may hold. */
    static constexpr int kMaxCompositions = 500;

    struct Result
    {
        /** Portuguese, for the message box; empty on success. */
        std::string error;
        /** The disk (or the user's file size limit) was full. */
        bool diskFull = false;
        explicit operator bool() const { return error.empty(); }
    };

    /** Writes `document` to `path` atomically: on failure the earlier file
     *  is left exactly as it was. */
    static Result Write(const ConsultationDocument &document, const std::string &path);
    /** The file's bytes, in memory. */
    static Result Encode(const ConsultationDocument &document, std::vector<std::uint8_t> &out);

    /** Reads a whole consultation; nothing and a Portuguese message in
     *  `error` when the file is unreadable, damaged, or of a later version. */
    static std::optional<ConsultationDocument> Read(const std::string &path, std::string &error);
    static std::optional<ConsultationDocument> Decode(const std::uint8_t *data, std::size_t size,
                                                      std::string &error);
};
