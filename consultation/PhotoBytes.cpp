/*
 * Ties each decoded photo to the file bytes it came from in one process-wide registry under a
 * mutex, so a save can store those bytes instead of re-encoded pixels. Entries hold their pictures
 * weakly, and dead ones are pruned on every lookup and registration. Find checks the registry
 * first, then the file at the path, accepts the file only when it decodes to the same pixels, and
 * registers it.
 */
#include "PhotoBytes.h"

#include "FileFormatCheck.h"
#include "ImageFile.h"
#include "RegularFile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

// One registration; the picture is held weakly, so the registry never keeps a picture alive.
struct Entry
{
    std::weak_ptr<const Picture24> picture;
    // The address is compared first as a cheap filter. The weak pointer is then locked as well,
    // because a dead picture's address can be reused by a new one.
    const Picture24 *key = nullptr;
    PhotoBytes::Bytes bytes;
    ImageFormat format = ImageFormat::Unknown;
};

std::mutex &lock()
{
    static std::mutex m;
    return m;
}

std::vector<Entry> &entries()
{
    static std::vector<Entry> e;
    return e;
}

// Caller holds the lock.
void dropDead()
{
    auto &e = entries();
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry &x) { return x.picture.expired(); }), e.end());
}

PhotoBytes::Found registered(const CompositionModel::PicturePtr &picture)
{
    std::lock_guard<std::mutex> guard(lock());
    dropDead();
    for (const Entry &x : entries())
        if (x.key == picture.get() && x.picture.lock() == picture)
            return {x.bytes, x.format};
    return {};
}

} // namespace

ImageFormat PhotoBytes::FormatOf(const std::vector<std::uint8_t> &bytes, const std::string &path)
{
    const ImageFormat content = FileFormatCheck::checkBytes(bytes.data(), bytes.size());
    return content != ImageFormat::Unknown ? content : imageFormatForPath(path);
}

bool PhotoBytes::Decode(const std::uint8_t *data, std::size_t size, ImageFormat format, Picture24 &out,
                        std::string &error)
{
    if (format == ImageFormat::Unknown || format == ImageFormat::Wmf || format == ImageFormat::Emf ||
        format == ImageFormat::Avi) {
        error = "formato de foto desconhecido";
        return false;
    }
    const ImageStatus status = ImageFile::decode(data, size, format, out);
    if (!status) {
        error = status.message;
        return false;
    }
    return true;
}

PhotoBytes::Found PhotoBytes::Find(const CompositionModel::PicturePtr &picture, const std::string &path)
{
    if (!picture)
        return {};
    // Registered bytes win without touching the disk, so a picture restored from a consultation
    // needs no file at all.
    if (Found known = registered(picture); known.bytes)
        return known;
    if (path.empty())
        return {};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!RegularFile::read(path, RegularFile::kMaxImageBytes, *bytes))
        return {};
    const ImageFormat format = FormatOf(*bytes, path);
    Picture24 decoded;
    std::string ignored;
    // Any decode failure or pixel difference means the file no longer holds this photo, so nothing
    // is returned and the reason is dropped.
    if (!Decode(bytes->data(), bytes->size(), format, decoded, ignored) || !(decoded == *picture))
        return {};
    // Only an exact match is registered, so the next Find for this picture skips the read and the
    // decode.
    Register(picture, bytes, format);
    return {std::move(bytes), format};
}

bool PhotoBytes::FileHolds(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) != bytes.size() || error)
        return false;
    std::vector<std::uint8_t> onDisk;
    return RegularFile::read(path, bytes.size(), onDisk) && onDisk == bytes;
}

void PhotoBytes::Register(const CompositionModel::PicturePtr &picture, Bytes bytes, ImageFormat format)
{
    if (!picture || !bytes)
        return;
    std::lock_guard<std::mutex> guard(lock());
    dropDead();
    for (Entry &x : entries())
        if (x.key == picture.get() && x.picture.lock() == picture) {
            x.bytes = std::move(bytes);
            x.format = format;
            return;
        }
    entries().push_back({picture, picture.get(), std::move(bytes), format});
}

void PhotoBytes::Clear()
{
    std::lock_guard<std::mutex> guard(lock());
    entries().clear();
}
