// "Ajustar ao Rosto" on a 24-megapixel photo of a tilted head once its face
// search is cached: the cache lookup (the photo's fingerprint), the fit,
// the turn and the drawing of the turned hair at the view's size.
#include "FaceFit.h"
#include "ImageFile.h"
#include "Picture24.h"
#include "ShapedHairDrawer.h"
#include "TiltFit.h"
#include "TiltedFaceSearch.h"
#include "TurnedPortrait.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The sample portrait on a 6000 x 4000 backdrop.
Picture24 tiltedPortrait(double degrees)
{
    return TurnedPortrait{"astronaut_eileen_collins.png", 6000, 4000, 0xAAA096, 0.85}.Turned(degrees);
}

void BM_FitTiltedCached24MP(benchmark::State &state)
{
    const Picture24 photo = tiltedPortrait(25);
    TiltedFaceSearch::Find("bench.jpg", photo); // the search, once
    const auto hair = std::make_shared<const Picture24>(600, 800);
    Picture24 view(1600, 1000);
    double roll = 0;
    for (auto _ : state) {
        const auto face = TiltedFaceSearch::Find("bench.jpg", photo);
        if (!face) {
            state.SkipWithError("no face");
            break;
        }
        roll = face->roll;
        const OverlayBounds b = FaceFit::Fit({225, 270, 150, 150}, 600, 800, face->face.face, ViewMapping{});
        const PhotoRect placed = TiltFit::KeepingPoint(
            {double(b.left), double(b.top), double(b.width), double(b.height)}, face->face.face.centerX(),
            face->face.face.centerY(), TiltFit::HairAngle(face->roll, face->rollKnown));
        HairGeometry g;
        g.angle = TiltFit::HairAngle(face->roll, face->rollKnown);
        ShapedHairDrawer::Draw(view, hair, ShapedHairDrawer::Frame(placed, 0, 0, 1600.0 / 6000), g, {},
                               {0, 0, 1600, 1000});
        benchmark::ClobberMemory();
    }
    state.counters["roll"] = roll;
}
BENCHMARK(BM_FitTiltedCached24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first search of a tilted 24-megapixel photo: the upright search
// fails on the eyes, the turned-back candidates follow.
void BM_SearchTilted24MP(benchmark::State &state)
{
    const Picture24 photo = tiltedPortrait(25);
    for (auto _ : state) {
        auto face = TiltedFaceSearch::Detect(photo);
        benchmark::DoNotOptimize(face);
    }
}
BENCHMARK(BM_SearchTilted24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
