#include "WebpCodec.h"

#include "ColourProfile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// See WebpCodec::decode: files smaller than a byte per this many pixels
// are tried on a thumbnail before the picture is allocated.
constexpr std::size_t kMaxPixelsPerByte = 64;

struct DemuxDelete
{
    void operator()(WebPDemuxer *demux) const { WebPDemuxDelete(demux); }
};

ImageStatus failure(VP8StatusCode status, const char *what)
{
    if (status == VP8_STATUS_OUT_OF_MEMORY)
        return ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
    if (status == VP8_STATUS_UNSUPPORTED_FEATURE)
        return ImageStatus::failure(ImageMessages::kUnsupported, what);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA)
        return ImageStatus::failure(ImageMessages::kCorrupt, std::string(what) + ": file ends early");
    return ImageStatus::failure(ImageMessages::kCorrupt, what);
}

std::vector<std::uint8_t> iccProfileOf(const WebPDemuxer *demux)
{
    std::vector<std::uint8_t> icc;
    if (!demux || !(WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG))
        return icc;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        if (chunk.chunk.size <= ColourProfile::kMaxProfileBytes)
            icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return icc;
}

// Colours converted, then BGRA rows composited over the background into
// the picture from (left, top) down.
void compositeRows(std::uint8_t *bgra, int width, int rows, const ColourProfile *conversion,
                   Picture24 &picture, int left, int top, std::uint32_t background)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (conversion)
        conversion->convertRows(bgra, width, rows, std::ptrdiff_t(rowBytes));
    const unsigned bg[3] = {background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF};
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t *src = bgra + rowBytes * std::size_t(y);
        std::uint8_t *dst = picture.scanLine(top + y) + 3 * left;
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            const unsigned a = src[3];
            if (a == 255) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                continue;
            }
            const unsigned rest = 255 - a;
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>((src[c] * a + bg[c] * rest + 127) / 255);
        }
    }
}

// Address space for libwebp's BGRA rows of the whole picture, of which only
// the rows not yet taken into the picture are ever resident: the pages of
// rows taken are handed back to the system at once.
class ReleasedRows
{
public:
    explicit ReleasedRows(std::size_t bytes) : m_bytes(bytes)
    {
        void *at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
        if (at == MAP_FAILED)
            throw std::bad_alloc();
        m_base = static_cast<std::uint8_t *>(at);
    }
    ~ReleasedRows() { ::munmap(m_base, m_bytes); }
    ReleasedRows(const ReleasedRows &) = delete;
    ReleasedRows &operator=(const ReleasedRows &) = delete;

    std::uint8_t *data() const { return m_base; }
    std::size_t size() const { return m_bytes; }
    /** Everything before `end` is no longer needed. */
    void releaseBefore(std::size_t end)
    {
        static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        const std::size_t upTo = end / page * page;
        if (upTo > m_released) {
            ::madvise(m_base + m_released, upTo - m_released, MADV_DONTNEED);
            m_released = upTo;
        }
    }

private:
    std::uint8_t *m_base = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_released = 0;
};

// Input given to the incremental decoder per step: about a 64th of the
// file, so the rows decoded from one step stay a small part of the
// picture, and never so little that the steps cost anything next to the
// decoding.
std::size_t stepBytes(std::size_t fileBytes)
{
    return std::clamp<std::size_t>(fileBytes / 64, 16 * 1024, 256 * 1024);
}

// A photo with alpha: libwebp's incremental decoder is given the file a
// step at a time, and after each step the rows it finished are composited
// into the picture and their BGRA pages given back, so beside the picture
// only a few rows of BGRA are ever held (libwebp's own buffers aside).
ImageStatus decodeStreaming(const std::uint8_t *data, std::size_t size, int width, int height,
                            Picture24 &picture, int left, int top, std::uint32_t background,
                            const ColourProfile *conversion)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    ReleasedRows rows(rowBytes * std::size_t(height));
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return ImageStatus::failure(ImageMessages::kUnsupported, "libwebp version mismatch");
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = rows.data();
    config.output.u.RGBA.stride = int(rowBytes);
    config.output.u.RGBA.size = rows.size();
    const std::unique_ptr<WebPIDecoder, decltype(&WebPIDelete)> decoder(WebPIDecode(nullptr, 0, &config),
                                                                        &WebPIDelete);
    if (!decoder)
        return ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
    const std::size_t step = stepBytes(size);
    std::size_t given = 0;
    int done = 0;
    for (;;) {
        given = std::min(size, given + step);
        const VP8StatusCode status = WebPIUpdate(decoder.get(), data, given);
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED)
            return failure(status, "cannot decode the picture");
        int ready = 0;
        if (!WebPIDecGetRGB(decoder.get(), &ready, nullptr, nullptr, nullptr))
            ready = done;
        ready = std::clamp(ready, done, height);
        if (ready > done) {
            compositeRows(rows.data() + rowBytes * std::size_t(done), width, ready - done, conversion,
                          picture, left, top + done, background);
            rows.releaseBefore(rowBytes * std::size_t(ready));
            done = ready;
        }
        if (status == VP8_STATUS_OK)
            break;
        if (given == size)
            return failure(VP8_STATUS_NOT_ENOUGH_DATA, "cannot decode the picture");
    }
    if (done < height)
        return failure(VP8_STATUS_BITSTREAM_ERROR, "rows missing");
    return ImageStatus::success();
}

// A file far smaller than its picture with alpha (a flat picture, or a lie)
// is decoded a band of rows at a time, libwebp's BGRA buffer (4 bytes a
// pixel against the picture's 3) kept to a twelfth of the picture, so the
// two together stay near the picture's own size. With cropping libwebp
// decodes from the top to the band's last row each time, which costs such
// a file little; a photo with alpha, whose data takes its time to decode,
// is decoded whole.
constexpr std::size_t kWholeBgraBytes = std::size_t(4) << 20;

// Decodes a still file or one frame's bitstream of width x height into the
// picture with its top left at (left, top): colours converted first, then
// composited over the background, which so stays exactly the view's colour.
ImageStatus decodeOver(const std::uint8_t *data, std::size_t size, int width, int height, Picture24 &picture,
                       int left, int top, std::uint32_t background, const std::vector<std::uint8_t> &icc,
                       bool inBands)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    int bandRows = height;
    if (inBands && rowBytes * std::size_t(height) > kWholeBgraBytes) {
        const std::size_t budget = std::max(kWholeBgraBytes, picture.byteCount() / 12);
        bandRows = std::clamp(int(budget / rowBytes), 2, height);
    }
    const auto conversion = ColourProfile::toSrgb(icc.data(), icc.size(), ColourProfile::Layout::Bgra);
    if (!inBands)
        return decodeStreaming(data, size, width, height, picture, left, top, background, conversion.get());
    std::vector<std::uint8_t> band(rowBytes * std::size_t(bandRows));
    for (int first = 0; first < height; first += bandRows) {
        const int rows = std::min(bandRows, height - first);
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config))
            return ImageStatus::failure(ImageMessages::kUnsupported, "libwebp version mismatch");
        if (rows < height) {
            config.options.use_cropping = 1;
            config.options.crop_left = 0;
            config.options.crop_top = first;
            config.options.crop_width = width;
            config.options.crop_height = rows;
        }
        config.output.colorspace = MODE_BGRA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = band.data();
        config.output.u.RGBA.stride = int(rowBytes);
        config.output.u.RGBA.size = rowBytes * std::size_t(rows);
        const VP8StatusCode status = WebPDecode(data, size, &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK)
            return failure(status, "cannot decode the picture");
        compositeRows(band.data(), width, rows, conversion.get(), picture, left, top + first, background);
    }
    return ImageStatus::success();
}

void fillWith(Picture24 &picture, std::uint32_t rgb)
{
    picture.fill(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

// A file far smaller than its picture (a flat lossless picture, or a lie) is
// first decoded to a thumbnail: libwebp reads all of it but writes a few
// pixels, so a damaged one is refused before the picture is allocated.
bool thumbnailDecodes(const std::uint8_t *data, std::size_t size, int width, int height)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return false;
    config.options.use_scaling = 1;
    config.options.scaled_width = std::min(width, 16);
    config.options.scaled_height = std::min(height, 16);
    config.output.colorspace = MODE_BGRA;
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    return status == VP8_STATUS_OK;
}

// The first frame as it appears on the canvas: the canvas starts out
// transparent, so outside the frame is the background, and the frame is
// composited over it where it stands. Only the frame is decoded: the
// canvas costs the picture and no more.
ImageStatus decodeAnimated(const WebPDemuxer *demux, Picture24 &out, std::uint32_t background)
{
    const auto width = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
    const auto height = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
    if (!Picture24::sizeAcceptable(width, height))
        return ImageStatus::failure(ImageMessages::kTooLarge, "canvas size out of range");
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux, 1, &frame))
        return ImageStatus::failure(ImageMessages::kCorrupt, "cannot read the animation");
    const WebPData bits = frame.fragment;
    const int left = frame.x_offset, top = frame.y_offset, w = frame.width, h = frame.height;
    WebPDemuxReleaseIterator(&frame);
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || std::uint32_t(left + w) > width ||
        std::uint32_t(top + h) > height)
        return ImageStatus::failure(ImageMessages::kCorrupt, "frame outside the canvas");
    const bool tiny = bits.size * kMaxPixelsPerByte < std::size_t(w) * std::size_t(h);
    if (tiny && !thumbnailDecodes(bits.bytes, bits.size, w, h))
        return ImageStatus::failure(ImageMessages::kCorrupt, "cannot decode the first frame");
    Picture24 picture(static_cast<int>(width), static_cast<int>(height));
    fillWith(picture, background);
    const ImageStatus status =
        decodeOver(bits.bytes, bits.size, w, h, picture, left, top, background, iccProfileOf(demux), tiny);
    if (!status)
        return status;
    out.swap(picture);
    return ImageStatus::success();
}

} // namespace

ImageStatus WebpCodec::decode(const std::uint8_t *data, std::size_t size, Picture24 &out,
                              std::uint32_t background)
{
    // libwebp also takes bare VP8/VP8L bitstreams; no program writes those
    // as files, so only the RIFF container counts as WebP.
    if (!data || size < 16 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
        return ImageStatus::failure(ImageMessages::kCorrupt, "no WebP data");
    try {
        WebPBitstreamFeatures features;
        const VP8StatusCode status = WebPGetFeatures(data, size, &features);
        if (status != VP8_STATUS_OK)
            return failure(status, "not a readable WebP header");
        if (!Picture24::sizeAcceptable(features.width, features.height))
            return ImageStatus::failure(ImageMessages::kTooLarge, "image size out of range");

        // The whole container must be there and sound, with a complete
        // first frame, before anything of the size the header claims is
        // allocated: a few bytes of header alone must not cost hundreds of
        // megabytes of zeroed picture.
        const WebPData bytes = {data, size};
        const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&bytes));
        if (!demux)
            return ImageStatus::failure(ImageMessages::kCorrupt, "incomplete or damaged WebP container");
        WebPIterator frame;
        if (!WebPDemuxGetFrame(demux.get(), 1, &frame))
            return ImageStatus::failure(ImageMessages::kCorrupt, "no picture in the file");
        const bool complete = frame.complete != 0;
        WebPDemuxReleaseIterator(&frame);
        if (!complete)
            return ImageStatus::failure(ImageMessages::kCorrupt, "first frame incomplete");
        if (features.has_animation)
            return decodeAnimated(demux.get(), out, background);
        const std::vector<std::uint8_t> icc = iccProfileOf(demux.get());

        // The picture is the only full-size buffer: libwebp writes into it
        // (without alpha) or a band at a time beside it (with alpha). A
        // photo carries at least a byte for every few dozen pixels; a file
        // far smaller than that is checked on a thumbnail first.
        const std::size_t pixels = std::size_t(features.width) * std::size_t(features.height);
        const bool tiny = size * kMaxPixelsPerByte < pixels;
        if (tiny && !thumbnailDecodes(data, size, features.width, features.height))
            return ImageStatus::failure(ImageMessages::kCorrupt, "cannot decode the picture");
        Picture24 picture(features.width, features.height);
        if (features.has_alpha) {
            const ImageStatus composited =
                decodeOver(data, size, features.width, features.height, picture, 0, 0, background, icc, tiny);
            if (!composited)
                return composited;
        } else {
            WebPDecoderConfig config;
            if (!WebPInitDecoderConfig(&config))
                return ImageStatus::failure(ImageMessages::kUnsupported, "libwebp version mismatch");
            // Flipped, the rows land straight in the bottom-up picture.
            config.options.flip = 1;
            config.output.is_external_memory = 1;
            config.output.colorspace = MODE_BGR;
            config.output.u.RGBA.rgba = picture.bits();
            config.output.u.RGBA.stride = picture.stride();
            config.output.u.RGBA.size = picture.byteCount();
            const VP8StatusCode decoded = WebPDecode(data, size, &config);
            WebPFreeDecBuffer(&config.output);
            if (decoded != VP8_STATUS_OK)
                return failure(decoded, "cannot decode the picture");
            ColourProfile::convertToSrgb(icc.data(), icc.size(), picture);
        }
        out.swap(picture);
        return ImageStatus::success();
    } catch (const std::bad_alloc &) {
        return ImageStatus::failure(ImageMessages::kTooLarge, "out of memory");
    }
}
