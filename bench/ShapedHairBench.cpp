// Drawing a turned and bent 1200 x 1600 hair at the size it takes in a
// 1080p view, as a drag of the rotation grip or of a control point redraws
// it: into the photo (the renderer's path) and as the screen's layer.
#include "BenchHair.h"
#include "ShapedHairDrawer.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

HairGeometry turnedAndBent()
{
    HairGeometry g;
    g.angle = 17;
    g.offsets[1] = {0.02, -0.04};
    g.offsets[5] = {0.05, 0.03};
    g.offsets[10] = {-0.04, 0.02};
    g.offsets[14] = {0.0, 0.06};
    return g;
}

// The hair 900 view pixels tall, as a fitted hair on a 1080p screen.
const PhotoRect kFrame{610, 60, 675, 900};

void BM_DrawTurnedBentHair1080p(benchmark::State &state)
{
    const auto hair = std::make_shared<const Picture24>(BenchHair(1200, 1600));
    Picture24 view = BenchNoisyPhoto(1920, 1080);
    const HairGeometry g = turnedAndBent();
    const ShapedLook look{false, state.range(0) != 0, false};
    ShapedHairDrawer::Draw(view, hair, kFrame, g, look, {0, 0, 1920, 1080}); // the kept copies
    for (auto _ : state) {
        ShapedHairDrawer::Draw(view, hair, kFrame, g, look, {0, 0, 1920, 1080});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTurnedBentHair1080p)->Arg(0)->Arg(1)->ArgName("soft")->Unit(benchmark::kMillisecond);
// The CPU time of both threads: on a quiet 2-core machine the wall time is
// about half of it; on a loaded one the wall time says little.
BENCHMARK(BM_DrawTurnedBentHair1080p)
    ->Name("BM_DrawTurnedBentHair1080p_AllThreads")
    ->Arg(0)
    ->ArgName("soft")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ScreenLayerTurnedBentHair1080p(benchmark::State &state)
{
    const auto hair = std::make_shared<const Picture24>(BenchHair(1200, 1600));
    const HairGeometry g = turnedAndBent();
    const PixelRect box = ShapedHairDrawer::Bounds(kFrame, g);
    std::vector<std::uint32_t> layer(std::size_t(box.width) * box.height);
    const ShapedLook look{false, state.range(0) != 0, false};
    ShapedHairDrawer::DrawPremultiplied(layer.data(), box.width, box, hair, kFrame, g, look);
    for (auto _ : state) {
        ShapedHairDrawer::DrawPremultiplied(layer.data(), box.width, box, hair, kFrame, g, look);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenLayerTurnedBentHair1080p)->Arg(0)->Arg(1)->ArgName("soft")->Unit(benchmark::kMillisecond);

// The first drawing of a hair also builds its premultiplied copies.
void BM_DrawTurnedBentHairCold(benchmark::State &state)
{
    const auto hair = std::make_shared<const Picture24>(BenchHair(1200, 1600));
    Picture24 view = BenchNoisyPhoto(1920, 1080);
    const HairGeometry g = turnedAndBent();
    for (auto _ : state) {
        ShapedHairDrawer::ClearCache();
        ShapedHairDrawer::Draw(view, hair, kFrame, g, {false, false, false}, {0, 0, 1920, 1080});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTurnedBentHairCold)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
