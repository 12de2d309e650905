// Hiding the client's own hair: one brush stroke filled on a 24-megapixel
// photo (goal: 150 ms), by both fill methods, for a usual and a wide
// stroke; and how close each method's fill comes to what the brush hid, on
// the sample portraits (counter "error": mean absolute difference per
// channel over the covered pixels, over a fixed set of strokes).

#include "BenchPhotograph.h"
#include "ClientHairLayer.h"
#include "CompositionModel.h"
#include "CompositionRenderer.h"
#include "ImageFile.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

const Picture24 &photo24()
{
    static const Picture24 p = BenchPhotograph(6000, 4000);
    return p;
}

// A curved stroke across the temple region of the photo, as a hand makes
// it: `length` photo pixels long, radius `radius`.
BrushStroke templeStroke(double radius, double length)
{
    BrushStroke s;
    s.radius = radius;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        s.points.push_back({2200 + 0.3 * length * std::sin(t * 3), 1200 + length * t});
    }
    return s;
}

PhotoInpaint::Method methodOf(const benchmark::State &state)
{
    static constexpr PhotoInpaint::Method kMethods[] = {
        PhotoInpaint::Method::Telea, PhotoInpaint::Method::NavierStokes, PhotoInpaint::Method::Patches};
    return kMethods[state.range(0)];
}

const char *methodName(const benchmark::State &state)
{
    static constexpr const char *kNames[] = {"telea", "navier-stokes", "patches"};
    return kNames[state.range(0)];
}

// At the usual zoom of a 24 MP photo on the screen (about 1 : 5), the
// default brush of 16 screen pixels is 80 photo pixels; a wide one 120
// screen pixels is 600.
void BM_Stroke24MP(benchmark::State &state)
{
    const Picture24 &photo = photo24();
    const BrushStroke stroke = templeStroke(double(state.range(1)), 1500);
    for (auto _ : state) {
        ClientHairLayer layer;
        layer.AddStroke(photo, stroke, methodOf(state));
        benchmark::DoNotOptimize(layer.Patches().back());
    }
    state.SetLabel(methodName(state));
}
BENCHMARK(BM_Stroke24MP)->ArgsProduct({{0, 1, 2}, {80, 600}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The export of a 24 MP composition with ten strokes in its layer, beside
// the same without them (the layer's cost when drawing).
void BM_Export24MPWithLayer(benchmark::State &state)
{
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photo24()));
    if (state.range(0)) {
        ClientHairLayer layer;
        for (int i = 0; i < 10; ++i) {
            BrushStroke s = templeStroke(80, 1200);
            for (StrokePoint &p : s.points)
                p.x += 300 * i;
            layer.AddStroke(photo24(), s);
        }
        m.SetClientHair(layer);
    }
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    Picture24 out;
    for (auto _ : state) {
        CompositionRenderer::Render(m, whole, out);
        benchmark::DoNotOptimize(out.bits());
    }
    state.SetLabel(state.range(0) ? "ten strokes" : "no layer");
}
BENCHMARK(BM_Export24MPWithLayer)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Strokes laid at random (seeded) over a portrait hide pixels whose true
// colours are known; the error is how far the fill lands from them.
void BM_FillError(benchmark::State &state)
{
    static const char *kPortraits[] = {QUENDA_BENCH_PHOTOS "/astronaut_eileen_collins.png",
                                       QUENDA_BENCH_PHOTOS "/grace_hopper.jpg"};
    Picture24 photo;
    if (!ImageFile::load(kPortraits[state.range(1)], photo)) {
        state.SkipWithError("portrait not found");
        return;
    }
    double error = 0;
    for (auto _ : state) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.15, 0.85), turn(-1, 1);
        double sum = 0;
        long count = 0;
        for (int k = 0; k < 40; ++k) {
            BrushStroke s;
            s.radius = 4 + (k % 4) * 3;
            double x = at(random) * photo.width(), y = at(random) * photo.height();
            for (int i = 0; i < 8; ++i) {
                s.points.push_back({x, y});
                x += 6 * turn(random);
                y += 8;
            }
            ClientHairLayer layer;
            layer.AddStroke(photo, s, methodOf(state));
            const ClientHairLayer::PatchPtr &p = layer.Patches().back();
            if (!p)
                continue;
            for (int yy = 0; yy < p->box.height; ++yy)
                for (int xx = 0; xx < p->box.width; ++xx) {
                    if (!p->Covers(p->box.left + xx, p->box.top + yy))
                        continue;
                    const std::uint32_t a = p->pixels.pixel(xx, yy);
                    const std::uint32_t b = photo.pixel(p->box.left + xx, p->box.top + yy);
                    for (int c = 0; c < 24; c += 8)
                        sum += std::abs(int(a >> c & 0xFF) - int(b >> c & 0xFF));
                    count += 3;
                }
        }
        error = sum / double(std::max(1L, count));
    }
    state.counters["error"] = error;
    state.SetLabel(std::string(methodName(state)) + " " + (state.range(1) == 0 ? "astronaut" : "hopper"));
}
BENCHMARK(BM_FillError)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
