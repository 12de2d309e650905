/*
 * Decodes and encodes JPEG through libjpeg and turns its longjmp error handling into ImageStatus
 * results. The decode entries all reach decodeJob, which fills a DecodeJob and calls runDecode.
 * runDecode holds the setjmp, reads the header, orientation and ICC profile, may choose a reduced
 * DCT scale through scaleEighths, and writes rows into the job's picture. decodeJob then converts
 * the colours with the profile, turns the picture upright with applyOrientation and swaps it into
 * the caller's. Encoding passes PictureRows one row at a time through runEncode into a buffer the
 * library allocates, which encode copies out and frees.
 */
#include "JpegCodec.h"

#include "ColourProfile.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <new>

namespace {

// A hostile progressive file can hold thousands of tiny scans, each of which
// makes the library walk the whole coefficient buffer again.
constexpr int kMaxScans = 1000;

// `pub` must stay the first member, because the library holds a pointer to it that the callbacks
// cast back to the whole struct. `jump` is the setjmp target in runDecode or runEncode.
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    bool dataRanOut = false; // the entropy data hit a marker before it was done
    std::jmp_buf jump;
    // The library's text for the last error, written by format_message just before the jump.
    char message[JMSG_LENGTH_MAX];
};

// Uses the same first-member layout as JpegErrorManager. `err` gives the progress monitor access
// to the jump buffer and message.
struct JpegProgress
{
    jpeg_progress_mgr pub;
    JpegErrorManager *err;
};

// An error exit must not return into the library, so the message is formatted and control jumps
// straight back to the setjmp.
void onJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are mostly harmless (stray bytes before a marker are common in
// camera files), but running out of data means the library would invent the
// missing rows: that one is an error for us.
void onJpegMessage(j_common_ptr cinfo, int level)
{
    // A negative level is a warning. Running out of data is promoted to an error, so no grey rows
    // are invented.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        std::longjmp(err->jump, 1);
    }
    // Hitting a marker early only sets the flag; runDecode judges it after the first row.
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER)
        reinterpret_cast<JpegErrorManager *>(cinfo->err)->dataRanOut = true;
    // Trace messages (level 0 and above) are dropped; warnings are still counted as the library
    // expects.
    if (level < 0)
        cinfo->err->num_warnings++;
}

void onJpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // The progress monitor runs repeatedly during decoding, so a file with 1001 scans stops as
    // soon as the 1001st scan begins.
    if (d->input_scan_number > kMaxScans) {
        auto *progress = reinterpret_cast<JpegProgress *>(cinfo->progress);
        std::snprintf(progress->err->message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        std::longjmp(progress->err->jump, 1);
    }
}

struct DecodeJob
{
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    Picture24 *picture = nullptr;
    // The orientation decodeJob applies: 1 keeps the picture as stored, 2 to 8 are EXIF
    // orientation values.
    int orientation = 1;
    // 1..8 overrides the file's EXIF tag.
    int givenOrientation = 0;
    int boxWidth = 0; ///< with a box, decode at a reduced DCT scale
    int boxHeight = 0;
    int uprightWidth = 0; ///< the picture's own size, turned upright
    int uprightHeight = 0;
    // Both flags let decodeJob report kTooLarge instead of a corrupt-file message.
    bool tooLarge = false;
    bool outOfMemory = false;
    char message[JMSG_LENGTH_MAX] = {};
    // The embedded colour profile (APP2 chunks joined), malloc'd by the
    // library; freed by the caller whichever way decoding ends.
    JOCTET *icc = nullptr;
    unsigned int iccSize = 0;
};

// Example for a file without an Adobe marker: c=55, k=127 are flipped to c=200, k=128, and red =
// (200*128+127)/255 = 100.
void cmykRowToBgr(const JSAMPLE *cmyk, std::uint8_t *bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        // Without an Adobe marker the samples are ink amounts and are flipped first; files with
        // the marker already store them flipped.
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Now each value is the amount of light the ink lets through.
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

// The one function that holds the setjmp for decoding. Only plain C data lives
// in this frame, so the longjmp from the library's error exit skips nothing.
bool runDecode(DecodeJob *job)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    JpegProgress progress;

    // jpeg_std_error installs the default handlers, and only error_exit and emit_message are
    // replaced after it.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onJpegError;
    err.pub.emit_message = onJpegMessage;
    err.message[0] = '\0';
    progress.pub.progress_monitor = onJpegProgress;
    progress.err = &err;

    // setjmp returns nonzero when a callback jumps back here. Destroying the object frees the
    // library's memory; a profile already read stays in job->icc for decodeJob to free.
    if (setjmp(err.jump)) {
        std::memcpy(job->message, err.message, sizeof job->message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.pub;
    jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
    // APP1 (EXIF) and APP2 (ICC) must be marked for saving before the header is read, or they are
    // skipped. 0xFFFF is the largest marker length.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // With no profile the size is set to zero, which is what the later conversion receives.
    if (!jpeg_read_icc_profile(&cinfo, &job->icc, &job->iccSize))
        job->iccSize = 0;

    // The declared size is checked before any decompression starts or any pixel memory is
    // allocated.
    if (!Picture24::sizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A given orientation wins, and the loop below does not run at all when one was given.
    if (job->givenOrientation >= 1 && job->givenOrientation <= 8)
        job->orientation = job->givenOrientation;
    // The first APP1 marker whose EXIF orientation differs from 1 decides.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m && !job->givenOrientation; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            const int o = JpegCodec::exifOrientation(m->data, m->data_length);
            if (o != 1) {
                job->orientation = o;
                break;
            }
        }
    }

    // Orientations 5 to 8 swap width and height: a 4000x3000 file tagged 6 is 3000x4000 upright.
    const bool turned = job->orientation >= 5;
    job->uprightWidth = static_cast<int>(turned ? cinfo.image_height : cinfo.image_width);
    job->uprightHeight = static_cast<int>(turned ? cinfo.image_width : cinfo.image_height);
    // Example: an upright 3000x4000 picture in a 500x500 box gets scale_num 1, so it decodes at
    // one eighth of its size.
    if (job->boxWidth > 0 && job->boxHeight > 0) {
        // The box applies to the upright picture.
        const int w = job->uprightWidth;
        const int h = job->uprightHeight;
        cinfo.scale_num = static_cast<unsigned>(JpegCodec::scaleEighths(w, h, job->boxWidth, job->boxHeight));
        cinfo.scale_denom = 8;
    }
    // CMYK and YCCK are decoded to CMYK and converted by cmykRowToBgr; every other colour space is
    // decoded straight to BGR.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    const JDIMENSION width = cinfo.output_width;
    const int height = static_cast<int>(cinfo.output_height);
    // The first line is decoded before the picture is allocated: a file
    // that claims a huge size and holds no data fails here, cheaply.
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                   width * (cmyk ? 4 : 3), 1);
    // The one-row buffer comes from the image pool, which is freed with the decompress object. It
    // holds four samples per pixel for CMYK and three otherwise.
    jpeg_read_scanlines(&cinfo, buffer, 1);
    // Data that ends inside the first band of rows of a sequential file
    // leaves every later row to be invented as grey: a few hundred bytes
    // would claim a picture of hundreds of megabytes. (A file short of a few
    // bits at its very end still opens.)
    if (err.dataRanOut && !cinfo.buffered_image && !jpeg_has_multiple_scans(&cinfo) &&
        cinfo.output_height > JDIMENSION(cinfo.max_v_samp_factor * DCTSIZE)) {
        // Example: with a vertical sampling factor of 2 a band is 16 rows, so a 17-row or taller
        // sequential file whose data ran out during the first row fails here.
        std::snprintf(job->message, sizeof job->message, "image data ends in its first rows");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A failed allocation is reported as outOfMemory, which decodeJob turns into kTooLarge.
    if (!job->picture->tryReset(static_cast<int>(width), height)) {
        job->outOfMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    Picture24 *picture = job->picture;

    if (cmyk) {
        // The Adobe marker means the CMYK samples are stored flipped.
        const bool inverted = cinfo.saw_Adobe_marker;
        cmykRowToBgr(buffer[0], picture->scanLine(0), width, inverted);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Before the read, output_scanline is the index of the row about to be decoded.
            const int y = static_cast<int>(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, buffer, 1);
            cmykRowToBgr(buffer[0], picture->scanLine(y), width, inverted);
        }
    } else {
        // The probe row is copied in, and every later row is decoded directly into the picture.
        std::memcpy(picture->scanLine(0), buffer[0], std::size_t(width) * 3);
        // Rows go straight into their place in the bottom-up picture.
        JSAMPROW rows[4];
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = static_cast<int>(cinfo.output_scanline);
            // Up to four rows are read per call. For a height of 10 at y=8, only the last two rows
            // are read.
            const int count = std::min(4, height - y);
            for (int i = 0; i < count; ++i)
                rows[i] = picture->scanLine(y + i);
            jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count));
        }
    }

    // Finishing reads on to the end of the file. An error there still jumps to the setjmp, and
    // decodeJob then discards the partly filled picture.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The rows of a whole picture, for the one encoder loop.
class RowsOfPicture final : public PictureRows
{
public:
    // Only a reference is kept, so the picture must outlive this object; JpegCodec::encode keeps
    // both on its stack.
    explicit RowsOfPicture(const Picture24 &picture) : m_picture(picture) {}
    int width() const override { return m_picture.width(); }
    int height() const override { return m_picture.height(); }
    const std::uint8_t *row(int y) override { return m_picture.scanLine(y); }

private:
    const Picture24 &m_picture;
};

struct EncodeJob
{
    PictureRows *rows = nullptr;
    int quality = 75;
    // Allocated and grown by the library through jpeg_mem_dest; JpegCodec::encode frees it with
    // std::free.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

// The one function that holds the setjmp for encoding (see runDecode).
bool runEncode(EncodeJob *job)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager err;

    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onJpegError;
    err.message[0] = '\0';

    if (setjmp(err.jump)) {
        std::memcpy(job->message, err.message, sizeof job->message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }

    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
    cinfo.image_width = static_cast<JDIMENSION>(job->rows->width());
    cinfo.image_height = static_cast<JDIMENSION>(job->rows->height());
    cinfo.input_components = 3;
    // BGR input matches the pictures' byte order. The colour space must be set before
    // jpeg_set_defaults, which reads it.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // TRUE restricts the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    // TRUE writes every table, so the result is a complete stand-alone file.
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library does not write through the row pointer.
        JSAMPROW row = const_cast<JSAMPROW>(job->rows->row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::uint16_t read16(const std::uint8_t *p, bool bigEndian)
{
    // The TIFF header chooses the byte order: for bytes 0x12 0x01, big-endian gives 0x1201 and
    // little-endian gives 0x0112.
    return bigEndian ? std::uint16_t((p[0] << 8) | p[1]) : std::uint16_t((p[1] << 8) | p[0]);
}

std::uint32_t read32(const std::uint8_t *p, bool bigEndian)
{
    return bigEndian
               ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]
               : (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) |
                     p[0];
}

} // namespace

int JpegCodec::exifOrientation(const std::uint8_t *app1, std::size_t size)
{
    static constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    // Six bytes of "Exif\0\0" plus the eight-byte TIFF header are the least needed before anything
    // is read.
    if (!app1 || size < 6 + 8 || std::memcmp(app1, kExif, 6) != 0)
        return 1;
    const std::uint8_t *tiff = app1 + 6;
    const std::size_t tiffSize = size - 6;
    bool bigEndian;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else
        return 1;
    if (read16(tiff + 2, bigEndian) != 42)
        return 1;
    const std::uint32_t ifd = read32(tiff + 4, bigEndian);
    // The first IFD must lie after the header and leave room for its two-byte entry count.
    if (ifd < 8 || ifd > tiffSize - 2)
        return 1;
    const std::size_t count = read16(tiff + ifd, bigEndian);
    const std::size_t first = std::size_t(ifd) + 2;
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is 12 bytes (tag, type, count, value) and is checked against the end before
        // it is read. Entry i starts at ifd + 2 + 12*i.
        const std::size_t at = first + 12 * i;
        if (at + 12 > tiffSize)
            return 1;
        const std::uint8_t *entry = tiff + at;
        // 0x0112 is the EXIF Orientation tag.
        if (read16(entry, bigEndian) != 0x0112)
            continue;
        const std::uint16_t type = read16(entry + 2, bigEndian);
        int value = 0;
        if (type == 3) // SHORT: left-justified in the value field
            value = read16(entry + 8, bigEndian);
        else if (type == 4) // LONG, written so by a few programs
            value = static_cast<int>(read32(entry + 8, bigEndian));
        // A value outside 1 to 8, or of any type other than SHORT or LONG (which leaves it at 0),
        // reads as 1.
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

void JpegCodec::applyOrientation(const Picture24 &in, int orientation, Picture24 &out)
{
    const int w = in.width();
    const int h = in.height();
    // Orientation 1 and any out-of-range value give a plain copy.
    if (orientation < 2 || orientation > 8) {
        out = in;
        return;
    }
    // The output pixel (x, y) takes its colour from the source pixel (sx, sy). Example: w=4, h=3,
    // orientation 6 gives a 3x4 result whose (0,0) comes from source (0,2).
    const bool exchange = orientation >= 5;
    Picture24 result(exchange ? h : w, exchange ? w : h);
    const int ow = result.width();
    const int oh = result.height();
    for (int y = 0; y < oh; ++y) {
        std::uint8_t *dst = result.scanLine(y);
        for (int x = 0; x < ow; ++x, dst += 3) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                sy = y;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sx = x;
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case 8:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            const std::uint8_t *src = in.scanLine(sy) + 3 * sx;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    out.swap(result);
}

int JpegCodec::scaleEighths(int width, int height, int boxWidth, int boxHeight)
{
    // Any non-positive size or box means full size, scale 8/8.
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return 8;
    const double s = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    // The reduced picture's sides, rounded up so the decoded one never falls short.
    const std::int64_t needW = std::min<std::int64_t>(width, static_cast<std::int64_t>(std::ceil(width * s)));
    const std::int64_t needH =
        std::min<std::int64_t>(height, static_cast<std::int64_t>(std::ceil(height * s)));
    // The smallest n out of 8 wins. Example: 4000x3000 in a 500x500 box gives s=0.125 and needs
    // 500x375; n=1 gives exactly 500x375, so 1 is returned.
    for (int n = 1; n < 8; ++n) {
        const std::int64_t w = (std::int64_t(width) * n + 7) / 8;
        const std::int64_t h = (std::int64_t(height) * n + 7) / 8;
        if (w >= needW && h >= needH)
            return n;
    }
    // When no smaller scale covers the box, the picture is decoded at full size.
    return 8;
}

ImageStatus JpegCodec::decode(const std::uint8_t *data, std::size_t size, Picture24 &out)
{
    // A zero box means full size, and the orientation comes from EXIF.
    return decodeScaled(data, size, 0, 0, out);
}

ImageStatus JpegCodec::decodeScaled(const std::uint8_t *data, std::size_t size, int boxWidth, int boxHeight,
                                    Picture24 &out, int *uprightWidth, int *uprightHeight)
{
    return decodeJob(data, size, boxWidth, boxHeight, 0, out, uprightWidth, uprightHeight);
}

ImageStatus JpegCodec::decodeScaledTurned(const std::uint8_t *data, std::size_t size, int boxWidth,
                                          int boxHeight, int orientation, Picture24 &out)
{
    // A value of 0 or below becomes 1, which means no turn and the EXIF tag is ignored.
    return decodeJob(data, size, boxWidth, boxHeight, std::clamp(orientation, 1, 8), out, nullptr, nullptr);
}

ImageStatus JpegCodec::decodeJob(const std::uint8_t *data, std::size_t size, int boxWidth, int boxHeight,
                                 int orientation, Picture24 &out, int *uprightWidth, int *uprightHeight)
{
    // Fewer than four bytes are refused before the library sees them.
    if (!data || size < 4)
        return ImageStatus::failure(ImageMessages::kCorrupt, "no JPEG data");
    try {
        Picture24 picture;
        DecodeJob job;
        job.data = data;
        job.size = size;
        job.boxWidth = boxWidth;
        job.boxHeight = boxHeight;
        job.givenOrientation = orientation;
        job.picture = &picture;
        const bool decoded = runDecode(&job);
        // Takes ownership of the profile whichever way runDecode ended.
        const std::unique_ptr<JOCTET, decltype(&std::free)> icc(job.icc, &std::free);
        if (!decoded) {
            if (job.tooLarge)
                return ImageStatus::failure(ImageMessages::kTooLarge);
            if (job.outOfMemory)
                return ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
            return ImageStatus::failure(ImageMessages::kCorrupt, job.message);
        }
        // Before turning upright: the same work, and no second picture yet.
        ColourProfile::convertToSrgb(icc.get(), job.iccSize, picture);
        if (job.orientation != 1) {
            Picture24 upright;
            applyOrientation(picture, job.orientation, upright);
            picture.swap(upright);
        }
        out.swap(picture);
        // The upright sizes are the picture's full dimensions, not the reduced decoded ones, and
        // are written only on success.
        if (uprightWidth)
            *uprightWidth = job.uprightWidth;
        if (uprightHeight)
            *uprightHeight = job.uprightHeight;
        return ImageStatus::success();
    } catch (const std::bad_alloc &) {
        // Catches a bad_alloc raised outside runDecode's C frame, such as the upright copy.
        return ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
    }
}

ImageStatus JpegCodec::encode(const Picture24 &picture, int quality, std::vector<std::uint8_t> &out)
{
    // Encodes the whole picture through the same row-by-row path as streamed rows.
    RowsOfPicture rows(picture);
    return encode(rows, quality, out);
}

ImageStatus JpegCodec::encode(PictureRows &rows, int quality, std::vector<std::uint8_t> &out)
{
    if (rows.width() <= 0 || rows.height() <= 0)
        return ImageStatus::failure(ImageMessages::kNothingToSave);
    EncodeJob job;
    job.rows = &rows;
    // Example: a quality of 0 becomes 1 and 150 becomes 100.
    job.quality = std::clamp(quality, 1, 100);
    const bool ok = runEncode(&job);
    ImageStatus status;
    try {
        // On failure, `out` is left as it was.
        if (ok)
            out.assign(job.buffer, job.buffer + job.size);
        else
            status = ImageStatus::failure(ImageMessages::kCannotWrite, job.message);
    } catch (const std::bad_alloc &) {
        status = ImageStatus::failure(ImageMessages::kCannotWrite, "out of memory");
    }
    // Freed in every outcome, including a failed encode in which the library may already have
    // allocated the buffer.
    std::free(job.buffer);
    return status;
}
