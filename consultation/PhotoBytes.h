#pragma once

#include "CompositionModel.h"
#include "ImageFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/**
 * The bytes of the file a photo was decoded from, so a consultation keeps
 * the photo exactly as the client's camera gave it instead of a second,
 * re-encoded generation (and without the time re-encoding costs).
 *
 * The bytes are tied to the decoded picture they give: a photo file changed
 * or removed after it was opened must not put other pixels into a saved
 * consultation. Find() checks a file read now by decoding it once and
 * comparing; pictures restored from a consultation are registered with
 * their stored bytes, which need no file at all. Safe to use from several
 * threads (an autosave works off the interface's thread).
 */
class PhotoBytes
{
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    struct Found
    {
        Bytes bytes;
        ImageFormat format = ImageFormat::Unknown;
    };

    /** The bytes `picture` decodes from: those registered for it, else the
     *  file's at `path` when they decode to exactly its pixels (then
     *  registered). Null bytes when neither holds. */
    static Found Find(const CompositionModel::PicturePtr &picture, const std::string &path);

    /** Records that `bytes` decode to `picture` (kept while the picture
     *  lives). */
    static void Register(const CompositionModel::PicturePtr &picture, Bytes bytes, ImageFormat format);

    /** The format a photo file's bytes are decoded as: the one their
     *  content names, else the one of the file name's extension. */
    static ImageFormat FormatOf(const std::vector<std::uint8_t> &bytes, const std::string &path);
    /** How a photo's bytes are decoded, both when checked and when a
     *  consultation is opened: the codecs' default options. */
    static bool Decode(const std::uint8_t *data, std::size_t size, ImageFormat format, Picture24 &out,
                       std::string &error);

    /** True when the file at `path` holds exactly `bytes`. Its size is
     *  compared first: a name pointing at a large file costs no read. */
    static bool FileHolds(const std::string &path, const std::vector<std::uint8_t> &bytes);

    /** Forgets every registration (tests). */
    static void Clear();
};
