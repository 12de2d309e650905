#include "RecoveryStore.h"

#include "AtomicFile.h"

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
const QString kClientsSuffix = QStringLiteral(".clientes");
const QString kPhotosSuffix = QStringLiteral(".fotos");

// QFileInfo's == takes two files that do not exist (yet) for one.
bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

/** "<base>" of "<base>.quenda", to name the files kept beside it. */
QString baseOf(const QString &file)
{
    return file.left(file.size() - kSuffix.size());
}

/** True when a running program holds the lock `path`. One that can be
 *  taken is held by no one (a dead process's lock counts as stale at once),
 *  and asking removes it.
 *  Never by its age: a program on another computer sharing the salon folder
 *  cannot be asked whether it runs, and its lock must not lapse after
 *  seconds. */
bool heldByARunningProgram(const QString &path)
{
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return true;
    lock.unlock();
    return false;
}

std::set<qint64> readClientList(const QString &path)
{
    std::set<qint64> ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    // A list is a few numbers; anything longer is not one of ours.
    for (const QByteArray &line : file.read(64 * 1024).split('\n')) {
        bool ok = false;
        const qint64 id = line.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids.insert(id);
    }
    return ids;
}

// "<base>.quenda", "<base>.recusada.quenda" and "<base>-<n>.recusada.quenda"
// from a list "<base>.clientes", and the half-written ".<base>.quenda.XXXXXX".
QStringList filesOfBase(const QDir &dir, const QString &base)
{
    QStringList files;
    const QStringList patterns = {base + kSuffix, base + kAsideSuffix,
                                  base + QStringLiteral("-*") + kAsideSuffix,
                                  QStringLiteral(".") + base + kSuffix + QStringLiteral(".??????")};
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        // "-*" must be a number: "ana-12-3" is not another program's "ana-12".
        if (name.endsWith(kAsideSuffix) && name != base + kAsideSuffix) {
            bool number = false;
            name.mid(base.size() + 1, name.size() - base.size() - 1 - kAsideSuffix.size()).toInt(&number);
            if (!number)
                continue;
        }
        files << dir.filePath(name);
    }
    return files;
}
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
    return baseOf(file) + kLockSuffix;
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
        if (info.fileName().endsWith(kAsideSuffix) || samePath(file, OwnFile()) ||
            heldByARunningProgram(lockFor(file)))
            continue;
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
    const QString base = baseOf(file);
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

void RecoveryStore::AdoptClients(const QString &file)
{
    const std::set<qint64> named = readClientList(clientListFor(file));
    m_clients.insert(named.begin(), named.end());
    if (!named.empty())
        m_listWritten = writeClientList();
}

void RecoveryStore::Forget(const QString &file)
{
    AdoptClients(file);
    QFile::remove(file);
    QFile::remove(lockFor(file));
    QFile::remove(clientListFor(file));
}

QString RecoveryStore::clientListFor(const QString &file) const
{
    return baseOf(file) + kClientsSuffix;
}

void RecoveryStore::NoteClient(qint64 id)
{
    if (id <= 0 || m_forgotten.count(id))
        return;
    const bool known = m_clients.count(id) > 0;
    m_clients.insert(id);
    // Written again when erasing a client took it away with the file, or
    // when the last writing failed (a full disk).
    if (!known || !m_listWritten || !QFileInfo::exists(clientListFor(OwnFile())))
        m_listWritten = writeClientList();
}

void RecoveryStore::ForgetClient(qint64 id)
{
    m_forgotten.insert(id);
    m_clients.erase(id);
    m_listWritten = writeClientList();
}

bool RecoveryStore::writeClientList()
{
    // Another run of the same process number may have named others.
    std::set<qint64> ids = readClientList(clientListFor(OwnFile()));
    ids.insert(m_clients.begin(), m_clients.end());
    for (const qint64 id : m_forgotten)
        ids.erase(id);
    const QString path = clientListFor(OwnFile());
    if (ids.empty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QByteArray text;
    for (const qint64 id : ids)
        text += QByteArray::number(id) + '\n';
    QDir().mkpath(m_folder);
    // Replaced whole or not at all: a list cut short by a full disk would
    // hide the recovery files that hold a client's photos from erasure.
    // Written before the recovery file that needs it.
    return bool(AtomicFile::Write(QFile::encodeName(path).toStdString(),
                                  reinterpret_cast<const std::uint8_t *>(text.constData()),
                                  std::size_t(text.size())));
}

QStringList RecoveryStore::FilesOfClient(const QString &salonDir, qint64 id)
{
    const QDir dir(QDir(salonDir).filePath(QString::fromLatin1(kFolder)));
    QStringList files;
    for (const QString &list : dir.entryList({QStringLiteral("*") + kClientsSuffix}, QDir::Files)) {
        if (!readClientList(dir.filePath(list)).count(id))
            continue;
        const QString base = list.left(list.size() - kClientsSuffix.size());
        files << filesOfBase(dir, base) << dir.filePath(list);
    }
    return files;
}

void RecoveryStore::EndNormally()
{
    QFile::remove(OwnFile());
    QFile::remove(clientListFor(OwnFile()));
    QFile::remove(baseOf(OwnFile()) + kPhotosSuffix);
    const QDir dir(m_folder);
    for (const QString &aside : dir.entryList({m_user + QStringLiteral("-*") + kAsideSuffix}, QDir::Files))
        QFile::remove(dir.filePath(aside));
    // The lists of this user's files that are all gone now.
    for (const QString &list : dir.entryList({m_user + QStringLiteral("-*") + kClientsSuffix}, QDir::Files)) {
        const QString base = list.left(list.size() - kClientsSuffix.size());
        if (filesOfBase(dir, base).isEmpty())
            QFile::remove(dir.filePath(list));
    }
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

void RecoveryStore::RemoveLeftTemporaries() const
{
    const QDir dir(m_folder);
    // ".<file>.XXXXXX", as the atomic writer names them.
    for (const QString &name : dir.entryList({QStringLiteral(".*") + kSuffix + QStringLiteral(".??????")},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = dir.filePath(name.mid(1, name.size() - 8));
        if (!samePath(target, OwnFile()) && !heldByARunningProgram(lockFor(target)))
            QFile::remove(dir.filePath(name));
    }
    // A lock with no recovery file and no client list beside it guards
    // nothing: asked about, a dead program's goes.
    for (const QString &name : dir.entryList({QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
        const QString base = dir.filePath(name.left(name.size() - kLockSuffix.size()));
        if (!samePath(base + kSuffix, OwnFile()) && !QFileInfo::exists(base + kSuffix) &&
            !QFileInfo::exists(base + kClientsSuffix))
            heldByARunningProgram(dir.filePath(name));
    }
}

void RecoveryStore::ClaimTempPhoto(const QString &file)
{
    QDir().mkpath(m_folder);
    QFile list(baseOf(OwnFile()) + kPhotosSuffix);
    if (list.open(QIODevice::Append)) {
        list.write(QFileInfo(file).absoluteFilePath().toUtf8() + '\n');
        // Read by the other programs at their start and end.
        list.flush();
    }
}

QStringList RecoveryStore::TempPhotosOfOthers() const
{
    QStringList claimed;
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList({QStringLiteral("*") + kPhotosSuffix}, QDir::Files)) {
        const QString base = dir.filePath(name.left(name.size() - kPhotosSuffix.size()));
        if (samePath(base + kSuffix, OwnFile()))
            continue;
        if (!heldByARunningProgram(lockFor(base + kSuffix))) {
            // Its program is gone: so is its claim.
            QFile::remove(dir.filePath(name));
            continue;
        }
        QFile list(dir.filePath(name));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : list.readAll().split('\n'))
            if (!line.isEmpty())
                claimed << QString::fromUtf8(line);
    }
    claimed.removeDuplicates();
    return claimed;
}

bool RecoveryStore::TempPhotoOfOther(const QString &file) const
{
    const QString path = QFileInfo(file).absoluteFilePath();
    for (const QString &claimed : TempPhotosOfOthers())
        if (claimed.compare(path, Qt::CaseSensitive) == 0)
            return true;
    return false;
}
