#include "TempPhotos.h"

#include "TF_FILHO.h"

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

// Not QFileInfo's ==, which takes any two files that do not exist for one.
bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

/** True when a window of `open` other than `skip` shows `file`, as its
 *  photo or as the photo's own file (a pasted photo's is temporary too). */
bool shown(const QString &file, const QList<TF_FILHO *> &open, const TF_FILHO *skip)
{
    return std::any_of(open.begin(), open.end(), [&](const TF_FILHO *c) {
        return c && c != skip && (samePath(c->PhotoFile(), file) || samePath(c->PhotoOwnFile(), file));
    });
}

bool transferFile(const QString &file)
{
    return QFileInfo(file).fileName().compare(QLatin1String("Test.BMP"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool TempPhotos::IsTempPhotoName(const QString &fileName)
{
    static const QRegularExpression name(QStringLiteral("^(temp[0-9]+|test)\\.bmp$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(fileName).hasMatch();
}

QString TempPhotos::CompleteFileOf(const QString &file)
{
    // As the image engine names what it writes before the rename.
    static const QRegularExpression part(QStringLiteral("\\.part[0-9]+-[0-9]+$"));
    const QRegularExpressionMatch m = part.match(file);
    return m.hasMatch() ? file.left(m.capturedStart()) : file;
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
            if (IsTempPhotoName(CompleteFileOf(file)))
                found << dir.filePath(file);
    }
    return found;
}

QStringList TempPhotos::RemoveAll(const QString &appDir, const QStringList &keep)
{
    QStringList kept;
    for (const QString &file : Find(appDir)) {
        // Another program's photo, or its copy being written now.
        if (std::any_of(keep.begin(), keep.end(),
                        [&](const QString &k) { return samePath(k, CompleteFileOf(file)); }))
            continue;
        if (!QFile::remove(file))
            kept << file;
    }
    return kept;
}

QStringList TempPhotos::NotInUse(const QString &appDir, const QList<TF_FILHO *> &open,
                                 const OthersOwn &othersOwn)
{
    QStringList done;
    for (const QString &file : Find(appDir))
        if (transferFile(file) ||
            (!shown(file, open, nullptr) && !(othersOwn && othersOwn(CompleteFileOf(file)))))
            done << file;
    return done;
}

void TempPhotos::Release(const TF_FILHO *closing, const QList<TF_FILHO *> &open, const OthersOwn &othersOwn)
{
    if (!closing)
        return;
    // Captures, pastes and retouches each write a file of their own: once
    // no window shows it, nothing reads it again. A pasted photo is its own
    // file: looked at once.
    QStringList files = {closing->PhotoFile()};
    if (!samePath(closing->PhotoOwnFile(), files.first()))
        files << closing->PhotoOwnFile();
    for (const QString &file : files)
        if (IsTempPhotoName(QFileInfo(file).fileName()) && !transferFile(file) &&
            !shown(file, open, closing) && !(othersOwn && othersOwn(file)))
            QFile::remove(file);
}
