// A second program on the same salon: it opens the salon's photo, retouches
// it (so it writes a temporary photo of its own) and says "foto <file>" on
// standard output. It ends normally once the file named by its second
// argument appears; the test may kill it instead. Arguments: the salon
// folder and that file.
#include "ProgramSession.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString salon = QString::fromLocal8Bit(argv[1]);
    TF_HAIR::SetMessageSink([](const QString &text, const QString &) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    });
    ProgramWindows::Create(salon);
    F_HAIR->resize(900, 700);
    F_HAIR->show();
    auto *session = new ProgramSession(*F_HAIR, salon, {20, 200});
    session->Start();

    F_HAIR->OpenPhotoFile(salon + QStringLiteral("Modelo.BMP"));
    TF_FILHO *c = F_HAIR->ActiveComposition();
    if (!c)
        return 3;
    Picture24 retouched = c->Photo();
    for (int x = 20; x < 200; ++x)
        retouched.setPixel(x, 40, 0x00FF00);
    F_HAIR->ImageView1->SetBitmap(retouched);
    if (!c->TakeRetouchedPhoto(retouched))
        return 4;
    const std::string said = "foto " + c->PhotoFile().toStdString() + "\n";
    (void)!::write(1, said.data(), said.size());

    // Asked to end normally by a file appearing.
    const QString stop = QString::fromLocal8Bit(argv[2]);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFile::exists(stop)) {
            session->EndNormally();
            // What a normal end leaves is its session's doing; the windows'
            // teardown is not what is tested here.
            ::_exit(0);
        }
    });
    poll.start(20);
    return QApplication::exec();
}
