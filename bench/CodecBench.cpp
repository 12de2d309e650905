// Decoding speed of the engine's codecs against the bare libraries decoding
// the same bytes from memory, side by side in one run:
//   24-megapixel JPEG (quality 90): libjpeg-turbo into its own buffer vs
//     JpegCodec into the bottom-up picture;
//   24-megapixel PNG: libpng (CRC checks on) vs PngCodec;
//   600 x 800 hair GIF: giflib plus palette lookup vs GifCodec.
// The pictures are generated here, photograph-like: gradients, noise, edges.

#include "BenchPhotograph.h"
#include "GifCodec.h"
#include "ImageFile.h"
#include "JpegCodec.h"
#include "PngCodec.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <memory>
#include <png.h>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Strands of several shades on the white key colour, as the catalogue's.
Picture24 hairPicture(int width, int height)
{
    Picture24 p(width, height);
    p.fill(255, 255, 255);
    std::minstd_rand random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Normalised coordinates in an ellipse centred at half the width and 45% of the
            // height, with radii of 42% of the width and 45% of the height. For width 600 the
            // centre is at x = 300 and the radius is 252 px, so dx lies in (-1, 1) for x from 49
            // to 551.
            const double dx = (x - width / 2.0) / (width * 0.42);
            const double dy = (y - height * 0.45) / (height * 0.45);
            // Pixels outside the ellipse stay white, and so does a band below dy = 0.1 where |dx|
            // < 0.55. That band leaves two separate locks at the sides of the lower half.
            if (dx * dx + dy * dy >= 1.0 || (dy > 0.1 && std::abs(dx) < 0.55))
                continue;
            // Strands run vertically, bent by a sine of period about 145 rows and amplitude 9 px,
            // with 0 to 2 px of jitter from the seeded generator. The fixed seed makes every run
            // encode the same GIF.
            const int strand = int(x + 9 * std::sin(y / 23.0) + random() % 3);
            // Shade is 40 to 87 from the strand, plus up to 40 toward the top, since 1 - dy is in
            // (0, 2). Red gets +30 (capped at 255), green the shade and blue half of it, packed as
            // 0xRRGGBB. For example, shade 80 gives red 110, green 80 and blue 40.
            const int shade = 40 + (strand * 7 % 48) + int(20 * (1 - dy));
            p.setPixel(x, y,
                       (std::uint32_t(std::min(255, shade + 30)) << 16) | (std::uint32_t(shade) << 8) |
                           std::uint32_t(shade / 2));
        }
    return p;
}

struct Samples
{
    std::vector<std::uint8_t> jpeg, png, gif;
    // 6000 x 4000 is the 24-megapixel size that every JPEG and PNG benchmark decodes.
    int width = 6000, height = 4000;

    Samples()
    {
        const Picture24 photo = BenchPhotograph(width, height);
        // Each format is encoded once by the engine's own encoders. A failure throws out of the
        // static initialiser and ends the run, rather than letting the benchmarks measure empty
        // input.
        if (!JpegCodec::encode(photo, 90, jpeg) || !PngCodec::encode(photo, png))
            throw std::runtime_error("cannot make the benchmark pictures");
        if (!GifCodec::encode(hairPicture(600, 800), gif))
            throw std::runtime_error("cannot make the benchmark GIF");
        std::fprintf(stderr, "JPEG %zu bytes, PNG %zu bytes, GIF %zu bytes\n", jpeg.size(), png.size(),
                     gif.size());
    }
};

const Samples &samples()
{
    // Built on the first call, which each benchmark makes before its timed loop, so generating and
    // encoding the samples never enters the figures.
    static const Samples s;
    return s;
}

// The bare library: decode into a buffer of its own, blue-green-red, rows
// from the top, with the library's default error handler.
void bareJpeg(benchmark::State &state)
{
    const auto &bytes = samples().jpeg;
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // JCS_EXT_BGR is a libjpeg-turbo extension, giving the same byte order as the engine's
        // pictures so that both sides produce comparable output.
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        const std::size_t rowBytes = std::size_t(cinfo.output_width) * 3;
        // The buffer is allocated inside the loop for each decode, as the engine must allocate its
        // picture too.
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[rowBytes * cinfo.output_height]);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Rows are written top-down, one scanline per call, at the offset of the scanline's
            // index.
            JSAMPROW row = pixels.get() + rowBytes * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.get());
    }
}

void ourJpeg(benchmark::State &state)
{
    const auto &bytes = samples().jpeg;
    for (auto _ : state) {
        Picture24 picture;
        if (!ImageFile::decode(bytes.data(), bytes.size(), ImageFormat::Jpeg, picture))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(picture.bits());
    }
}

// What a first sight of a big JPEG could cost: the smallest DCT scale whose
// result covers a box (argument: the box's width; 1904 is a 1080p photo
// view's client width, 1500 and 750 give the scales 2/8 and 1/8 of the
// 6000 x 4000 picture), against the full decode above.
void scaledJpeg(benchmark::State &state)
{
    const auto &bytes = samples().jpeg;
    const int boxWidth = int(state.range(0));
    // Boxes other than 1904 keep the photo's 3:2 shape: 1500 gives 1500 x 1000 and 750 gives 750 x
    // 500.
    const int boxHeight = boxWidth == 1904 ? 1064 : boxWidth * 2 / 3;
    int decodedWidth = 0;
    for (auto _ : state) {
        Picture24 picture;
        if (!JpegCodec::decodeScaled(bytes.data(), bytes.size(), boxWidth, boxHeight, picture))
            state.SkipWithError("decode failed");
        decodedWidth = picture.width();
        benchmark::DoNotOptimize(picture.bits());
    }
    // The width of the last decode shows the scale the codec chose for the box.
    state.counters["width"] = decodedWidth;
}

struct PngSource
{
    const std::uint8_t *data;
    std::size_t pos;
};

// Bytes are fed to libpng straight from memory, advancing the cursor by each request.
void readPng(png_structp png, png_bytep out, png_size_t n)
{
    auto *s = static_cast<PngSource *>(png_get_io_ptr(png));
    std::memcpy(out, s->data + s->pos, n); // the input is known to be whole
    s->pos += n;
}

void barePng(benchmark::State &state)
{
    const auto &bytes = samples().png;
    for (auto _ : state) {
        PngSource source{bytes.data(), 0};
        // No error or warning callbacks are given, so libpng's defaults apply, including its CRC
        // checks.
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &source, readPng);
        png_read_info(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[rowBytes * height]);
        // No transforms are set, so each row is copied in the file's own layout, rowBytes long.
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels.get() + rowBytes * y, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
}

void ourPng(benchmark::State &state)
{
    const auto &bytes = samples().png;
    for (auto _ : state) {
        Picture24 picture;
        if (!ImageFile::decode(bytes.data(), bytes.size(), ImageFormat::Png, picture))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(picture.bits());
    }
}

struct GifSource
{
    const std::uint8_t *data;
    std::size_t size, pos;
};

int readGif(GifFileType *gif, GifByteType *out, int n)
{
    auto *s = static_cast<GifSource *>(gif->UserData);
    // The copy is clamped to the bytes left, so a read past the end returns fewer bytes instead of
    // overrunning the buffer.
    const std::size_t k = std::min<std::size_t>(std::size_t(n), s->size - s->pos);
    std::memcpy(out, s->data + s->pos, k);
    s->pos += k;
    return int(k);
}

void bareGif(benchmark::State &state)
{
    const auto &bytes = samples().gif;
    for (auto _ : state) {
        GifSource source{bytes.data(), bytes.size(), 0};
        int error = 0;
        GifFileType *gif = DGifOpen(&source, readGif, &error);
        // Decodes every frame into SavedImages; only the first frame is converted below.
        DGifSlurp(gif);
        const SavedImage &image = gif->SavedImages[0];
        // A frame's own colour map takes precedence over the screen's global one.
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const int w = gif->SWidth, h = gif->SHeight;
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(w) * h * 3]);
        std::uint8_t *dst = pixels.get();
        // Each palette index becomes three bytes in blue-green-red order, matching the JPEG
        // buffer's layout.
        for (int i = 0; i < w * h; ++i, dst += 3) {
            const GifColorType &c = map->Colors[image.RasterBits[i]];
            dst[0] = c.Blue;
            dst[1] = c.Green;
            dst[2] = c.Red;
        }
        DGifCloseFile(gif, &error);
        benchmark::DoNotOptimize(pixels.get());
    }
}

void ourGif(benchmark::State &state)
{
    const auto &bytes = samples().gif;
    for (auto _ : state) {
        Picture24 picture;
        if (!ImageFile::decode(bytes.data(), bytes.size(), ImageFormat::Gif, picture))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(picture.bits());
    }
}

} // namespace

// Wall-clock time is reported, so any threads the codecs use internally are counted.
BENCHMARK(bareJpeg)->Name("jpeg_24mp/libjpeg_turbo")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ourJpeg)->Name("jpeg_24mp/JpegCodec")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scaledJpeg)
    ->Name("jpeg_24mp/JpegCodec_scaled_to_view")
    ->Arg(1904)
    ->Arg(1500)
    ->Arg(750)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(barePng)->Name("png_24mp/libpng")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ourPng)->Name("png_24mp/PngCodec")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bareGif)->Name("gif_600x800/giflib")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ourGif)->Name("gif_600x800/GifCodec")->Unit(benchmark::kMillisecond)->UseRealTime();

// The library's standard main parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
