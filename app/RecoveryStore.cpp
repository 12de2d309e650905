#include "RecoveryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kSuffix = QStringLiteral(".quenda");
const QString kAsideSuffix = QStringLiteral(".recusada.quenda");
const QString kLockSuffix = QStringLiteral(".lock");
} // namespace

QString RecoveryStore::SafeUserName(const QString &user)
{
    QString safe;
    for (const QChar c : user)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'_' || c == u'-')
            safe += c;
    return safe.isEmpty() ? QStringLiteral("usuario") : safe;
}

RecoveryStore::RecoveryStore(const QString &salonDir, const QString &user, qint64 pid)
    : m_folder(QDir(salonDir).filePath(QString::fromLatin1(kFolder))),
      m_pid(pid > 0 ? pid : QCoreApplication::applicationPid())
{
    QString name = user;
    if (name.isEmpty())
        name = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME", QDir::home().dirName()));
    m_user = SafeUserName(name);
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::OwnFile() const
{
    return QDir(m_folder).filePath(m_user + QLatin1Char('-') + QString::number(m_pid) + kSuffix);
}

QString RecoveryStore::lockFor(const QString &file) const
{
    QString base = file;
    base.chop(kSuffix.size());
    return base + kLockSuffix;
}

bool RecoveryStore::Claim(QString &error)
{
    if (!QDir().mkpath(m_folder)) {
        error = QStringLiteral("Não foi possível criar a pasta de recuperação:");
        return false;
    }
    m_lock = std::make_unique<QLockFile>(lockFor(OwnFile()));
    if (!m_lock->tryLock(0)) {
        error = QStringLiteral("Não foi possível usar a pasta de recuperação:");
        m_lock.reset();
        return false;
    }
    return true;
}

QStringList RecoveryStore::LeftBehind() const
{
    const QDir dir(m_folder);
    const QString prefix = m_user + QLatin1Char('-');
    QFileInfoList found;
    for (const QFileInfo &info : dir.entryInfoList({prefix + QStringLiteral("*") + kSuffix}, QDir::Files)) {
        const QString file = info.absoluteFilePath();
        if (info.fileName().endsWith(kAsideSuffix) || QFileInfo(file) == QFileInfo(OwnFile()))
            continue;
        // A lock that can be taken is one its program no longer holds: a
        // lock of a dead process counts as stale at once.
        QLockFile lock(lockFor(file));
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        found << info;
    }
    std::sort(found.begin(), found.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    QStringList files;
    for (const QFileInfo &info : found)
        files << info.absoluteFilePath();
    return files;
}

QString RecoveryStore::SetAside(const QString &file) const
{
    QString base = file;
    base.chop(kSuffix.size());
    // A later refusal of a file of the same process number must not
    // overwrite an earlier one.
    QString aside = base + kAsideSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n) + kAsideSuffix;
    if (!QFile::rename(file, aside))
        return QString();
    QFile::remove(lockFor(file));
    return aside;
}

void RecoveryStore::Forget(const QString &file) const
{
    QFile::remove(file);
    QFile::remove(lockFor(file));
}

void RecoveryStore::EndNormally()
{
    QFile::remove(OwnFile());
    const QDir dir(m_folder);
    for (const QString &aside : dir.entryList({m_user + QStringLiteral("-*") + kAsideSuffix}, QDir::Files))
        QFile::remove(dir.filePath(aside));
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}
