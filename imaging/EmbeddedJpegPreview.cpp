/*
 * Finds smaller JPEG pictures stored inside a JPEG and decodes the best one as a preview sized for
 * a box. Scan() walks the marker segments up to the first scan. It takes the frame size, the first
 * EXIF orientation other than 1, and the byte ranges of the EXIF thumbnail and of MPF extra
 * images. Decode() scans each range again and keeps pictures of the photo's shape that are no
 * larger than it. It orders them by how well they cover the box and decodes them through JpegCodec
 * until one succeeds. Enlarge() scales a picture up bilinearly in fixed point.
 */
#include "EmbeddedJpegPreview.h"

#include "JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// More entries than any camera writes; a longer list is a damaged file.
constexpr std::uint32_t kMaxMpfEntries = 64;

// JPEG segment fields are big-endian, unlike the TIFF data, whose byte order its own header
// chooses.
std::uint16_t be16(const std::uint8_t *p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

// A TIFF structure (EXIF and MPF both use one) inside a segment.
struct Tiff
{
    const std::uint8_t *base = nullptr;
    std::size_t size = 0;
    bool bigEndian = false;

    bool open(const std::uint8_t *at, std::size_t bytes)
    {
        base = at;
        size = bytes;
        // Eight bytes is the TIFF header: byte order, the number 42, and the offset of the first
        // IFD.
        if (size < 8)
            return false;
        if (at[0] == 'I' && at[1] == 'I')
            bigEndian = false;
        else if (at[0] == 'M' && at[1] == 'M')
            bigEndian = true;
        else
            return false;
        return u16(2) == 42;
    }
    std::uint16_t u16(std::size_t at) const
    {
        const std::uint8_t *p = base + at;
        return bigEndian ? std::uint16_t((p[0] << 8) | p[1]) : std::uint16_t((p[1] << 8) | p[0]);
    }
    std::uint32_t u32(std::size_t at) const
    {
        const std::uint8_t *p = base + at;
        return bigEndian ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                               (std::uint32_t(p[2]) << 8) | p[3]
                         : (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                               (std::uint32_t(p[1]) << 8) | p[0];
    }
    // The number of entries of the IFD at `ifd`, 0 when it does not fit.
    std::size_t entries(std::size_t ifd) const
    {
        // An IFD cannot start inside the 8-byte header.
        if (ifd < 8 || ifd + 2 > size)
            return 0;
        const std::size_t count = u16(ifd);
        // Each entry is 12 bytes, and a 4-byte offset of the next IFD follows: 3 entries at offset
        // 8 need 8 + 2 + 36 + 4 = 50 bytes.
        return ifd + 2 + 12 * count + 4 <= size ? count : 0;
    }
    // A SHORT or LONG value of entry `i` of the IFD at `ifd`.
    bool number(std::size_t ifd, std::size_t i, std::uint32_t &value) const
    {
        // Entry layout: tag, type, count, then the value in the last 4 bytes; type 3 is SHORT, 4
        // is LONG.
        const std::size_t at = ifd + 2 + 12 * i;
        const std::uint16_t type = u16(at + 2);
        if (type == 3)
            value = u16(at + 8);
        else if (type == 4)
            value = u32(at + 8);
        else
            return false;
        return true;
    }
};

bool isJpegAt(const std::uint8_t *data, std::size_t size, std::size_t offset, std::size_t length)
{
    // The range must lie inside data and begin with the start-of-image marker.
    return length >= 4 && offset <= size && length <= size - offset && data[offset] == 0xFF &&
           data[offset + 1] == 0xD8;
}

// The thumbnail of IFD1 (JPEGInterchangeFormat and its length), which lies
// inside the APP1 segment.
void exifThumbnail(const std::uint8_t *data, std::size_t size, const std::uint8_t *app1, std::size_t length,
                   std::vector<EmbeddedJpegPreview::Range> &out)
{
    static constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    Tiff tiff;
    if (length < 6 || std::memcmp(app1, kExif, 6) != 0 || !tiff.open(app1 + 6, length - 6))
        return;
    const std::size_t ifd0 = tiff.u32(4);
    const std::size_t count0 = tiff.entries(ifd0);
    if (count0 == 0)
        return;
    // The offset of IFD1 follows IFD0's entries, 4 bytes that entries() has already checked.
    const std::size_t ifd1 = tiff.u32(ifd0 + 2 + 12 * count0);
    const std::size_t count1 = tiff.entries(ifd1);
    std::uint32_t offset = 0, bytes = 0;
    for (std::size_t i = 0; i < count1; ++i) {
        const std::uint16_t tag = tiff.u16(ifd1 + 2 + 12 * i);
        std::uint32_t value = 0;
        // Tag 0x0201 gives the thumbnail's offset and 0x0202 its length.
        if ((tag == 0x0201 || tag == 0x0202) && tiff.number(ifd1, i, value))
            (tag == 0x0201 ? offset : bytes) = value;
    }
    // The thumbnail must lie inside the TIFF data; the length test is written as a difference so
    // it cannot overflow.
    if (offset == 0 || bytes == 0 || offset > tiff.size || bytes > tiff.size - offset)
        return;
    // Offsets count from the TIFF header; this turns the offset into a position in data.
    const std::size_t at = std::size_t(tiff.base - data) + offset;
    if (isJpegAt(data, size, at, bytes))
        out.push_back({at, bytes});
}

// The further images of a multi-picture file: the MP entries of the index
// IFD, whose offsets count from the MPF segment's TIFF header. The first
// image (offset 0) is the photo itself.
void mpfImages(const std::uint8_t *data, std::size_t size, const std::uint8_t *app2, std::size_t length,
               std::vector<EmbeddedJpegPreview::Range> &out)
{
    Tiff tiff;
    if (length < 4 || std::memcmp(app2, "MPF\0", 4) != 0 || !tiff.open(app2 + 4, length - 4))
        return;
    const std::size_t ifd = tiff.u32(4);
    const std::size_t count = tiff.entries(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ifd + 2 + 12 * i;
        // The MP entry list is tag 0xB002 of type UNDEFINED (7); its count is the list's byte size
        // and its value the list's offset.
        if (tiff.u16(at) != 0xB002 || tiff.u16(at + 2) != 7)
            continue;
        const std::uint32_t bytes = tiff.u32(at + 4);
        const std::uint32_t list = tiff.u32(at + 8);
        // Each MP entry is 16 bytes, so 32 bytes hold 2 images; a malformed list ends the search.
        if (bytes % 16 != 0 || bytes / 16 > kMaxMpfEntries || list > tiff.size || bytes > tiff.size - list)
            return;
        for (std::uint32_t e = 0; e < bytes / 16; ++e) {
            const std::size_t entry = std::size_t(list) + 16 * e;
            // Per entry: the image size at byte 4, its offset at byte 8.
            const std::uint32_t imageBytes = tiff.u32(entry + 4);
            const std::uint32_t offset = tiff.u32(entry + 8);
            if (offset == 0)
                continue;
            const std::size_t start = std::size_t(tiff.base - data) + offset;
            if (start >= std::size_t(tiff.base - data) && isJpegAt(data, size, start, imageBytes))
                out.push_back({start, imageBytes});
        }
        // Only the first MP entry list is read.
        return;
    }
}

struct Candidate
{
    EmbeddedJpegPreview::Range range;
    int width = 0; ///< upright
    int height = 0;
};

} // namespace

bool EmbeddedJpegPreview::Scan(const std::uint8_t *data, std::size_t size, Layout &layout)
{
    layout = {};
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    std::size_t pos = 2;
    bool orientationFound = false;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            break;
        // Fill bytes (repeated 0xFF) may come before a marker.
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos + 3 > size)
            break;
        const std::uint8_t marker = data[pos++];
        // Markers without a length field: start of image, TEM and the restart markers.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // End of image or start of scan: the headers are over, and pictures stored after the scan
        // are reached only through the collected ranges.
        if (marker == 0xD9 || marker == 0xDA)
            break;
        const std::size_t length = be16(data + pos);
        // The length counts its own two bytes and must fit in what remains.
        if (length < 2 || length > size - pos)
            break;
        const std::uint8_t *payload = data + pos + 2;
        const std::size_t bytes = length - 2;
        // Start-of-frame markers are C0 to CF except C4, C8 and CC, which share the range but are
        // not frames.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // A frame's payload starts with the precision byte, then height and width; only the first
        // frame counts.
        if (frame && bytes >= 5 && layout.width == 0) {
            layout.height = be16(payload + 1);
            layout.width = be16(payload + 3);
        } else if (marker == 0xE1) {
            // As the decoder does: the first APP1 with an orientation other
            // than 1 gives it.
            const int o = JpegCodec::exifOrientation(payload, bytes);
            if (!orientationFound && o != 1) {
                layout.orientation = o;
                orientationFound = true;
            }
            // Every APP1 is examined for a thumbnail, not only the one that gives the orientation.
            exifThumbnail(data, size, payload, bytes, layout.pictures);
        } else if (marker == 0xE2) {
            mpfImages(data, size, payload, bytes, layout.pictures);
        }
        pos += length;
    }
    // A layout counts only when a frame gave both sizes.
    return layout.width > 0 && layout.height > 0;
}

bool EmbeddedJpegPreview::Decode(const std::uint8_t *data, std::size_t size, int boxWidth, int boxHeight,
                                 Picture24 &out, int *uprightWidth, int *uprightHeight)
{
    Layout photo;
    if (!Scan(data, size, photo) || photo.pictures.empty())
        return false;
    // Orientations 5 to 8 swap the axes, so sizes are compared upright.
    const bool turned = photo.orientation >= 5;
    const int width = turned ? photo.height : photo.width;
    const int height = turned ? photo.width : photo.height;
    const double aspect = double(width) / height;

    std::vector<Candidate> candidates;
    for (const Range &r : photo.pictures) {
        Layout own;
        if (!Scan(data + r.offset, r.size, own))
            continue;
        // Pictures over kMaxPixels are skipped before anything is decoded.
        if (std::int64_t(own.width) * own.height > kMaxPixels)
            continue;
        Candidate c{r, turned ? own.height : own.width, turned ? own.width : own.height};
        // Pictures under 8 pixels a side, or larger than the photo, are dropped.
        if (c.width < 8 || c.height < 8 || c.width > width || c.height > height)
            continue;
        // The shape must match the photo's within kAspectTolerance: for a 4:3 photo, a 160x90
        // picture differs by 0.33.
        if (std::abs(double(c.width) / c.height / aspect - 1.0) > kAspectTolerance)
            continue;
        candidates.push_back(c);
    }
    if (candidates.empty())
        return false;

    // The photo's reduction into the box.
    const double s =
        std::min({1.0, double(std::max(boxWidth, 1)) / width, double(std::max(boxHeight, 1)) / height});
    const int needW = std::max(1, int(std::ceil(width * s)));
    const int needH = std::max(1, int(std::ceil(height * s)));
    // Those that cover the box first, smallest first; then the rest, largest first.
    std::sort(candidates.begin(), candidates.end(), [&](const Candidate &a, const Candidate &b) {
        const bool ca = a.width >= needW && a.height >= needH;
        const bool cb = b.width >= needW && b.height >= needH;
        if (ca != cb)
            return ca;
        const std::int64_t pa = std::int64_t(a.width) * a.height, pb = std::int64_t(b.width) * b.height;
        return ca ? pa < pb : pa > pb;
    });
    for (const Candidate &c : candidates) {
        Picture24 picture;
        // The orientation is passed to the decoder, and the result's size is then compared with
        // the upright need.
        if (!JpegCodec::decodeScaledTurned(data + c.range.offset, c.range.size, needW, needH,
                                           photo.orientation, picture))
            continue;
        // A picture smaller than the need, from the non-covering group, is enlarged to exactly the
        // needed size.
        if (picture.width() < needW || picture.height() < needH)
            picture = Enlarge(picture, needW, needH);
        if (picture.isNull())
            continue;
        out.swap(picture);
        // The full photo's upright size, not the preview's.
        if (uprightWidth)
            *uprightWidth = width;
        if (uprightHeight)
            *uprightHeight = height;
        return true;
    }
    return false;
}

Picture24 EmbeddedJpegPreview::Enlarge(const Picture24 &in, int width, int height)
{
    if (in.isNull() || width <= 0 || height <= 0)
        return {};
    Picture24 out(width, height);
    // Source position and weight (of 256) of the right or lower neighbour,
    // pixel centres kept over each other.
    auto axis = [](int from, int to, std::vector<int> &index, std::vector<int> &weight) {
        index.resize(std::size_t(to));
        weight.resize(std::size_t(to));
        for (int t = 0; t < to; ++t) {
            // Maps target centres onto source centres, clamped at the edges: from 2 to 4, targets
            // land at 0, 0.25, 0.75 and 1, giving index and weight 0/0, 0/64, 0/192 and 1/0.
            const double at = std::clamp((t + 0.5) * from / to - 0.5, 0.0, double(from - 1));
            const int i = std::min(int(at), from - 1);
            index[std::size_t(t)] = i;
            // The last source pixel gets weight 0, so no neighbour past it is blended.
            weight[std::size_t(t)] = i + 1 < from ? int(std::lround((at - i) * 256)) : 0;
        }
    };
    std::vector<int> xs, wx, ys, wy;
    axis(in.width(), width, xs, wx);
    axis(in.height(), height, ys, wy);
    const int last = in.height() - 1;
    for (int y = 0; y < height; ++y) {
        const int sy = ys[std::size_t(y)];
        const int fy = wy[std::size_t(y)];
        const std::uint8_t *top = in.scanLine(sy);
        // The last row blends with itself.
        const std::uint8_t *bottom = in.scanLine(std::min(sy + 1, last));
        std::uint8_t *o = out.scanLine(y);
        for (int x = 0; x < width; ++x, o += 3) {
            const int sx = xs[std::size_t(x)];
            const int fx = wx[std::size_t(x)];
            // The neighbour is 3 bytes on only when it carries weight, so the last column never
            // reads past its row.
            const int nx = fx ? 3 : 0;
            const std::uint8_t *a = top + 3 * sx;
            const std::uint8_t *b = bottom + 3 * sx;
            for (int c = 0; c < 3; ++c) {
                const int upper = a[c] * (256 - fx) + a[c + nx] * fx;
                const int lower = b[c] * (256 - fx) + b[c + nx] * fx;
                // Both weights are out of 256, so the sum is scaled down by 65536; adding 32768
                // rounds to the nearest value.
                o[c] = std::uint8_t((upper * (256 - fy) + lower * fy + (1 << 15)) >> 16);
            }
        }
    }
    return out;
}
