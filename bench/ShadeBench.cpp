// The shade chart: recolouring a big hair by lightness, with highlights
// (strand directions and their line integral) and with a Degradê, and the
// chart panel's opening. Run with QT_QPA_PLATFORM=offscreen (set by main
// when unset).
#include "BenchHair.h"
#include "HairRecolour.h"
#include "ParallelRows.h"
#include "ShadeChart.h"
#include "StrandFlow.h"
#include "StrandFlowCache.h"
#include "TShadePanel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

ShadeChart chart()
{
    std::vector<std::string> errors;
    return ShadeChart::Load(QUENDA_BENCH_CHART, errors);
}

const Picture24 &bigHair()
{
    static const Picture24 hair = BenchHair(1200, 1600);
    return hair;
}

ShadeRecipe blonde()
{
    static const ShadeChart c = chart();
    ShadeRecipe r;
    r.shade = *c.Find("9.3");
    r.highlightShade = *c.Find("10.1");
    r.ombreEnd = *c.Find("10.0");
    return r;
}

void threads(benchmark::State &state)
{
    ParallelRows::setMaxThreads(int(state.range(0)));
}

void BM_Recolour1200x1600(benchmark::State &state)
{
    threads(state);
    benchmark::DoNotOptimize(bigHair()); // made once, outside the timing
    const ShadeRecipe r = blonde();
    for (auto _ : state)
        benchmark::DoNotOptimize(HairRecolour::Apply(bigHair(), r));
}
BENCHMARK(BM_Recolour1200x1600)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecolourHighlights1200x1600(benchmark::State &state)
{
    threads(state);
    benchmark::DoNotOptimize(bigHair()); // made once, outside the timing
    ShadeRecipe r = blonde();
    r.highlights = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(HairRecolour::Apply(bigHair(), r));
}
BENCHMARK(BM_RecolourHighlights1200x1600)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first Mechas on a hair: its strand flow is worked out, not found in
// the cache (the benchmark above finds it there after its first run).
void BM_RecolourHighlightsFirst1200x1600(benchmark::State &state)
{
    threads(state);
    benchmark::DoNotOptimize(bigHair()); // made once, outside the timing
    ShadeRecipe r = blonde();
    r.highlights = true;
    for (auto _ : state) {
        StrandFlowCache::Clear();
        benchmark::DoNotOptimize(HairRecolour::Apply(bigHair(), r));
    }
}
BENCHMARK(BM_RecolourHighlightsFirst1200x1600)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two parts of Mechas apart: the strand flow of a hair (once per hair)
// and drawing its strands line by line (every recolour).
std::vector<std::uint16_t> bigHairLightness()
{
    const Picture24 &p = bigHair();
    const std::uint32_t key = p.pixel(0, p.height() - 1);
    std::vector<std::uint16_t> l(std::size_t(p.width()) * p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t c = p.pixel(x, y);
            l[std::size_t(y) * p.width() + x] =
                c == key ? 256
                         : std::uint16_t(
                               HairRecolour::LightnessBin(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)));
        }
    return l;
}

void BM_StrandFlowBuild1200x1600(benchmark::State &state)
{
    const std::vector<std::uint16_t> l = bigHairLightness();
    for (auto _ : state)
        benchmark::DoNotOptimize(StrandFlow(l, 1200, 1600));
}
BENCHMARK(BM_StrandFlowBuild1200x1600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrandRows1200x1600(benchmark::State &state)
{
    const StrandFlow flow(bigHairLightness(), 1200, 1600);
    const StrandFlow::Stripes stripes = StrandFlow::StripesFor(8, 30);
    std::vector<float> row(1200);
    for (auto _ : state)
        for (int y = 0; y < 1600; ++y) {
            flow.Row(y, stripes, row.data());
            benchmark::DoNotOptimize(row.data());
        }
}
BENCHMARK(BM_StrandRows1200x1600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecolourOmbre1200x1600(benchmark::State &state)
{
    threads(state);
    benchmark::DoNotOptimize(bigHair()); // made once, outside the timing
    ShadeRecipe r = blonde();
    r.ombre = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(HairRecolour::Apply(bigHair(), r));
}
BENCHMARK(BM_RecolourOmbre1200x1600)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartPanelOpen(benchmark::State &state)
{
    const ShadeChart c = chart();
    for (auto _ : state) {
        TShadePanel panel(c, [](const QString &t) { return t; });
        panel.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChartPanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
