/*
 * Writes, checks and restores SQLite copies of the client store. Write has the store copy its
 * database to a temporary name beside the target, runs Check on the result and renames it over the
 * target. Check opens a file read-only under a fresh connection name, runs SQLite's integrity
 * check, reads the schema version and counts the clients. Restore first checks the copy and takes
 * it in beside the live database. It then closes the store, moves the live file aside, renames the
 * incoming file into place and reopens the store on every path after Close. Write and Restore both
 * refuse a store whose driver is not SQLite.
 */
#include "SalonBackup.h"

#include "ClientMessages.h"
#include "ClientSchema.h"
#include "ClientStore.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace {
using Code = ClientStatus::Code;

QString scratchConnection()
{
    // Each call gets its own connection name, so Check calls running at the same time on different
    // threads never share a QSqlDatabase; the atomic keeps the counter consistent across threads.
    static QAtomicInteger<int> counter;
    return QStringLiteral("quenda-backup-%1").arg(counter.fetchAndAddRelaxed(1));
}

ClientStatus notSQLite()
{
    // Shared by Write and Restore for a store kept on a server.
    return ClientStatus::Error(Code::Invalid, ClientMessages::kBackupServer);
}

/** A temporary name beside `path`, not in use. */
QString besides(const QString &path, const QString &tag)
{
    // The tag and the current milliseconds are appended to the path, giving, for example, copyPath
    // + ".parcial-" followed by the time in milliseconds.
    return path + QStringLiteral(".%1-%2").arg(tag).arg(QDateTime::currentMSecsSinceEpoch());
}
} // namespace

ClientStatus SalonBackup::Write(ClientStore &store, const QString &copyPath)
{
    if (store.Address().driver != DatabaseAddress::Driver::SQLite)
        return notSQLite();
    // Comparing absolute paths catches a relative and an absolute spelling of the same file;
    // otherwise the final rename would put the copy in place of the open database.
    if (QFileInfo(copyPath).absoluteFilePath() == QFileInfo(store.Address().file).absoluteFilePath())
        return ClientStatus::Error(Code::Invalid, ClientMessages::kBackupOverItself, copyPath);
    const QString partial = besides(copyPath, QStringLiteral("parcial"));
    // The copy reads inside one read transaction, which a computer saving
    // one client after another leaves only short gaps to begin: each try
    // waits the store's busy time, and a copy asked for is tried for half a
    // minute before the salon is told it is busy.
    ClientStatus status;
    const QDateTime giveUp = QDateTime::currentDateTimeUtc().addSecs(30);
    do {
        // Any file left by a failed try is removed, so each try starts without one.
        QFile::remove(partial);
        status = store.CopyInto(partial);
    } while (status.code == Code::Busy && QDateTime::currentDateTimeUtc() < giveUp);
    if (!status) {
        QFile::remove(partial);
        // When the store gave no detail, the driver's text is passed on instead.
        return ClientStatus::Error(status.code, ClientMessages::kBackupFailed,
                                   status.detail.isEmpty() ? status.driver : status.detail);
    }
    // The copy is checked before it may replace anything at copyPath, so a copy that fails the
    // check never takes the place of an earlier one.
    if (ClientStatus s = Check(partial); !s) {
        QFile::remove(partial);
        return s;
    }
    // rename() replaces the old copy in one step; QFile::rename would not.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(copyPath).constData()) != 0) {
        // On failure the partial file is removed, so no temporary file is left beside the target.
        QFile::remove(partial);
        return ClientStatus::Error(Code::Failed, ClientMessages::kBackupFailed, copyPath);
    }
    return ClientStatus::Success();
}

ClientStatus SalonBackup::Check(const QString &copyPath, qint64 *clients)
{
    // A missing path, or a folder, is reported as NotFound rather than Corrupt.
    if (!QFileInfo(copyPath).isFile())
        return ClientStatus::Error(Code::NotFound, ClientMessages::kNotACopy, copyPath);
    const QString name = scratchConnection();
    ClientStatus status = ClientStatus::Success();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(copyPath);
        // Opening read-only keeps the check from changing the copy.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        auto single = [&q](const QString &sql, QVariant &value) {
            // Both exec and next must succeed, so a query that returns no row counts as a failure.
            if (!q.exec(sql) || !q.next())
                return false;
            value = q.value(0);
            return true;
        };
        QVariant value;
        // A failed open, a failed query or any answer other than "ok" all give Corrupt; the value
        // read, if any, becomes the detail, and the driver's error is used otherwise.
        if (!db.open() || !single(QStringLiteral("PRAGMA integrity_check"), value) ||
            value.toString() != QLatin1String("ok")) {
            status = ClientStatus::Error(Code::Corrupt, ClientMessages::kNotACopy,
                                         value.isValid() ? value.toString() : q.lastError().text());
        } else if (!single(QStringLiteral("SELECT max(version) FROM quenda_schema"), value)) {
            status = ClientStatus::Error(Code::Corrupt, ClientMessages::kNotACopy, q.lastError().text());
        } else if (value.toInt() < 1 || value.toInt() > ClientSchema::Latest()) {
            status = ClientStatus::Error(Code::NewerSchema,
                                         value.toInt() < 1 ? ClientMessages::kNotACopy
                                                           : ClientMessages::kNewerSchema,
                                         value.toString());
        } else if (!single(QStringLiteral("SELECT count(*) FROM clients"), value)) {
            status = ClientStatus::Error(Code::Corrupt, ClientMessages::kNotACopy, q.lastError().text());
        } else if (clients) {
            *clients = value.toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

ClientStatus SalonBackup::Restore(ClientStore &store, const QString &copyPath, QString *keptAside)
{
    // The address is copied because Close and Open come later and need it.
    const DatabaseAddress address = store.Address();
    if (address.driver != DatabaseAddress::Driver::SQLite)
        return notSQLite();
    if (ClientStatus s = Check(copyPath); !s)
        return s;
    // The copy is taken in beside the database first, so the swap below is
    // two renames in one folder and cannot stop halfway through a copy.
    const QString incoming = besides(address.file, QStringLiteral("restaurando"));
    // The copy is taken in before Close, so a copy that fails partway leaves the live database
    // untouched.
    if (!QFile::copy(copyPath, incoming))
        return ClientStatus::Error(Code::Failed, ClientMessages::kRestoreFailed, incoming);
    // The local time to the second names the database that is put aside.
    const QString aside = address.file + QStringLiteral(".anterior-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The store is closed first, so its file can be renamed while no connection holds it.
    store.Close();
    // With no database file yet, nothing is put aside and the copy is simply installed.
    const bool hadOne = QFileInfo::exists(address.file);
    // If the live file cannot be moved, nothing has changed on disk, and the store reopens on it.
    if (hadOne && !QFile::rename(address.file, aside)) {
        QFile::remove(incoming);
        store.Open(address);
        return ClientStatus::Error(Code::Failed, ClientMessages::kRestoreFailed, address.file);
    }
    if (!QFile::rename(incoming, address.file)) {
        // The old database is moved back before the store reopens, so a failed swap ends where it
        // began.
        if (hadOne)
            QFile::rename(aside, address.file);
        QFile::remove(incoming);
        store.Open(address);
        return ClientStatus::Error(Code::Failed, ClientMessages::kRestoreFailed, address.file);
    }
    if (keptAside)
        *keptAside = hadOne ? aside : QString();
    // The status of reopening is the result; on Success the store reads the restored file.
    return store.Open(address);
}
