// "Ajustar ao Rosto" on a 24-megapixel photo of a tilted head once its face
// search is cached: the cache lookup (the photo's fingerprint), the fit,
// the turn and the drawing of the turned hair at the view's size.
#include "FaceFit.h"
#include "ImageFile.h"
#include "Picture24.h"
#include "ShapedHairDrawer.h"
#include "TiltFit.h"
#include "TiltedFaceSearch.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The sample portrait enlarged and turned by `degrees` onto a 6000 x 4000
// backdrop.
Picture24 tiltedPortrait(double degrees)
{
    Picture24 source;
    ImageFile::load(std::string(QUENDA_BENCH_PHOTOS) + "/astronaut_eileen_collins.png", source);
    const int width = 6000, height = 4000;
    Picture24 out(width, height);
    out.fill(170, 160, 150);
    const double scale = 0.85 * std::min(double(width) / source.width(), double(height) / source.height());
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
