#pragma once

#include "ConsultationDocument.h"
#include "ViewLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** What reading and writing a consultation tells the user; the program
 *  translates them like any other message. */
namespace ConsultationMessages {
inline constexpr const char *kEmpty = "O arquivo da consulta está vazio.";
inline constexpr const char *kForeign = "O arquivo não é uma consulta do Quenda.";
inline constexpr const char *kDamaged = "A consulta está danificada e não pode ser aberta.";
inline constexpr const char *kLaterVersion =
    "Esta consulta foi gravada por uma versão mais nova do Quenda e não pode ser aberta por esta versão.";
inline constexpr const char *kTooManyPictures =
    "A consulta tem imagens demais para abrir de uma vez (juntas passam de 400 megapixels).";
inline constexpr const char *kNoMemoryToOpen = "Não há memória suficiente para abrir a consulta.";
inline constexpr const char *kNoMemoryToSave = "Não há memória suficiente para gravar a consulta.";
inline constexpr const char *kCannotBuild = "Não foi possível montar o arquivo da consulta.";
inline constexpr const char *kDiskFull =
    "Não há espaço em disco para gravar a consulta. O arquivo anterior, se havia um, continua como estava.";
inline constexpr const char *kCannotWrite =
    "Não foi possível gravar a consulta. O arquivo anterior, se havia um, continua como estava.";
} // namespace ConsultationMessages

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
    /** Most pixels of all pictures of one file together (a picture shared
     *  by several compositions counts once): what the open document may
     *  cost in memory, about 1.2 GB. Many looks of one photo share it; a
     *  file of many large distinct pictures is refused instead of ending
     *  the program for want of memory. */
    static constexpr std::int64_t kMaxTotalPixels = 400'000'000;
    /** Largest zoom of a window's photo view read back (percent): what
     *  the view can set. */
    static constexpr int kMaxZoom = ViewLayout::kMaxZoom;
    /** The largest zoom a file may hold: the limit of every file written so far. */
    static constexpr int kMaxStoredZoom = 100000;
    /** Largest index ("consulta.json") read: a few hundred bytes a
     *  composition, so the most compositions fit many times over. */
    static constexpr std::uint64_t kMaxManifestBytes = 1u << 20;
    /** Most JSON values the index may hold (about fifty a composition). */
    static constexpr std::size_t kMaxManifestValues = 200'000;
    /** Most compositions one file may hold. */
    static constexpr int kMaxCompositions = 500;

    /** The messages are a few fixed Portuguese texts, so the language
     *  file can translate them; what exactly failed is in the detail. */
    struct Result
    {
        /** Portuguese, for the message box; empty on success. */
        std::string error;
        /** What failed, for logs and tests (the system's words). */
        std::string detail;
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
     *  `error` when the file is unreadable, damaged, or of a later version.
     *  `detail`, when given, receives what and where the damage is. */
    static std::optional<ConsultationDocument> Read(const std::string &path, std::string &error,
                                                    std::string *detail = nullptr);
    /** As Read, from bytes in memory; `maxTotalPixels` is the budget of
     *  all pictures together (kMaxTotalPixels but in tests). */
    static std::optional<ConsultationDocument> Decode(const std::uint8_t *data, std::size_t size,
                                                      std::string &error, std::string *detail = nullptr,
                                                      std::int64_t maxTotalPixels = kMaxTotalPixels);
};
