// Her own hair on a 24-megapixel portrait (the sample portrait enlarged):
// finding it (goal 1.5 s on two cores), hiding it (goal 1 s), and
// recolouring it at the size a view shows (goal 30 ms a step).

#include "FaceDetector.h"
#include "ImageFile.h"
#include "OpenCvPicture.h"
#include "OwnHairFill.h"
#include "OwnHairMask.h"
#include "OwnHairRecolour.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <sys/resource.h>

namespace {

double processCpuSeconds()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

struct Portrait
{
    Picture24 photo;
    OwnHairSeed seed;
};

Portrait portraitAt(double scale)
{
    Picture24 small;
    ImageFile::load(QUENDA_BENCH_PHOTOS "/astronaut_eileen_collins.png", small);
    const auto face = FaceDetector::Detect(small);
    const cv::Mat m = OpenCvPicture::Region(small, {0, 0, small.width(), small.height()});
    cv::Mat big;
    cv::resize(m, big, {}, scale, scale, cv::INTER_CUBIC);
    Portrait p;
    p.photo = Picture24(big.cols, big.rows);
    OpenCvPicture::Store(big, p.photo, {0, 0, big.cols, big.rows});
    if (face) {
        p.seed = OwnHairSeed::FromFace(*face);
        const double kx = double(big.cols) / small.width(), ky = double(big.rows) / small.height();
        p.seed.face = {p.seed.face.x * kx, p.seed.face.y * ky, p.seed.face.width * kx,
                       p.seed.face.height * ky};
        p.seed.leftEye = {p.seed.leftEye.x * kx, p.seed.leftEye.y * ky};
        p.seed.rightEye = {p.seed.rightEye.x * kx, p.seed.rightEye.y * ky};
    }
    return p;
}

const Portrait &portrait24()
{
    static const Portrait p = portraitAt(4899.0 / 512); // 4899 x 4899
    return p;
}

const Portrait &portraitView()
{
    static const Portrait p = portraitAt(1200.0 / 512);
    return p;
}

void BM_FindHair24MP(benchmark::State &state)
{
    const Portrait &p = portrait24();
    cv::setNumThreads(int(state.range(0)));
    for (auto _ : state) {
        OwnHairMask mask = OwnHairMask::Find(p.photo, p.seed);
        benchmark::DoNotOptimize(mask);
        if (!mask.IsSure())
            state.SkipWithError("no hair found");
    }
    cv::setNumThreads(-1);
}
BENCHMARK(BM_FindHair24MP)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// All of her hair hidden: no new hair covers any of it.
void BM_HideHair24MP(benchmark::State &state)
{
    const Portrait &p = portrait24();
    const HairMatte hair = OwnHairMask::Find(p.photo, p.seed).Matte();
    cv::setNumThreads(2);
    for (auto _ : state) {
        Picture24 out = OwnHairFill::Hide(p.photo, hair, HairMatte{}, &p.seed);
        benchmark::DoNotOptimize(out);
    }
    cv::setNumThreads(-1);
    state.counters["hidden_MP"] = double(hair.box.width) * hair.box.height / 1e6;
}
BENCHMARK(BM_HideHair24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a look lays over the photo to hide her hair (made once per photo,
// under whatever hair the look shows): the fill and its weights only.
void BM_HidingPatch24MP(benchmark::State &state)
{
    const Portrait &p = portrait24();
    const HairMatte hair = OwnHairMask::Find(p.photo, p.seed).Matte();
    cv::setNumThreads(2);
    // On a shared machine the wall clock waits for others: the work of all
    // threads together tells what two free cores would take (about half).
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        HidePatch patch = OwnHairFill::Hiding(p.photo, hair, HairMatte{}, &p.seed);
        benchmark::DoNotOptimize(patch);
        if (patch.IsEmpty())
            state.SkipWithError("nothing hidden");
    }
    state.counters["all_threads_cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 /
                                           double(std::max<benchmark::IterationCount>(1, state.iterations()));
    cv::setNumThreads(-1);
}
BENCHMARK(BM_HidingPatch24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One step of a shade drag: the view-sized photo recoloured under her matte.
void BM_RecolourViewStep(benchmark::State &state)
{
    const Portrait &p = portraitView();
    const HairMatte hair = OwnHairMask::Find(p.photo, p.seed).Matte();
    ShadeRecipe a, b;
    a.shade = {7, "1", "Louro Médio Acinzentado", 0x8F8270, 25, 0.45};
    b.shade = {3, "0", "Castanho Escuro", 0x4C4034};
    bool flip = false;
    for (auto _ : state) {
        Picture24 out = OwnHairRecolour::Apply(p.photo, hair, flip ? a : b);
        benchmark::DoNotOptimize(out);
        flip = !flip;
    }
    state.counters["view_MP"] = double(p.photo.width()) * p.photo.height() / 1e6;
}
BENCHMARK(BM_RecolourViewStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
