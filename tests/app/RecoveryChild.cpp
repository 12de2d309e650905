// A program run that autosaves a consultation and then waits to be killed:
// the recovery tests end it with SIGKILL, as a crash or a power cut would.
// Arguments: the salon folder, and a folder for what it reports (the
// renders of its compositions, then a "pronto" file once the consultation
// as rendered has been autosaved).
// With a third argument "recupera" it instead accepts the recovery offered
// at its start and reports "pronto" (with the number of windows restored)
// as soon as they are back, long before its first autosave; with
// "consulta" and a file it opens that consultation and reports the file its
// photo is read from.
#include "Autosave.h"
#include "BrushStroke.h"
#include "CompositionRenderer.h"
#include "ConsultationCommands.h"
#include "ImageFile.h"
#include "MessageBoxes.h"
#include "ProgramSession.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"
#include "TMenuItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {
void settleUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 6000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString salon = QString::fromLocal8Bit(argv[1]);
    const QDir report(QString::fromLocal8Bit(argv[2]));
    TF_HAIR::SetMessageSink([](const QString &text, const QString &) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    });
    ProgramWindows::Create(salon);
    F_HAIR->resize(1100, 800);
    F_HAIR->show();
    if (argc > 4 && QByteArray(argv[3]) == "consulta") {
        // Opens the consultation file argv[4] and reports where the photo
        // of its active window is read from.
        const QString file = QString::fromLocal8Bit(argv[4]);
        ConsultationCommands::SetRunner([file](bool) { return file; });
        F_HAIR->MenuItem(QStringLiteral("AbrirConsulta1"))->trigger();
        if (!F_HAIR->ActiveComposition())
            return 6;
        QFile ready(report.filePath(QStringLiteral("pronto")));
        ready.open(QIODevice::WriteOnly);
        ready.write(F_HAIR->ActiveComposition()->PhotoFile().toLocal8Bit());
        ready.close();
        return QApplication::exec();
    }
    if (argc > 3 && QByteArray(argv[3]) == "recupera") {
        MessageBoxes::SetQuestionSink([](const QString &, const QString &) { return true; });
        // The settle far beyond the test's kill.
        auto *restoring = new ProgramSession(*F_HAIR, salon, {600'000, 6'000'000});
        restoring->Start();
        QFile ready(report.filePath(QStringLiteral("pronto")));
        ready.open(QIODevice::WriteOnly);
        ready.write(QByteArray::number(F_HAIR->Compositions().size()));
        ready.close();
        return QApplication::exec();
    }
    auto *session = new ProgramSession(*F_HAIR, salon, {40, 400});
    session->Start();
    Autosave *saver = session->Saver();
    if (!saver)
        return 3;

    // Two compositions of one photo, each hair changed in its own way.
    F_HAIR->OpenPhotoFile(salon + QStringLiteral("Modelo.BMP"));
    F_HAIR->InsertHair(QStringLiteral("2"));
    F_HAIR->MenuItem(QStringLiteral("Flip1"))->trigger();
    F_HAIR->ActiveComposition()->SetHairPlacement({33.25, 41.5, 120.75, 80.125});
    // Some of the client's own hair brushed away.
    if (!F_HAIR->ActiveComposition()->AddClientHairStroke(BrushStroke{{{250, 120}, {260, 220}}, 9}))
        return 6;
    F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
    F_HAIR->MenuItem(QStringLiteral("Vermelho1"))->trigger();
    // The third one's photo retouched: stored as a temporary photo.
    {
        TF_FILHO *c = F_HAIR->ActiveComposition();
        Picture24 retouched = c->Photo();
        for (int x = 10; x < 120; ++x)
            retouched.setPixel(x, 15, 0xFFFFFF);
        F_HAIR->ImageView1->SetBitmap(retouched);
        if (!c->TakeRetouchedPhoto(retouched))
            return 5;
    }
    saver->Changed();
    settleUntil([saver] { return !saver->Pending() && saver->SavesWritten() > 0; });
    if (saver->Pending())
        return 4;

    int n = 0;
    for (TF_FILHO *c : F_HAIR->Compositions()) {
        const CompositionModel &m = c->Model();
        ImageFile::save(report.filePath(QStringLiteral("composicao%1.bmp").arg(++n)).toStdString(),
                        CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m)));
    }
    QFile ready(report.filePath(QStringLiteral("pronto")));
    ready.open(QIODevice::WriteOnly);
    ready.write(QByteArray::number(saver->SavesWritten()));
    ready.close();
    // Waits for its end, saving again as anything changes.
    return QApplication::exec();
}
