// Drawing a whole composition from its model: a 6000 x 4000 photograph with
// a 1200 x 1600 hair laid over it at 1.6 times its size (the face of a
// 24-megapixel portrait), beside encoding the same picture as a quality-90
// JPEG with the program's codec (libjpeg-turbo). The export writes that JPEG
// right after drawing, so the encode is the yardstick for the drawing.

#include "BenchHair.h"
#include "CompositionExport.h"
#include "CompositionRenderer.h"
#include "HairSoftEdge.h"
#include "ImageFile.h"
#include "JpegCodec.h"
#include "ParallelRows.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const CompositionModel &model(bool soft)
{
    static const CompositionModel base = [] {
        CompositionModel m;
        m.SetPhoto("foto.jpg", CompositionModel::Share(BenchNoisyPhoto(6000, 4000)));
        m.SetHair({"Quenda5", "0", 1, "1.GIF"}, CompositionModel::Share(BenchHair(1200, 1600)));
        m.SetPlacement({2040.5, 700.25, 1920, 2560});
        m.SetHairVisible(true);
        return m;
    }();
    static CompositionModel hard = base, smooth = [] {
        CompositionModel m = base;
        m.SetSoftEdges(true);
        return m;
    }();
    return soft ? smooth : hard;
}

void render(benchmark::State &state, bool soft, bool fresh)
{
    ParallelRows::setMaxThreads(int(state.range(0)));
    const CompositionModel &m = model(soft);
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    Picture24 out;
    CompositionRenderer::Render(m, whole, out);
    for (auto _ : state) {
        if (fresh)
            out = Picture24();
        CompositionRenderer::Render(m, whole, out);
        benchmark::DoNotOptimize(out.bits());
    }
    ParallelRows::setMaxThreads(2);
}

void BM_Render24MP_Hard(benchmark::State &state)
{
    render(state, false, false);
}
void BM_Render24MP_Soft(benchmark::State &state)
{
    render(state, true, false);
}
void BM_Render24MP_SoftFreshTarget(benchmark::State &state)
{
    render(state, true, true);
}

// The way the export was drawn before the model: a copy of the photo, then
// the hair resampled through a float picture of its whole drawn size.
void BM_CopyAndCompose24MP_Before(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    const PhotoRect &at = m.Placement();
    for (auto _ : state) {
        Picture24 out = *m.CurrentPhoto();
        HairSoftEdge::Compose(out, *m.HairPicture(), int(at.left), int(at.top), int(at.width),
                              int(at.height));
        benchmark::DoNotOptimize(out.bits());
    }
}

void BM_JpegEncode24MP(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    const Picture24 picture = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        const ImageStatus status = JpegCodec::encode(picture, 90, bytes);
        if (!status)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The whole of "Salvar em Alta Resolução" but the disk, as the program
// does it (only the hair's rectangle drawn, the other lines handed to the
// encoder straight from the photo), beside its yardstick: libjpeg-turbo
// encoding the same pixels at the same quality, as cjpeg would. The
// earlier way drew the whole picture first.
constexpr int kExportQuality = 92;

void BM_Export24MP(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        CompositionExport rows(m);
        if (!JpegCodec::encode(rows, kExportQuality, bytes))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void BM_Export24MP_WholePictureFirst(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        const Picture24 picture = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
        if (!JpegCodec::encode(picture, kExportQuality, bytes))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_Export24MP_EncodeAlone(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    const Picture24 picture = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        if (!JpegCodec::encode(picture, kExportQuality, bytes))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// Whole commands, the way a user would compare them: the program's export
// written to a file beside cjpeg (libjpeg-turbo's own command) turning the
// same pixels, read from a PPM file, into a file at the same quality. Both
// in CPU time (user + system, every thread; cjpeg's as a finished child).
double cpuSeconds(const rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string scratchFile(const char *name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("quenda-bench-") + std::to_string(::getpid()) + name))
        .string();
}

void BM_ExportToFile24MP(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    const std::string out = scratchFile("-export.jpg");
    SaveOptions options;
    options.jpegQuality = kExportQuality;
    for (auto _ : state) {
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        CompositionExport rows(m);
        if (!ImageFile::save(out, rows, options))
            state.SkipWithError("save failed");
        ::getrusage(RUSAGE_SELF, &after);
        state.SetIterationTime(cpuSeconds(after) - cpuSeconds(before));
    }
    std::filesystem::remove(out);
}

void BM_CjpegSamePixels24MP(benchmark::State &state)
{
    const CompositionModel &m = model(true);
    const Picture24 picture = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    const std::string in = scratchFile("-same.ppm"), out = scratchFile("-cjpeg.jpg");
    {
        std::FILE *f = std::fopen(in.c_str(), "wb");
        std::fprintf(f, "P6\n%d %d\n255\n", picture.width(), picture.height());
        std::vector<std::uint8_t> rgb(std::size_t(3) * picture.width());
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t *bgr = picture.scanLine(y);
            for (std::size_t i = 0; i < rgb.size(); i += 3) {
                rgb[i] = bgr[i + 2];
                rgb[i + 1] = bgr[i + 1];
                rgb[i + 2] = bgr[i];
            }
            std::fwrite(rgb.data(), 1, rgb.size(), f);
        }
        std::fclose(f);
    }
    const std::string quality = std::to_string(kExportQuality);
    char *argv[] = {const_cast<char *>("cjpeg"),
                    const_cast<char *>("-quality"),
                    const_cast<char *>(quality.c_str()),
                    const_cast<char *>("-outfile"),
                    const_cast<char *>(out.c_str()),
                    const_cast<char *>(in.c_str()),
                    nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawnp(&child, "cjpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cjpeg is not installed (libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        rusage used{};
        ::wait4(child, &status, 0, &used);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cjpeg failed");
        state.SetIterationTime(cpuSeconds(used));
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

} // namespace

BENCHMARK(BM_ExportToFile24MP)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CjpegSamePixels24MP)->Unit(benchmark::kMillisecond)->UseManualTime();
// Process CPU time, the helper thread's included: the machine is shared.
BENCHMARK(BM_Export24MP)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Export24MP_WholePictureFirst)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Export24MP_EncodeAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Render24MP_Hard)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render24MP_Soft)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render24MP_SoftFreshTarget)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAndCompose24MP_Before)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncode24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
