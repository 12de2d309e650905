// What an autosave costs the user-interface thread: the copy of the open
// compositions into a document (models share their pictures) and the start
// of the thread that writes it; and, beside it, the photo comparison a
// window makes when its model is read (Model() looks for changes made to
// the photo in place), once per composition.

#include "BenchHair.h"
#include "CompositionModel.h"
#include "ConsultationDocument.h"

#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace {

std::vector<CompositionModel> fourCompositions()
{
    const auto photo = CompositionModel::Share(BenchNoisyPhoto(6000, 4000));
    const auto hair = CompositionModel::Share(BenchHair(900, 1100));
    std::vector<CompositionModel> models(4);
    for (std::size_t i = 0; i < models.size(); ++i) {
        models[i].SetPhoto("/salao/fotos/cliente.jpg", photo);
        models[i].SetHair({"Quenda5", "2", int(i) + 1, "/salao/Quenda5/2/1.GIF"}, hair);
        models[i].SetPlacement({1000.5 + double(i), 800.25, 2000, 2400});
        models[i].SetHairVisible(true);
    }
    return models;
}

// The copy and the hand-off to the writing thread; the thread itself runs
// elsewhere and is joined outside the timing.
void BM_AutosaveCopyFourCompositions24MP(benchmark::State &state)
{
    const std::vector<CompositionModel> models = fourCompositions();
    for (auto _ : state) {
        ConsultationDocument document;
        for (const CompositionModel &m : models)
            document.compositions.push_back({m, WindowArrangement{}});
        document.active = 0;
        std::thread writer(
            [d = std::move(document)]() mutable { benchmark::DoNotOptimize(d.compositions.size()); });
        state.PauseTiming();
        writer.join();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveCopyFourCompositions24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The photo comparison of one window's Model() on a 24 MP photo.
void BM_ModelReadPhotoCompare24MP(benchmark::State &state)
{
    const Picture24 a = BenchNoisyPhoto(6000, 4000);
    const Picture24 b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_ModelReadPhotoCompare24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
