// Restoring a recovery against opening the same consultation with "Abrir
// Consulta", whole processes: four looks of one 24-megapixel JPEG photo
// (the photo opened, a hair inserted in a window of its own, two replays),
// written as the autosave writes them. Each run is a child process that
// reads the file and opens its windows; its peak memory and CPU time come
// from the kernel (wait4), its wall time from the child itself. A run that
// only makes the main window is measured beside them, for the part of the
// peak that is the program's own. Offscreen platform.
//
//   bench_recovery [runs]      (default 5; the medians are printed)

#include "BenchHair.h"
#include "BenchPhotograph.h"
#include "ConsultationCommands.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "ProgramWindows.h"
#include "RecoveryWindows.h"
#include "TF_HAIR.h"
#include "TMenuItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run
{
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

void makeSalon(const QString &salon)
{
    const QDir root(salon);
    for (const char *category : {"Curtos e Claros", "Curtos e Escuros", "Médios e Claros", "Médios e Escuros",
                                 "Longos e Claros", "Longos e Escuros", "Masculinos"}) {
        const QString folder = QStringLiteral("Quenda5/") + QString::fromUtf8(category);
        root.mkpath(folder);
        for (int n = 1; n <= 2; ++n)
            ImageFile::save(
                QFile::encodeName(root.filePath(folder + QStringLiteral("/%1.GIF").arg(n))).toStdString(),
                BenchHair(300, 360));
    }
}

void startWindows(const QString &salon)
{
    TF_HAIR::SetMessageSink([](const QString &, const QString &) {});
    ProgramWindows::Create(salon + QLatin1Char('/'));
    F_HAIR->resize(1400, 900);
    F_HAIR->show();
    QCoreApplication::processEvents();
}

// The file both kinds of run read: what an autosave of the four windows
// writes.
int prepare(const QString &salon, const QString &file)
{
    makeSalon(salon);
    const QString photo = QDir(salon).filePath(QStringLiteral("Cliente24MP.jpg"));
    if (!ImageFile::save(QFile::encodeName(photo).toStdString(), BenchPhotograph(6000, 4000)))
        return 1;
    startWindows(salon);
    F_HAIR->OpenPhotoFile(photo);
    F_HAIR->InsertHair(QStringLiteral("1"));
    F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
    F_HAIR->MenuItem(QStringLiteral("Replay1"))->trigger();
    QCoreApplication::processEvents();
    if (F_HAIR->CompositionCount() != 4) {
        std::fprintf(stderr, "%d windows instead of 4\n", F_HAIR->CompositionCount());
        return 1;
    }
    const Autosave::State state = RecoveryWindows::Snapshot(*F_HAIR);
    const bool written = bool(ConsultationFile::Write(state.document, file.toStdString()));
    ProgramWindows::Destroy();
    if (!written)
        return 1;
    std::printf("0\n");
    return 0;
}

// One run: the main window, then (unless `how` is "janela") the file read
// and its windows opened, painted once.
int child(const QString &how, const QString &salon, const QString &file)
{
    startWindows(salon);
    QElapsedTimer timer;
    timer.start();
    if (how != QLatin1String("janela")) {
        std::string error;
        const auto document = ConsultationFile::Read(file.toStdString(), error);
        if (!document)
            return 1;
        if (how == QLatin1String("recupera")) {
            QString openError;
            if (RecoveryWindows::Open(*F_HAIR, *document, openError) != 4)
                return 1;
        } else {
            ConsultationCommands::Restore(*F_HAIR, *document);
        }
        if (F_HAIR->CompositionCount() != 4)
            return 1;
        F_HAIR->repaint();
        QCoreApplication::processEvents();
    }
    std::printf("%.1f\n", double(timer.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    // Windows and photos are left to the process's end, as the kernel
    // has already counted them.
    std::_Exit(0);
}

Run measure(const char *self, const char *how, const QString &salon, const QString &file)
{
    int out[2];
    Run run;
    if (pipe(out) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string s = salon.toStdString(), f = file.toStdString();
        execl(self, self, "--child", how, s.c_str(), f.c_str(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    char text[64] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0) {
        run.wallMs = -1;
        return run;
    }
    run.wallMs = std::atof(text);
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUENDA_SINGLE_INSTANCE", "0");
    if (argc == 5 && std::string(argv[1]) == "--child") {
        QApplication app(argc, argv);
        const QString how = QString::fromLocal8Bit(argv[2]);
        if (how == QLatin1String("prepara"))
            return prepare(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        return child(how, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString salon = dir.filePath(QStringLiteral("salao"));
    const QString file = dir.filePath(QStringLiteral("recuperacao.quenda"));
    QDir().mkpath(salon);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 1;
    if (measure(self, "prepara", salon, file).wallMs < 0) {
        std::fprintf(stderr, "the four looks could not be written\n");
        return 1;
    }
    std::printf("file: %.1f MiB\n", double(QFileInfo(file).size()) / (1 << 20));
    std::printf("%-10s %10s %10s %10s\n", "run", "wall ms", "CPU ms", "peak MiB");
    double wall[3] = {}, cpu[3] = {}, peak[3] = {};
    const char *kinds[3] = {"janela", "consulta", "recupera"};
    for (int k = 0; k < 3; ++k) {
        std::vector<double> w, c, p;
        // Interleaved would be fairer on a loaded machine; each kind's runs
        // follow one another so the page cache is warm for all of them.
        for (int i = 0; i < runs; ++i) {
            const Run r = measure(self, kinds[k], salon, file);
            if (r.wallMs < 0) {
                std::fprintf(stderr, "a %s run failed\n", kinds[k]);
                return 1;
            }
            w.push_back(r.wallMs);
            c.push_back(r.cpuMs);
            p.push_back(r.peakMiB);
        }
        wall[k] = median(w);
        cpu[k] = median(c);
        peak[k] = median(p);
        std::printf("%-10s %10.0f %10.0f %10.0f\n", kinds[k], wall[k], cpu[k], peak[k]);
    }
    std::printf(
        "recupera / consulta: wall %.2f, CPU %.2f, peak %.2f; over the window alone: CPU %.2f, peak %.2f\n",
        wall[2] / wall[1], cpu[2] / cpu[1], peak[2] / peak[1], (cpu[2] - cpu[0]) / (cpu[1] - cpu[0]),
        (peak[2] - peak[0]) / (peak[1] - peak[0]));
    return 0;
}
