// A composition window as a view of its document: what reading its look
// costs (the autosave, the print and the consultation read it all the
// time), and what one change costs from the operation to the picture at
// the view's size. One real window on a 24 MP photo (offscreen platform),
// and the document alone beside it.

#include "BenchHair.h"
#include "BenchSalon.h"
#include "CompositionDocument.h"
#include "CompositionRenderer.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A salon with two hairs per category and one 24 MP photo with a hair.
struct OneWindow
{
    QTemporaryDir dir;
    TF_FILHO *composition = nullptr;
    OneWindow()
    {
        BenchOpenSalonWith24MPPhoto(dir.path());
        composition = F_HAIR->ActiveComposition();
        if (composition)
            composition->SetClientSize(1000, 700);
        QCoreApplication::processEvents();
    }
    ~OneWindow() { ProgramWindows::Destroy(); }
};

std::unique_ptr<OneWindow> g_window;

TF_FILHO *window(benchmark::State &state)
{
    if (!g_window)
        g_window = std::make_unique<OneWindow>();
    if (!g_window->composition)
        state.SkipWithError("the composition was not opened");
    return g_window->composition;
}

// Reading a 24 MP window's look, as the autosave does every few seconds.
void BM_ModelRead24MP(benchmark::State &state)
{
    TF_FILHO *c = window(state);
    if (!c)
        return;
    c->Model(); // the photo decoded and joined once
    for (auto _ : state)
        benchmark::DoNotOptimize(&c->Model());
}
BENCHMARK(BM_ModelRead24MP)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One change in the window, from the command to the overlay drawn again
// at the view's size: a step of the hair's history back and forward.
void BM_WindowStepAppliedAndDrawn24MP(benchmark::State &state)
{
    TF_FILHO *c = window(state);
    if (!c)
        return;
    c->FlipHair();
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? c->UndoHair() : c->RedoHair());
        back = !back;
    }
}
BENCHMARK(BM_WindowStepAppliedAndDrawn24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The document alone: an operation applied, and the look drawn from the
// model into a 1000 x 700 view of a 24 MP photo at zoom 100.
void BM_OperationAppliedAndRenderedAtViewSize24MP(benchmark::State &state)
{
    CompositionModel m;
    m.SetPhoto("/salao/cliente.jpg", CompositionModel::Share(BenchNoisyPhoto(6000, 4000)));
    m.SetHair({"Quenda5", "2", 1, "/salao/Quenda5/2/1.GIF"}, CompositionModel::Share(BenchHair(900, 1100)));
    m.SetPlacement({2000.5, 800.25, 1800, 2200});
    m.SetHairVisible(true);
    CompositionDocument doc;
    doc.Reset(std::move(m));
    // The view at zoom 100 over the hair, as the window shows it.
    const RenderView view{1800, 600, 1.0, 1000, 700, true};
    Picture24 out;
    double dx = 1;
    for (auto _ : state) {
        PhotoRect at = doc.Model().Placement();
        at.left += dx;
        dx = -dx;
        doc.Apply(CompositionOperation::Move(at));
        CompositionRenderer::Render(doc.Model(), view, out);
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_OperationAppliedAndRenderedAtViewSize24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_window.reset();
    benchmark::Shutdown();
    return 0;
}
