// A program that autosaves a changing consultation through the real
// Autosave (its writing thread) into its RecoveryStore place, step after
// step, until the test kills it with SIGKILL. On standard output, written
// straight to the pipe so nothing is lost with the process: "inicio k"
// when step k is handed to the writer, "gravado k" once it is known to be
// written (the next step is only taken after that), "falha" on a failure.
// Argument: the salon folder.
#include "Autosave.h"
#include "ChangingConsultation.h"
#include "RecoveryStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <string>
#include <unistd.h>

namespace {
void say(const std::string &line)
{
    const std::string text = line + "\n";
    (void)!::write(1, text.data(), text.size());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RecoveryStore store(QString::fromLocal8Bit(argv[1]));
    QString error;
    if (!store.Claim(error))
        return 3;
    int step = -1;
    int savesSeen = 0;
    Autosave *saver = nullptr;
    Autosave autosave(store.OwnFile(),
                      [&] {
                          if (saver && saver->SavesWritten() > savesSeen) {
                              savesSeen = saver->SavesWritten();
                              say("gravado " + std::to_string(step));
                          }
                          ++step;
                          say("inicio " + std::to_string(step));
                          return Autosave::State{ChangingConsultation::At(step), {std::uint64_t(step)}};
                      },
                      {1, 5});
    saver = &autosave;
    autosave.SetFailureSink([](const QString &) { say("falha"); });
    QTimer changes;
    QObject::connect(&changes, &QTimer::timeout, [&] { autosave.Changed(); });
    changes.start(1);
    return QCoreApplication::exec();
}
