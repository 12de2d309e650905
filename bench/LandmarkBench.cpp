// The face's 68 landmarks on a 24-megapixel photo once the model is loaded:
// the detector on the reduced copy and the points on the face's copy, for a
// level head and for one turned by 30 degrees (the turned copies searched
// too). The model's load is measured once, with the memory it adds.
#include "ImageFile.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "Picture24.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The sample portrait enlarged evenly and turned by `degrees` onto a
// 4000 x 6000 backdrop, the head about a third of the height.
Picture24 portrait24MP(double degrees)
{
    Picture24 source;
    ImageFile::load(std::string(QUENDA_BENCH_PHOTOS) + "/grace_hopper.jpg", source);
    const int width = 4000, height = 6000;
    Picture24 out(width, height);
    out.fill(90, 110, 160);
    const double scale = 0.95 * std::min(double(width) / source.width(), double(height) / source.height());
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            const double sx = (c * dx + s * dy) / scale + source.width() / 2.0;
            const double sy = (-s * dx + c * dy) / scale + source.height() / 2.0;
            if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
                out.setPixel(x, y, source.pixel(int(sx), int(sy)));
        }
    return out;
}

void BM_LandmarkModelLoad(benchmark::State &state)
{
    std::int64_t added = 0;
    for (auto _ : state) {
        LandmarkModel model(LandmarkModel::Shared().Path());
        if (!model.Wait()) {
            state.SkipWithError("no landmark model (libdlib-data)");
            break;
        }
        added = model.MemoryAdded();
    }
    state.counters["MB_added"] = double(added) / 1048576.0;
}
BENCHMARK(BM_LandmarkModelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void landmarks24MP(benchmark::State &state, double degrees)
{
    const Picture24 photo = portrait24MP(degrees);
    if (!LandmarkModel::Shared().Wait()) {
        state.SkipWithError("no landmark model (libdlib-data)");
        return;
    }
    double roll = 0;
    for (auto _ : state) {
        const auto face = LandmarkSearch::Detect(photo);
        if (!face) {
            state.SkipWithError("no face");
            break;
        }
        roll = face->roll;
        benchmark::DoNotOptimize(face);
    }
    state.counters["roll"] = roll;
}

void BM_Landmarks24MP(benchmark::State &state)
{
    landmarks24MP(state, 0);
}
BENCHMARK(BM_Landmarks24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LandmarksTurned30_24MP(benchmark::State &state)
{
    landmarks24MP(state, 30);
}
BENCHMARK(BM_LandmarksTurned30_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
