// The face's 68 landmarks on a 24-megapixel photo once the model is loaded:
// the detector on the reduced copy and the points on the face's copy, for a
// level head and for one turned by 30 degrees (the turned copies searched
// too). The model's load is measured once, with the memory it adds.
#include "ImageFile.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "Picture24.h"
#include "TurnedPortrait.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The sample portrait on a 4000 x 6000 backdrop, the head about a third of
// the height.
Picture24 portrait24MP(double degrees)
{
    return TurnedPortrait{"grace_hopper.jpg", 4000, 6000, 0x5A6EA0, 0.95}.Turned(degrees);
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
