#include "TempPhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
// The folders a salon's catalogue lives in; the temporary photos are
// written into the one in use.
const QStringList &catalogueFolders()
{
    static const QStringList folders = {QStringLiteral("Quenda5"), QStringLiteral("Quenda42")};
    return folders;
}
} // namespace

bool TempPhotos::IsTempPhotoName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^(temp[0-9]+|test)\\.bmp$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(fileName).hasMatch();
}

QStringList TempPhotos::Find(const QString &appDir)
{
    QStringList found;
    const QDir salon(appDir);
    if (appDir.isEmpty() || !salon.exists())
        return found;
    // Folders copied from another system may differ in case.
    for (const QString &folder : salon.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!catalogueFolders().contains(folder, Qt::CaseInsensitive))
            continue;
        const QDir dir(salon.filePath(folder));
        for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden))
            if (IsTempPhotoName(file))
                found << dir.filePath(file);
    }
    return found;
}

QStringList TempPhotos::RemoveAll(const QString &appDir, const QStringList &keep)
{
    QStringList kept;
    for (const QString &file : Find(appDir)) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (std::any_of(keep.begin(), keep.end(),
                        [&](const QString &k) { return QFileInfo(k) == QFileInfo(path); }))
            continue;
        if (!QFile::remove(file))
            kept << file;
    }
    return kept;
}
