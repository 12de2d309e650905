/*
 * Builds catalogue paths by plain concatenation and finds them on disk. Resolve walks the path one
 * part at a time below `base` and takes each part exactly as written, or else the first entry of
 * that folder whose name matches without regard to case.
 */
#include "HairFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString HairFiles::HairFilePath(const QString &appDir, const QString &hairFolder, const QString &categoryName,
                                int hairNumber)
{
    return appDir + hairFolder + QLatin1Char('/') + categoryName + QLatin1Char('/') +
           QString::number(hairNumber) + QStringLiteral(".GIF");
}

QString HairFiles::TempPhotoPath(const QString &appDir, const QString &catalogueFolder, int number)
{
    return appDir + catalogueFolder + QStringLiteral("/Temp") + QString::number(number) +
           QStringLiteral(".BMP");
}

QString HairFiles::Resolve(const QString &base, const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    // The prefix test is case sensitive; a path outside `base` is never searched.
    if (!path.startsWith(base))
        return {};
    QString resolved = base;
    // Empty parts are skipped, so "Cabelos//7.GIF" walks as "Cabelos/7.GIF".
    const QStringList parts = path.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString exact =
            resolved + (resolved.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part;
        if (QFileInfo::exists(exact)) {
            resolved = exact;
            continue;
        }
        const QDir dir(resolved);
        if (!dir.exists())
            return {};
        QString match;
        // Hidden entries are listed too, so ".Cabelos" can match ".cabelos".
        const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : names) {
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                match = name;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        resolved = dir.filePath(match);
    }
    return resolved;
}

bool HairFiles::Exists(const QString &appDir, const QString &path)
{
    const QString resolved = Resolve(appDir, path);
    return !resolved.isEmpty() && QFileInfo(resolved).isFile();
}

bool HairFiles::CanWriteIn(const QString &dir)
{
    // The temporary file is removed when `probe` goes out of scope.
    QTemporaryFile probe(dir + QStringLiteral("/.quenda-write-XXXXXX"));
    return probe.open();
}
