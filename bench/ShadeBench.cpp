// The shade chart: recolouring a big hair by lightness, with highlights
// (strand directions and their line integral) and with a Degradê, and the
// chart panel's opening. Run with QT_QPA_PLATFORM=offscreen (set by main
// when unset).
#include "BenchHair.h"
#include "HairRecolour.h"
#include "ParallelRows.h"
#include "ShadeChart.h"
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
