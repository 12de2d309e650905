/*
 * Writes a small salon into a folder: 2 generated hairs of 300 by 360 in each of 7 category
 * folders under Quenda5, and a 6000 by 4000 noisy photo saved as BMP. It then starts the program's
 * windows on that folder with message boxes silenced, opens the photo and lays hair "1" on it.
 */
#include "BenchSalon.h"

#include "BenchHair.h"
#include "ImageFile.h"
#include "ProgramWindows.h"
#include "TF_HAIR.h"

#include <QDir>
#include <QFile>

QString BenchOpenSalonWith24MPPhoto(const QString &folder)
{
    const QDir root(folder);
    for (const char *category : {"Curtos e Claros", "Curtos e Escuros", "Médios e Claros", "Médios e Escuros",
                                 "Longos e Claros", "Longos e Escuros", "Masculinos"}) {
        const QString categoryFolder = QStringLiteral("Quenda5/") + QString::fromUtf8(category);
        root.mkpath(categoryFolder);
        // The hair files are named 1.GIF and 2.GIF in each category.
        for (int n = 1; n <= 2; ++n)
            ImageFile::save(
                QFile::encodeName(root.filePath(categoryFolder + QStringLiteral("/%1.GIF").arg(n)))
                    .toStdString(),
                BenchHair(300, 360));
    }
    const QString photo = root.filePath(QStringLiteral("Cliente24MP.bmp"));
    ImageFile::save(QFile::encodeName(photo).toStdString(), BenchNoisyPhoto(6000, 4000));
    // An empty sink keeps any message from waiting for a reply in an unattended run.
    TF_HAIR::SetMessageSink([](const QString &, const QString &) {});
    ProgramWindows::Create(folder + QLatin1Char('/'));
    // A fixed size keeps the timings independent of the screen the run uses.
    F_HAIR->resize(1400, 900);
    F_HAIR->show();
    F_HAIR->OpenPhotoFile(photo);
    F_HAIR->InsertHair(QStringLiteral("1"));
    return photo;
}
