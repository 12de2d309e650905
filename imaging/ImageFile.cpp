/*
 * Loads and saves pictures for the rest of the program and turns every failure, whether returned
 * or thrown, into an ImageStatus. Loading reads the whole file and takes the format from the
 * extension, unless a strong byte signature names a different one. It then dispatches to the
 * matching codec through decode, which builds a local Picture24 and swaps it into the caller's
 * only on success. Saving maps the requested name to a target with savePathFor and picks the
 * writable format from that target's extension. It encodes into memory and passes the bytes to
 * writeAtomically, which writes a temporary file beside the target and renames it over the target.
 * Every public entry runs inside guarded.
 */
#include "ImageFile.h"

#include "BmpCodec.h"
#include "FileFormatCheck.h"
#include "GifCodec.h"
#include "HeifCodec.h"
#include "IcoCodec.h"
#include "JpegCodec.h"
#include "PcxCodec.h"
#include "PngCodec.h"
#include "RegularFile.h"
#include "TiffCodec.h"
#include "WebpCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Formats whose first bytes cannot be mistaken for anything else. A photo
// renamed by hand (a PNG called .jpg) is still shown; the weak signatures of
// PCX and icons are left to the extension.
ImageFormat formatFromSignature(const std::uint8_t *data, std::size_t size)
{
    // A JPEG begins with the SOI marker followed by the first byte of the next marker. The checks
    // run in this order and the first match wins.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFormat::Jpeg;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0)
        return ImageFormat::Png;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0))
        return ImageFormat::Tiff;
    // A BMP is recognised only by its two-letter tag and a length of at least 14 bytes, the size
    // of its file header.
    if (size >= 14 && data[0] == 'B' && data[1] == 'M')
        return ImageFormat::Bmp;
    // The HEIF check sees at most kProbeSize bytes, while the WebP check gets the whole buffer.
    if (FileFormatCheck::looksLikeHeif(data, std::min<std::size_t>(size, FileFormatCheck::kProbeSize)))
        return ImageFormat::Heif;
    if (FileFormatCheck::looksLikeWebp(data, size))
        return ImageFormat::Webp;
    // Unknown tells loadFile to keep the format the extension gave.
    return ImageFormat::Unknown;
}

// The file name part of a path; catalogue paths may use either separator.
std::size_t nameStart(const std::string &path)
{
    // The last separator of either kind ends the folder part: for "fotos\\dia/img.PNG" the name
    // starts after the "/".
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string lowerExtension(const std::string &path)
{
    const std::size_t start = nameStart(path);
    const std::size_t dot = path.find_last_of('.');
    // A dot before the name start belongs to a folder, so "a.b/c" has no extension. A name ending
    // in "." gives an empty extension.
    if (dot == std::string::npos || dot < start)
        return {};
    std::string ext = path.substr(dot + 1);
    // Only ASCII A to Z are lowered, so the result does not depend on the locale: "JPG" becomes
    // "jpg" and every other byte passes through unchanged.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return ext;
}

// Only these are written; other extensions the engine reads (.ico, .dib,
// ...) are refused for saving rather than silently written as something else.
ImageFormat saveFormatForPath(const std::string &path)
{
    // The alternative spellings that imageFormatForPath accepts, such as "dib" or "jpe", fall
    // through to Unknown here.
    const std::string ext = lowerExtension(path);
    if (ext == "bmp")
        return ImageFormat::Bmp;
    if (ext == "jpg" || ext == "jpeg")
        return ImageFormat::Jpeg;
    if (ext == "png")
        return ImageFormat::Png;
    if (ext == "tif" || ext == "tiff")
        return ImageFormat::Tiff;
    if (ext == "pcx")
        return ImageFormat::Pcx;
    if (ext == "gif")
        return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

fs::path temporaryNameBeside(const fs::path &target)
{
    // The counter is shared by every call, and being atomic, saves running on different threads
    // still draw distinct numbers.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path name = target;
    // Example: "out.png" becomes "out.png.part123456-0". The clock stamp is reduced below
    // 1000000007, so it has at most ten digits, and the counter separates two saves made in the
    // same tick. The temporary sits in the target's folder, so the later rename stays within one
    // file system.
    name += ".part" + std::to_string(static_cast<unsigned long long>(stamp) % 1000000007ull) + "-" +
            std::to_string(counter++);
    return name;
}

ImageStatus writeAtomically(const fs::path &target, const std::vector<std::uint8_t> &bytes)
{
    const fs::path temporary = temporaryNameBeside(target);
    {
        // errno is cleared so that a failure the stream does not attribute reads as 0, which
        // WriteFailure maps to kCannotWrite.
        errno = 0;
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) {
            const int why = errno;
            return ImageStatus::failure(ImageMessages::WriteFailure(why),
                                        "cannot create " + temporary.string() + ": " + std::strerror(why));
        }
        errno = 0;
        stream.write(reinterpret_cast<const char *>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes the buffered bytes out, so a failed write shows in the stream state
        // checked next.
        stream.flush();
        if (!stream) {
            // The system's reason, before closing and removing change it.
            const int why = errno;
            stream.close();
            std::error_code ignored;
            // The partial temporary is removed, and any error from that removal is ignored because
            // the write failure is what gets reported.
            fs::remove(temporary, ignored);
            return ImageStatus::failure(ImageMessages::WriteFailure(why),
                                        std::string("write failed: ") + std::strerror(why));
        }
    }
    // The stream was closed when the block above ended, so the temporary is complete before it is
    // renamed.
    std::error_code error;
    // The rename replaces an existing target in one step. If any earlier step fails, the old file
    // stays as it was.
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        // The temporary is removed so a failed rename leaves no ".part" file beside the target.
        fs::remove(temporary, ignored);
        return ImageStatus::failure(ImageMessages::kCannotWrite, error.message());
    }
    return ImageStatus::success();
}

// The file is read first, refused above options.maxFileBytes, and only then is a format chosen.
// Example: "x.jpg" holding PNG bytes decodes as PNG, and "x.pcx" with no strong signature stays
// PCX. A name with no known extension still opens if its bytes carry a strong signature.
ImageStatus loadFile(const std::string &path, Picture24 &out, const LoadOptions &options, ImageFormat &used)
{
    std::vector<std::uint8_t> bytes;
    ImageStatus status = RegularFile::read(path, options.maxFileBytes, bytes);
    if (!status)
        return status;
    ImageFormat format = imageFormatForPath(path);
    // These formats are refused by extension before the signature is looked at, so a ".avi" is
    // never opened even when its bytes look like an image.
    if (format == ImageFormat::Wmf || format == ImageFormat::Emf || format == ImageFormat::Avi)
        return ImageStatus::failure(ImageMessages::kUnsupported);
    const ImageFormat content = formatFromSignature(bytes.data(), bytes.size());
    if (content != ImageFormat::Unknown)
        format = content;
    if (format == ImageFormat::Unknown)
        return ImageStatus::failure(ImageMessages::kUnsupported);
    // `used` is written only once a decoder has been chosen.
    used = format;
    return ImageFile::decode(bytes.data(), bytes.size(), format, out, options);
}

// The boundary every public function keeps: nothing thrown inside the
// libraries or our code gets out; it becomes a message instead.
template <typename Body>
ImageStatus guarded(const char *outOfMemory, const char *failure, const std::string &context, Body body)
{
    // A bad_alloc becomes the outOfMemory message, with the context as detail, or "out of memory"
    // when the context is empty. Any other std::exception keeps its what() as detail. Anything
    // else becomes the failure message with the context as detail.
    try {
        return body();
    } catch (const std::bad_alloc &) {
        return ImageStatus::failure(outOfMemory, context.empty() ? std::string("out of memory") : context);
    } catch (const std::exception &e) {
        return ImageStatus::failure(failure, e.what());
    } catch (...) {
        return ImageStatus::failure(failure, context);
    }
}

} // namespace

ImageStatus ImageFile::readAll(const std::string &path, std::vector<std::uint8_t> &bytes)
{
    // The path is the context, so running out of memory reports kTooLarge naming the file. The
    // size cap here is RegularFile::kMaxImageBytes, not a LoadOptions value.
    return guarded(ImageMessages::kTooLarge, ImageMessages::kUnreadable, path, [&]() -> ImageStatus {
        return RegularFile::read(path, RegularFile::kMaxImageBytes, bytes);
    });
}

ImageStatus ImageFile::load(const std::string &path, Picture24 &out, const LoadOptions &options)
{
    // The chosen format is discarded; the overload below does the work.
    ImageFormat used = ImageFormat::Unknown;
    return load(path, out, options, used);
}

ImageStatus ImageFile::load(const std::string &path, Picture24 &out, const LoadOptions &options,
                            ImageFormat &usedFormat)
{
    return guarded(ImageMessages::kTooLarge, ImageMessages::kCorrupt, std::string(), [&]() -> ImageStatus {
        // Decoding goes into a local picture, so the caller's `out` and `usedFormat` change
        // together and only after success.
        Picture24 picture;
        ImageFormat used = ImageFormat::Unknown;
        ImageStatus status = loadFile(path, picture, options, used);
        if (!status)
            return status;
        out.swap(picture);
        usedFormat = used;
        return status;
    });
}

ImageStatus ImageFile::decode(const std::uint8_t *data, std::size_t size, ImageFormat format, Picture24 &out,
                              const LoadOptions &options)
{
    // Null or empty data is refused before the guard and never reaches a codec.
    if (!data || size == 0)
        return ImageStatus::failure(ImageMessages::kEmpty);
    return guarded(ImageMessages::kTooLarge, ImageMessages::kCorrupt, std::string(), [&]() -> ImageStatus {
        Picture24 picture;
        ImageStatus status;
        switch (format) {
        case ImageFormat::Jpeg:
            status = JpegCodec::decode(data, size, picture);
            break;
        case ImageFormat::Png:
            status = PngCodec::decode(data, size, picture, options.background);
            break;
        case ImageFormat::Gif:
            // GIF goes through the compositing decoder with the view background; loadGif uses the
            // plain decoder instead.
            status = GifCodec::decodeComposited(data, size, picture, options.background);
            break;
        case ImageFormat::Tiff:
            status = TiffCodec::decode(data, size, picture, options.background);
            break;
        case ImageFormat::Heif:
            status = HeifCodec::decode(data, size, picture, options.background);
            break;
        case ImageFormat::Webp:
            status = WebpCodec::decode(data, size, picture, options.background);
            break;
        case ImageFormat::Bmp:
            status = BmpCodec::decode(data, size, picture);
            break;
        case ImageFormat::Pcx:
            status = PcxCodec::decode(data, size, picture);
            break;
        case ImageFormat::Ico:
        case ImageFormat::Cur:
            status = IcoCodec::decode(data, size, picture, options.background);
            break;
        case ImageFormat::Wmf:
        case ImageFormat::Emf:
        case ImageFormat::Avi:
        // Formats with no decoder fail as unsupported, including when decode is called directly
        // with one of them.
        case ImageFormat::Unknown:
            status = ImageStatus::failure(ImageMessages::kUnsupported);
            break;
        }
        if (!status)
            return status;
        // A codec that reports success but yields no picture is treated as a corrupt file.
        if (picture.isNull())
            return ImageStatus::failure(ImageMessages::kCorrupt, "decoder returned no picture");
        // Swapping hands over the pixels without a copy, and only after every check has passed.
        out.swap(picture);
        return status;
    });
}

ImageStatus ImageFile::loadGif(const std::string &path, Picture24 &out, std::uint32_t &background)
{
    return guarded(ImageMessages::kTooLarge, ImageMessages::kCorrupt, std::string(), [&]() -> ImageStatus {
        std::vector<std::uint8_t> bytes;
        ImageStatus status = readAll(path, bytes);
        if (!status)
            return status;
        // Only the three-byte "GIF" prefix is checked here, not the version.
        if (bytes.size() < 3 || std::memcmp(bytes.data(), "GIF", 3) != 0)
            return ImageStatus::failure(ImageMessages::kCorrupt, "not a GIF file");
        Picture24 picture;
        // `key` carries the caller's colour into the decoder and is copied back only on success.
        std::uint32_t key = background;
        status = GifCodec::decode(bytes.data(), bytes.size(), picture, key);
        if (!status)
            return status;
        out.swap(picture);
        background = key;
        return status;
    });
}

ImageStatus ImageFile::encode(const Picture24 &picture, ImageFormat format, const SaveOptions &options,
                              std::vector<std::uint8_t> &out)
{
    // A null picture is refused before the guard and before any encoder runs.
    if (picture.isNull())
        return ImageStatus::failure(ImageMessages::kNothingToSave);
    return guarded(
        ImageMessages::kCannotWrite, ImageMessages::kCannotWrite, std::string(), [&]() -> ImageStatus {
            std::vector<std::uint8_t> bytes;
            ImageStatus status;
            switch (format) {
            case ImageFormat::Bmp:
                status = BmpCodec::encode(picture, bytes);
                break;
            case ImageFormat::Jpeg:
                status = JpegCodec::encode(picture, options.jpegQuality, bytes);
                break;
            case ImageFormat::Png:
                status = PngCodec::encode(picture, bytes);
                break;
            case ImageFormat::Tiff:
                status = TiffCodec::encode(picture, bytes);
                break;
            case ImageFormat::Pcx:
                status = PcxCodec::encode(picture, bytes);
                break;
            case ImageFormat::Gif:
                status = GifCodec::encode(picture, bytes);
                break;
            // Every format without an encoder here (Ico, Cur, Heif, Webp, Wmf, Emf, Avi, Unknown)
            // fails as an unknown extension.
            default:
                status = ImageStatus::failure(ImageMessages::kUnknownExtension);
                break;
            }
            if (!status)
                return status;
            // An empty result counts as failure, so an earlier file is never replaced by an empty
            // one.
            if (bytes.empty())
                return ImageStatus::failure(ImageMessages::kCannotWrite, "encoder produced nothing");
            out.swap(bytes);
            return status;
        });
}

std::string ImageFile::savePathFor(const std::string &path)
{
    // Examples: "photo" becomes "photo.bmp", "photo." becomes "photo.bmp", and "a.b/photo" becomes
    // "a.b/photo.bmp" because the folder's dot is ignored.
    const std::size_t start = nameStart(path);
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return path + ".bmp";
    if (dot + 1 == path.size()) // "name." has an empty extension
        return path + "bmp";
    // Any other extension, even an unwritable one such as ".xyz", is returned unchanged.
    // saveFormatForPath decides later whether it can be written.
    return path;
}

namespace {

// Checks the name, encodes through `encodeAs` and writes the bytes in place
// of an earlier file only once they are all there.
template <typename Encode> ImageStatus saveEncoded(const std::string &path, Encode encodeAs)
{
    return guarded(ImageMessages::kCannotWrite, ImageMessages::kCannotWrite, std::string(),
                   [&]() -> ImageStatus {
                       // The order is: name, then format, then encode, then write. A refused name
                       // therefore costs no encoding and touches no file.
                       const std::string target = ImageFile::savePathFor(path);
                       const ImageFormat format = saveFormatForPath(target);
                       if (format == ImageFormat::Unknown) {
                           // WMF, EMF, ICO, CUR and AVI are in the save list too: say what
                           // can be written rather than call a known extension unknown.
                           switch (imageFormatForPath(target)) {
                           case ImageFormat::Wmf:
                           case ImageFormat::Emf:
                           case ImageFormat::Ico:
                           case ImageFormat::Cur:
                           case ImageFormat::Avi:
                               return ImageStatus::failure(ImageMessages::kReadOnlyFormat, target);
                           default:
                               break;
                           }
                           // Anything else fails as an unknown extension with the target as
                           // detail, including readable formats such as ".heic" or ".webp".
                           return ImageStatus::failure(ImageMessages::kUnknownExtension, target);
                       }
                       std::vector<std::uint8_t> bytes;
                       // The caller's lambda decides how the bytes are produced for the chosen
                       // format.
                       ImageStatus status = encodeAs(format, bytes);
                       if (!status)
                           return status;
                       // The write goes to the adjusted target, not to the path as given.
                       return writeAtomically(fs::path(target), bytes);
                   });
}

} // namespace

ImageStatus ImageFile::save(const std::string &path, const Picture24 &picture, const SaveOptions &options)
{
    // An empty picture fails with kNothingToSave whatever the name, before the name is examined.
    if (picture.isNull())
        return ImageStatus::failure(ImageMessages::kNothingToSave);
    return saveEncoded(path, [&](ImageFormat format, std::vector<std::uint8_t> &bytes) {
        return encode(picture, format, options, bytes);
    });
}

ImageStatus ImageFile::save(const std::string &path, PictureRows &rows, const SaveOptions &options)
{
    // Rows with no width or no height fail before the name is examined.
    if (rows.width() <= 0 || rows.height() <= 0)
        return ImageStatus::failure(ImageMessages::kNothingToSave);
    return saveEncoded(path, [&](ImageFormat format, std::vector<std::uint8_t> &bytes) {
        // JPEG streams straight from the rows, so no whole picture is held in memory.
        if (format == ImageFormat::Jpeg)
            return JpegCodec::encode(rows, options.jpegQuality, bytes);
        // Other formats copy every row, three bytes per pixel (300 bytes for a width of 100), into
        // one picture. rows.row is asked for indices 0 to height-1 in order.
        Picture24 whole(rows.width(), rows.height());
        for (int y = 0; y < whole.height(); ++y)
            std::memcpy(whole.scanLine(y), rows.row(y), std::size_t(3) * whole.width());
        return encode(whole, format, options, bytes);
    });
}

const char *ImageMessages::WriteFailure(int error)
{
    // Disk full and quota exceeded share one message, as do a read-only disk and a permission
    // refusal. Zero and any other number give kCannotWrite.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    case EFBIG:
        return kFileTooBigForDisk;
    case EROFS:
    case EACCES:
    case EPERM:
        return kReadOnlyFolder;
    default:
        return kCannotWrite;
    }
}
