// Time until a 24-MP JPEG photo is on screen in a photo view of 1280 x 800
// (the view asked to paint itself once): with the reduced first decode and
// the whole picture left to its thread, against decoding the whole picture
// first as before. The file is a quality-90 JPEG of a photograph-like
// picture, read from the page cache; the camera variants carry an EXIF
// thumbnail of 160 x 107 and, one of them, a 1620 x 1080 multi-picture
// preview after the photo, as cameras write them.
#include "BenchPhotograph.h"
#include "CameraJpegFiles.h"
#include "CodecTestPictures.h"
#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "TImageIO.h"
#include "TImageView.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

const std::string &photoFile()
{
    static const std::string path = [] {
        const std::string p = QDir::temp().filePath(QStringLiteral("quenda-bench-24mp.jpg")).toStdString();
        SaveOptions options;
        options.jpegQuality = 90;
        ImageFile::save(p, BenchPhotograph(6000, 4000), options);
        return p;
    }();
    return path;
}

// The same photo as photoFile() with the pictures a camera adds.
const std::string &cameraFile(bool withPreview)
{
    static std::string paths[2];
    std::string &path = paths[withPreview ? 1 : 0];
    if (path.empty()) {
        path = QDir::temp()
                   .filePath(withPreview ? QStringLiteral("quenda-bench-24mp-mpf.jpg")
                                         : QStringLiteral("quenda-bench-24mp-exif.jpg"))
                   .toStdString();
        CameraJpegFiles::Parts parts;
        parts.photo = BenchPhotograph(6000, 4000);
        parts.thumbnail = BenchPhotograph(160, 107);
        if (withPreview)
            parts.preview = BenchPhotograph(1620, 1080);
        CodecTestPictures::writeFile(path, CameraJpegFiles::Make(parts));
    }
    return path;
}

std::unique_ptr<TImageView> view()
{
    auto v = std::make_unique<TImageView>();
    v->resize(1280, 800);
    v->SetZoom(20);
    v->show();
    return v;
}

void onScreen(TImageView &v)
{
    QImage shot = v.ClientArea()->grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
}

/** Opening `file` until it is on screen, timed; then the stand-in checked
 *  and the whole decode awaited, untimed. */
void firstSight(benchmark::State &state, const QString &file, const char *noStandIn)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto v = view();
        TImageIO io(QStringLiteral("io"), v.get(), nullptr);
        DecodedPhotoCache::Clear();
        state.ResumeTiming();
        io.LoadFromFile(file);
        onScreen(*v);
        state.PauseTiming();
        if (!v->PictureDecoding())
            state.SkipWithError(noStandIn);
        v.reset(); // waits for the whole picture, untimed
        state.ResumeTiming();
    }
}

void BM_FirstSightReduced(benchmark::State &state)
{
    firstSight(state, QString::fromStdString(photoFile()), "no reduced decode");
}
BENCHMARK(BM_FirstSightReduced)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stand-in is the file's EXIF thumbnail (arg 0) or its multi-picture
// preview (arg 1), enlarged to the view.
void BM_FirstSightCameraPreview(benchmark::State &state)
{
    firstSight(state, QString::fromStdString(cameraFile(state.range(0) != 0)), "no stand-in");
}
BENCHMARK(BM_FirstSightCameraPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstSightWholeDecode(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto v = view();
        state.ResumeTiming();
        Picture24 picture;
        ImageFile::load(photoFile(), picture);
        v->SetBitmap(std::move(picture));
        onScreen(*v);
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSightWholeDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    photoFile();
    cameraFile(false);
    cameraFile(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
