/*
 * Builds camera-style JPEG files for tests. The photo is encoded with JpegCodec, its
 * start-of-image marker is kept once, and hand-built APP1 (EXIF) and optional APP2 (MPF) segments
 * are placed before the rest of the photo's bytes. Writer emits TIFF structures in the byte order
 * set by Parts::bigEndian, and segment wraps a payload in a marker and a length. Offsets inside
 * the EXIF and MPF data count from their own TIFF header, while Where records absolute file
 * offsets. A failed encode or an oversize segment throws std::runtime_error.
 */
#include "CameraJpegFiles.h"

#include "JpegCodec.h"

#include <stdexcept>

namespace {

struct Writer
{
    std::vector<std::uint8_t> bytes;
    bool big = false;

    void u8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
    void u16(unsigned v)
    {
        if (big) {
            u8(v >> 8);
            u8(v);
        } else {
            u8(v);
            u8(v >> 8);
        }
    }
    void u32(std::uint32_t v)
    {
        if (big) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    // One 12-byte IFD entry: tag, type, count, then a 4-byte value field. A SHORT fills the first
    // two bytes of that field and zeros the rest, in either byte order.
    void entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value)
    {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3) { // SHORT, left-justified
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
    // The TIFF header is the byte-order mark, 42, and the first IFD at offset 8, right after the
    // header.
    void header()
    {
        u8(big ? 'M' : 'I');
        u8(big ? 'M' : 'I');
        u16(42);
        u32(8);
    }
    void append(const std::vector<std::uint8_t> &more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
};

std::vector<std::uint8_t> encode(const Picture24 &picture, int quality)
{
    std::vector<std::uint8_t> out;
    if (!JpegCodec::encode(picture, quality, out))
        throw std::runtime_error("cannot encode");
    return out;
}

std::vector<std::uint8_t> segment(unsigned marker, const std::vector<std::uint8_t> &payload)
{
    // The length counts its own two bytes, so a payload may hold at most 0xFFFD bytes. The length
    // is written big-endian whatever Writer's order.
    if (payload.size() + 2 > 0xFFFF)
        throw std::runtime_error("segment too long");
    std::vector<std::uint8_t> out{0xFF, std::uint8_t(marker), std::uint8_t((payload.size() + 2) >> 8),
                                  std::uint8_t(payload.size() + 2)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> CameraJpegFiles::Make(const Parts &parts)
{
    Where where;
    return Make(parts, where);
}

std::vector<std::uint8_t> CameraJpegFiles::Make(const Parts &parts, Where &where)
{
    where = {};
    const std::vector<std::uint8_t> photo = encode(parts.photo, parts.quality);
    std::vector<std::uint8_t> segments;

    // APP1: IFD0 with the orientation, IFD1 pointing at the thumbnail.
    const std::vector<std::uint8_t> thumb =
        parts.thumbnail.isNull() ? std::vector<std::uint8_t>{} : encode(parts.thumbnail, 85);
    Writer exif;
    exif.big = parts.bigEndian;
    exif.append({'E', 'x', 'i', 'f', 0, 0});
    exif.header();
    const int entries0 = parts.orientation ? 1 : 0;
    // IFD1 follows IFD0, made of the 8-byte header, the entry count, 12 bytes per entry and the
    // next-IFD pointer. That is 26 bytes with an orientation and 14 without.
    const std::uint32_t ifd1 = 8 + 2 + 12 * entries0 + 4;
    exif.u16(entries0);
    if (parts.orientation)
        exif.entry(0x0112, 3, 1, std::uint32_t(parts.orientation));
    // A zero next-IFD pointer ends the chain when there is no thumbnail.
    exif.u32(thumb.empty() ? 0 : ifd1);
    if (!thumb.empty()) {
        // The thumbnail follows IFD1's count, its three entries and its zero next pointer, so it
        // starts at ifd1 + 42, which is 68 with an orientation.
        const std::uint32_t data = ifd1 + 2 + 12 * 3 + 4;
        exif.u16(3);
        exif.entry(0x0103, 3, 1, 6);
        exif.entry(0x0201, 4, 1, data);
        exif.entry(0x0202, 4, 1, std::uint32_t(thumb.size()));
        exif.u32(0);
        exif.append(thumb);
    }
    const std::size_t app1At = 2;
    const std::vector<std::uint8_t> app1 = segment(0xE1, exif.bytes);
    segments.insert(segments.end(), app1.begin(), app1.end());
    // The absolute offset adds the SOI (2), the marker and length (4) and the Exif identifier (6)
    // to the TIFF-relative offset, for example 2 + 4 + 6 + 68 = 80.
    if (!thumb.empty()) {
        where.thumbnail = app1At + 4 + 6 + (ifd1 + 2 + 12 * 3 + 4);
        where.thumbnailSize = thumb.size();
    }

    // APP2 MPF: two entries, the photo (offset 0) and the preview after it.
    const std::vector<std::uint8_t> preview =
        parts.preview.isNull() ? std::vector<std::uint8_t>{} : encode(parts.preview, 85);
    if (!preview.empty()) {
        const std::size_t app2At = 2 + segments.size();
        // MPF offsets count from its TIFF header, which sits after the marker, the length and the
        // 4-byte MPF identifier.
        const std::size_t tiffAt = app2At + 4 + 4;
        Writer mpf;
        mpf.big = parts.bigEndian;
        mpf.append({'M', 'P', 'F', 0});
        mpf.header();
        // The two 16-byte entries go right after the IFD's next pointer, at 8 + 2 + 36 + 4 = 50.
        const std::uint32_t list = 8 + 2 + 12 * 3 + 4;
        mpf.u16(3);
        mpf.u16(0xB000);
        mpf.u16(7);
        mpf.u32(4);
        mpf.append({'0', '1', '0', '0'});
        mpf.entry(0xB001, 4, 1, 2);
        mpf.entry(0xB002, 7, 32, list);
        mpf.u32(0);
        // The segment's size is its marker and length, the payload so far, and the 32 entry bytes
        // still to be written.
        const std::size_t app2Size = 4 + mpf.bytes.size() + 32;
        // The photo as written is the SOI, the segments and the photo past its own SOI. One SOI
        // stands in for the other, so its length is photo.size() + segments.size() + app2Size.
        const std::size_t photoSize = photo.size() + segments.size() + app2Size;
        mpf.u32(0x20030000);
        mpf.u32(std::uint32_t(photoSize));
        mpf.u32(0);
        mpf.u32(0);
        mpf.u32(0x00010002);
        mpf.u32(std::uint32_t(preview.size()));
        // The preview starts right after the photo, and its offset is measured from the MPF TIFF
        // header.
        mpf.u32(std::uint32_t(photoSize - tiffAt));
        mpf.u32(0);
        const std::vector<std::uint8_t> app2 = segment(0xE2, mpf.bytes);
        segments.insert(segments.end(), app2.begin(), app2.end());
    }

    std::vector<std::uint8_t> out;
    out.reserve(photo.size() + segments.size() + preview.size());
    out.push_back(0xFF);
    out.push_back(0xD8);
    out.insert(out.end(), segments.begin(), segments.end());
    // The photo's own first two bytes, its SOI, are skipped, since one was already written.
    out.insert(out.end(), photo.begin() + 2, photo.end());
    where.photoEnd = out.size();
    if (!preview.empty()) {
        where.preview = out.size();
        where.previewSize = preview.size();
        out.insert(out.end(), preview.begin(), preview.end());
    }
    return out;
}
