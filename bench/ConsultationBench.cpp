// Saving and opening a consultation of four compositions of one 24-megapixel
// JPEG (6000 x 4000, quality 90, as a camera gives), each with a 1200 x 1600
// hair laid over it, beside decoding that JPEG on its own: the yardstick for
// opening, which must decode the photo once and no more.
//
// Saving stores the photo's file bytes once, not re-encoded. The first save
// of a photo also decodes its file once to make sure the bytes are those
// of the pixels shown (BM_SaveFirstTime); later saves know them.

#include "BenchHair.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "PhotoBytes.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Fixture
{
    std::string folder;
    std::string jpeg;
    std::string file;
    ConsultationDocument doc;

    Fixture()
    {
        std::string t = (std::filesystem::temp_directory_path() / "quenda-bench-XXXXXX").string();
        folder = ::mkdtemp(t.data());
        jpeg = folder + "/cliente.jpg";
        file = folder + "/consulta.quenda";
        SaveOptions quality;
        quality.jpegQuality = 90;
        ImageFile::save(jpeg, BenchNoisyPhoto(6000, 4000), quality);
        Picture24 decoded;
        ImageFile::load(jpeg, decoded);
        const auto photo = CompositionModel::Share(std::move(decoded));
        const auto hair = CompositionModel::Share(BenchHair(1200, 1600));
        // As replays of one window are: the photo and master shared.
        for (int i = 0; i < 4; ++i) {
            CompositionModel m;
            m.SetPhoto(jpeg, photo);
            m.SetHair({"Quenda5", "0", i + 1, "1.GIF"}, hair);
            m.SetPlacement({2040.5 + 10 * i, 700.25, 1920, 2560});
            m.SetHairVisible(true);
            m.SetFlipped(i % 2 == 1);
            WindowArrangement w;
            w.left = 30 * i;
            w.width = 241;
            w.height = 313;
            w.stacking = i;
            doc.compositions.push_back({m, w});
        }
        doc.active = 3;
        doc.programVersion = "bench";
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_DecodeJpeg24MP(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Picture24 p;
        ImageFile::load(f.jpeg, p);
        benchmark::DoNotOptimize(p.bits());
    }
}

void BM_Save4Compositions24MP(benchmark::State &state)
{
    Fixture &f = fixture();
    ConsultationFile::Write(f.doc, f.file); // the photo's bytes known from here on
    for (auto _ : state)
        if (!ConsultationFile::Write(f.doc, f.file))
            state.SkipWithError("save failed");
    state.counters["MB"] = double(std::filesystem::file_size(f.file)) / 1e6;
}

void BM_SaveFirstTime(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        PhotoBytes::Clear();
        state.ResumeTiming();
        if (!ConsultationFile::Write(f.doc, f.file))
            state.SkipWithError("save failed");
    }
}

void BM_Open4Compositions24MP(benchmark::State &state)
{
    Fixture &f = fixture();
    ConsultationFile::Write(f.doc, f.file);
    for (auto _ : state) {
        std::string error;
        auto doc = ConsultationFile::Read(f.file, error);
        if (!doc)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc);
    }
}

} // namespace

BENCHMARK(BM_DecodeJpeg24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save4Compositions24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open4Compositions24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
