// What an autosave costs the user-interface thread: the copy of the open
// compositions into a document (models share their pictures) and the start
// of the thread that writes it; beside it, the photo comparison a window
// made when its model was read, before its changes became operations, once
// per composition; and the whole of it as the program does
// it, taking the models from four real composition windows of one 24 MP
// photo (offscreen platform).

#include "BenchHair.h"
#include "BenchSalon.h"
#include "CompositionModel.h"
#include "ConsultationDocument.h"
#include "ProgramWindows.h"
#include "RecoveryWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"
#include "TMenuItem.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>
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

// A salon with a small catalogue and one 24 MP photo open in four
// compositions: the photo, the hair inserted, and two replays, one of them
// with its photo recoloured in place as the colour panel does.
struct FourWindows
{
    QTemporaryDir dir;
    FourWindows()
    {
        BenchOpenSalonWith24MPPhoto(dir.path());
        F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
        F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
        // The last one's photo changed in place, as the colour panel does.
        Picture24 &shown = F_HAIR->ActiveComposition()->PhotoView()->Bitmap();
        for (int x = 0; x < 500; ++x)
            shown.setPixel(x, 10, 0x8040C0);
        F_HAIR->ActiveComposition()->TakeColourPanelResult(false, false);
        QCoreApplication::processEvents();
    }
    ~FourWindows() { ProgramWindows::Destroy(); }
};

std::unique_ptr<FourWindows> g_windows;

// The whole user-interface part of an autosave: every window's model read
// (its photo checked for changes in place), the copy into a document and
// the hand-off to the writing thread.
void BM_AutosaveFromFourWindows24MP(benchmark::State &state)
{
    if (!g_windows)
        g_windows = std::make_unique<FourWindows>();
    if (F_HAIR->CompositionCount() != 4) {
        state.SkipWithError("four compositions were not opened");
        return;
    }
    for (auto _ : state) {
        Autosave::State taken = RecoveryWindows::Snapshot(*F_HAIR);
        std::thread writer([t = std::move(taken)]() mutable {
            benchmark::DoNotOptimize(t.document.compositions.size());
            t = Autosave::State();
        });
        state.PauseTiming();
        writer.join();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveFromFourWindows24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void handOff(Autosave::State taken)
{
    std::thread writer([t = std::move(taken)]() mutable {
        benchmark::DoNotOptimize(t.document.compositions.size());
        t = Autosave::State();
    });
    writer.join();
}

/** One autosave's user-interface part timed; its state then goes to a
 *  writer thread as the autosave's does, untimed. */
void timedSnapshot(benchmark::State &state)
{
    Autosave::State taken = RecoveryWindows::Snapshot(*F_HAIR);
    state.PauseTiming();
    handOff(std::move(taken));
    state.ResumeTiming();
}

// As above, with one composition's photo recoloured in place (a band at
// the top, as a brush or the colour panel leaves it) since the last one.
void BM_AutosaveFromFourWindowsOnePhotoChanged24MP(benchmark::State &state)
{
    if (!g_windows)
        g_windows = std::make_unique<FourWindows>();
    TF_FILHO *c = F_HAIR->ActiveComposition();
    int shade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Picture24 &shown = c->PhotoView()->Bitmap();
        ++shade;
        for (int y = 100; y < 140; ++y)
            for (int x = 2000; x < 2400; ++x)
                shown.setPixel(x, y, 0x102030u * std::uint32_t(shade & 7));
        // As the colour panel tells its window when it is done.
        c->TakeColourPanelResult(false, false);
        state.ResumeTiming();
        timedSnapshot(state);
    }
}
BENCHMARK(BM_AutosaveFromFourWindowsOnePhotoChanged24MP)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

// One composition's photo given back as it was (an Undo leaves the same
// pixels in a block of the window's own). The first autosave after it
// compares them; with `firstTimed` false, that one runs untimed and the
// next is timed.
void autosaveAfterUndo(benchmark::State &state, bool firstTimed)
{
    if (!g_windows)
        g_windows = std::make_unique<FourWindows>();
    TF_FILHO *c = F_HAIR->ActiveComposition();
    for (auto _ : state) {
        state.PauseTiming();
        Picture24 same = *c->Model().CurrentPhoto();
        same.detach();
        c->PhotoView()->Bitmap() = std::move(same);
        if (!firstTimed)
            handOff(RecoveryWindows::Snapshot(*F_HAIR));
        state.ResumeTiming();
        timedSnapshot(state);
    }
}
void BM_AutosaveFromFourWindowsAfterUndo24MP(benchmark::State &state)
{
    autosaveAfterUndo(state, false);
}
void BM_AutosaveFromFourWindowsFirstAfterUndo24MP(benchmark::State &state)
{
    autosaveAfterUndo(state, true);
}
BENCHMARK(BM_AutosaveFromFourWindowsFirstAfterUndo24MP)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

BENCHMARK(BM_AutosaveFromFourWindowsAfterUndo24MP)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_windows.reset();
    benchmark::Shutdown();
    return 0;
}
