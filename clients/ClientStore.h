#pragma once

#include "AccessEntry.h"
#include "ClientAccess.h"
#include "ClientRecord.h"
#include "ClientStatus.h"
#include "ConsultationRecord.h"
#include "DatabaseAddress.h"
#include "StatementWatchdog.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class BinaryStatement;
class DatabaseThread;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;

/**
 * The client records: clients, their consultations with the looks tried
 * and the colour formulas applied. One code path for both drivers: every
 * statement is prepared with bound values, and every write runs in one
 * transaction that is rolled back whole when any of its statements fails.
 *
 * SQLite keeps the rollback journal (not write-ahead logging) so that the
 * one database file is, between writes, a complete copy of the records
 * (copying it is a backup) and so it also works on a shared network folder,
 * where write-ahead logging's shared memory does not. Deleted rows are
 * overwritten (secure_delete) and an erased client's pages are rebuilt away
 * (VACUUM).
 *
 * A PostgreSQL connection that breaks is opened again by the next call.
 * A PostgreSQL connection lives on a thread of its own (DatabaseThread): a
 * call returns when its work is done, and the calling thread's events are
 * handled meanwhile, so a server that is slow or stops answering does not
 * freeze the windows.
 */
class ClientStore
{
public:
    /** Longest name, phone and e-mail address accepted, in characters. */
    static constexpr int kMaxShortText = 500;
    /** Longest note accepted, in characters. */
    static constexpr int kMaxNote = 1000000;

    ClientStore();
    ~ClientStore();
    ClientStore(const ClientStore &) = delete;
    ClientStore &operator=(const ClientStore &) = delete;

    /** Opens the database, creating or updating its tables; a database of
     *  a newer program is refused and left untouched. */
    ClientStatus Open(const DatabaseAddress &address);
    /** Connects without making or changing anything, to say who would be
     *  signed in (Access) and at which version (SchemaVersion, 0 for an
     *  empty database); stays open for reading until Close. A SQLite file
     *  that does not exist is not made: NotFound. */
    ClientStatus Probe(const DatabaseAddress &address);
    void Close();
    bool IsOpen() const { return m_open; }
    const DatabaseAddress &Address() const { return m_address; }
    /** The version the open database is at. */
    int SchemaVersion() const { return m_schemaVersion; }
    /** Who is signed in and what they may do; read again on every
     *  connection. What they may not do is refused here with Refused
     *  before the server is asked (which would refuse it as well). */
    const ClientAccess &Access() const { return m_access; }

    /** Stores a new client; sets its id and version. */
    ClientStatus AddClient(ClientRecord &client);
    /** Writes the client's fields if the stored version is still
     *  `client.version` (then advances it); else Conflict, nothing written. */
    ClientStatus UpdateClient(ClientRecord &client);
    ClientStatus FindClient(qint64 id, ClientRecord &client);
    /** Clients whose name, phone or e-mail hold every typed word, ignoring
     *  case and accents, by name; at most `limit`. */
    ClientStatus Search(const QString &typed, int limit, QList<ClientRecord> &found);
    /** Stores a consultation with its looks and formulas into the history
     *  of `consultation.clientId`; refused while the client has no consent.
     *  Sets the ids. */
    ClientStatus StoreConsultation(ConsultationRecord &consultation);
    /** Rewrites notes, the chosen look and the formulas of a stored
     *  consultation (its file and looks stay). */
    ClientStatus UpdateConsultation(ConsultationRecord &consultation);
    /** A client's consultations, newest first, with looks and formulas but
     *  without their files. */
    ClientStatus History(qint64 clientId, QList<ConsultationRecord> &history);
    ClientStatus ConsultationFile(qint64 consultationId, QByteArray &file);
    /** Deletes the client and everything of theirs, then rebuilds the file
     *  so no freed page keeps their bytes. */
    ClientStatus EraseClient(qint64 clientId);

    /** SQLite: writes a consistent copy of the whole database to `path`,
     *  which must not exist (VACUUM INTO, one read transaction). */
    ClientStatus CopyInto(const QString &path);
    /** Writes one row of the access log: now, the signed-in person,
     *  `clientId` and `action`. An access that cannot be recorded must not
     *  be made: callers stop when this fails. Erasure records itself. */
    ClientStatus RecordAccess(qint64 clientId, AccessEntry::Action action);
    /** The access log, newest first; the owner's only. */
    ClientStatus AccessLog(const AccessEntry::Filter &filter, QList<AccessEntry> &entries);

    /** Called after each statement of a write succeeds, with its number in
     *  the transaction; returning false fails the write there. Lets a test
     *  break a save halfway (or the server under it). */
    using StatementHook = std::function<bool(int statement)>;
    void SetStatementHook(StatementHook hook) { m_hook = std::move(hook); }
    /** A PostgreSQL password typed by the person or read from the
     *  desktop's keyring, used from the next Open; kept in memory only.
     *  Without one, libpq looks in ~/.pgpass. */
    void SetPassword(const QString &password) { m_password = password; }
    /** How long a SQLite write waits for another program's lock, in
     *  milliseconds; takes effect at the next Open. */
    void SetBusyTimeout(int ms) { m_busyTimeoutMs = ms; }
    /** How long a server may take to answer one read or write before it is
     *  reported as not answering, in milliseconds (StatementWatchdog's limit
     *  by default); takes effect at the next Open. */
    void SetAnswerLimit(int ms) { m_answerLimitMs = ms; }

private:
    QSqlDatabase database() const;
    /** Runs `work` on the connection's own thread and puts its result in
     *  `status`, when `server` is a server's and the caller is not already
     *  there; false when the caller should do the work itself. */
    bool elsewhere(bool server, ClientStatus &status, const std::function<ClientStatus()> &work);
    std::chrono::milliseconds answerLimit() const { return std::chrono::milliseconds(m_answerLimitMs); }
    /** Names the connection for `address`; nothing is opened yet. */
    ClientStatus attach(const DatabaseAddress &address);
    ClientStatus connect();
    ClientStatus ensureConnected();
    ClientStatus migrate();
    ClientStatus readVersion(int &version);
    /** Finds who is signed in: the login, a chain's group role and salons. */
    ClientStatus readAccess();
    ClientStatus refused(const char *message) const;
    /** The client columns the signed-in person may read, in clientFrom's order. */
    QString clientColumns() const;
    /** "column contains the pattern" (a bound value with '!' escapes). */
    QString containsTest(const QString &column) const;
    /** Runs `work` in one transaction; rolls back when it fails. */
    ClientStatus write(const std::function<ClientStatus()> &work);
    /** Executes a prepared query, classifying a failure. */
    ClientStatus run(QSqlQuery &query, bool writing);
    ClientStatus run(BinaryStatement &statement, bool writing);
    /** Counts a statement of the transaction that succeeded and asks the hook. */
    ClientStatus ran(bool writing);
    ClientStatus failure(const QSqlError &error, bool writing);
    ClientStatus plain(const QString &sql, bool writing);
    /** Runs a read of one client's rows (`sql` takes the client's id as its
     *  one value) and hands each row to `row`. */
    ClientStatus eachRow(const QString &sql, qint64 clientId,
                         const std::function<void(const QSqlQuery &)> &row);
    ClientStatus insertAccess(qint64 clientId, AccessEntry::Action action);
    ClientStatus insertLooksAndFormulas(ConsultationRecord &consultation);
    ClientStatus insertFormulas(qint64 consultationId, QList<ColourFormula> &formulas);
    bool sqlite() const { return m_address.driver == DatabaseAddress::Driver::SQLite; }

    QString m_connection;
    DatabaseAddress m_address;
    bool m_open = false;
    bool m_broken = false;
    bool m_inTransaction = false;
    int m_statement = 0;
    int m_schemaVersion = 0;
    int m_busyTimeoutMs = 3000;
    int m_answerLimitMs = StatementWatchdog::kLimitMs;
    StatementHook m_hook;
    ClientAccess m_access;
    /** The chain's leak-proof LIKE is there (see quenda-rede.sql). */
    bool m_leakproofLike = false;
    QString m_password;
    /** Made at the first server connection; ended after it is closed. */
    std::unique_ptr<DatabaseThread> m_thread;
};
