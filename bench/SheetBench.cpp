// The consultation sheet a stylist waits for: four looks of a 24-megapixel
// photo drawn at 300 dpi and written as a PDF, with the face already found
// (fitting the hair found it) and with the face searched first.
#include "BenchHair.h"
#include "BenchPhotograph.h"
#include "ConsultationSheetOutput.h"
#include "FaceDetector.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Four looks on one 6000 x 4000 photo and one 600 x 800 hair, differing in the hair entry's number
// (1 to 4) and in placement, whose left moves 40 photo pixels per look (2300, 2340, 2380, 2420);
// the face is set here only when withFace.
SheetRequest fourLooks(bool withFace)
{
    const auto photo = CompositionModel::Share(BenchPhotograph(6000, 4000));
    const auto hair = CompositionModel::Share(BenchHair(600, 800));
    SheetRequest request;
    for (int i = 0; i < 4; ++i) {
        SheetLook look;
        look.model.SetPhoto("retrato.jpg", photo);
        look.model.SetHair({"Quenda5", "2", i + 1, "1.GIF"}, hair);
        look.model.SetPlacement({2300.0 + 40 * i, 700, 1500, 2000});
        look.model.SetHairVisible(true);
        look.model.SetSoftEdges(true);
        if (withFace)
            look.face = FaceRect{2600, 1300, 800, 800};
        request.looks.push_back(std::move(look));
        request.text.captions.push_back("Médios e Escuros nº " + std::to_string(i + 1));
    }
    request.text.title = "Consulta de Visagismo";
    request.text.clientName = "Cliente de Teste";
    request.text.notes = "Observações de uma consulta comum, em duas ou três linhas de texto.";
    return request;
}

void BM_FourLooksPdf(benchmark::State &state)
{
    const SheetRequest request = fourLooks(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("folha.pdf"));
    for (auto _ : state) {
        QString error;
        // Every iteration writes over the same file; a failed write ends the run as an error.
        if (!ConsultationSheetOutput::WritePdf(file, request, QPageSize(QPageSize::A4), {}, error))
            state.SkipWithError("the PDF was not written");
    }
    // The size of the last PDF written.
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_FourLooksPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourLooksPdfSearchingTheFace(benchmark::State &state)
{
    SheetRequest request = fourLooks(false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("folha.pdf"));
    for (auto _ : state) {
        // With the cache cleared, every iteration times the face search as well as the PDF; a look
        // whose search finds nothing keeps the face from the iteration before.
        FaceCache::Clear();
        for (SheetLook &look : request.looks)
            if (const auto found = FaceCache::Find(look.model.PhotoFile(), *look.model.OriginalPhoto()))
                look.face = found->face;
        QString error;
        if (!ConsultationSheetOutput::WritePdf(file, request, QPageSize(QPageSize::A4), {}, error))
            state.SkipWithError("the PDF was not written");
    }
}
BENCHMARK(BM_FourLooksPdfSearchingTheFace)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // Offscreen is forced here even when QT_QPA_PLATFORM is already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
