/*
 * Keeps the client records in either a SQLite file or a PostgreSQL server behind one set of
 * operations. The public operations first hand themselves to elsewhere(), which reruns them on a
 * DatabaseThread when the database is a server, then check the signed-in role and bound their
 * input; most run their statements under a StatementWatchdog, and record changes go through
 * write(), which wraps them in one transaction and counts its statements for m_hook. Open() must
 * run attach(), connect() and migrate() in that order; connect() also reads the person's role,
 * which later picks the columns read and the refusals. Every failed statement passes through
 * failure(), which maps driver codes to ClientStatus codes and marks a lost server so the next
 * call reconnects.
 */
#include "ClientStore.h"

#include "BinaryStatement.h"
#include "ClientMessages.h"
#include "ClientSchema.h"
#include "ConnectionFailure.h"
#include "DatabaseThread.h"
#include "SearchKey.h"
#include "StatementWatchdog.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
using Code = ClientStatus::Code;

QString nextConnectionName()
{
    // The counter is atomic, so each store gets a distinct Qt connection name even when stores are
    // built on different threads; QSqlDatabase finds connections by that name.
    static QAtomicInteger<int> counter;
    return QStringLiteral("quenda-clients-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Dates are kept as ISO text, which orders by text the same way it orders in time, on either
// database.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QVariant dateValue(const QDate &date)
{
    // An invalid date becomes a null QVariant of type QString, so the column receives SQL NULL; a
    // client without consent stores consent_date as NULL this way.
    return date.isValid() ? QVariant(date.toString(kDateFormat)) : QVariant(QMetaType::fromType<QString>());
}

// A null text or byte array would be bound as SQL NULL.
QVariant text(const QString &s)
{
    // An empty non-null QString is bound instead, so an empty field is stored as '' and read back
    // as an empty string, never NULL.
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

QVariant bytes(const QByteArray &b)
{
    // The same for bytes: a null QByteArray becomes an empty one, so an empty thumbnail or file is
    // stored as zero bytes.
    return b.isNull() ? QVariant(QByteArray("")) : QVariant(b);
}

QString timeText(const QDateTime &when)
{
    // Converted to UTC with milliseconds, so every stored time has the same form and comparing the
    // texts orders them in time; AccessLog's range filters rely on this.
    return when.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QString &text)
{
    // The inverse of timeText: the stored UTC text is read back in local time.
    return QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
}

// A NUL character (pasted from another program) cannot be held in
// PostgreSQL's text at all, and SQLite would keep it: dropped on both, the
// two databases keep the same text and the record is still stored.
void dropNuls(QString &s)
{
    // Only a string that holds a NUL is modified.
    if (s.contains(QChar(0)))
        s.remove(QChar(0));
}

void dropNuls(ClientRecord &c)
{
    // Only the free-text fields; the other members cannot hold a character.
    for (QString *s : {&c.name, &c.phone, &c.email, &c.notes})
        dropNuls(*s);
}

void dropNuls(ConsultationRecord &c)
{
    // Every text a consultation stores: its notes, each formula's brand, ratio and note, and each
    // shade's name.
    dropNuls(c.notes);
    for (ColourFormula &f : c.formulas) {
        for (QString *s : {&f.brand, &f.ratio, &f.note})
            dropNuls(*s);
        for (FormulaShade &shade : f.shades)
            dropNuls(shade.shade);
    }
}

ClientStatus checkClient(const ClientRecord &c)
{
    // Trimmed only for the test: a name of spaces is refused, while a valid name is stored with
    // its spaces as typed.
    if (c.name.trimmed().isEmpty())
        return ClientStatus::Error(Code::Invalid, ClientMessages::kNoName);
    // Lengths are QString sizes, in UTF-16 units, so a character outside the Basic Multilingual
    // Plane counts twice against kMaxShortText or kMaxNote.
    if (c.name.size() > ClientStore::kMaxShortText || c.phone.size() > ClientStore::kMaxShortText ||
        c.email.size() > ClientStore::kMaxShortText || c.notes.size() > ClientStore::kMaxNote)
        return ClientStatus::Error(Code::Invalid, ClientMessages::kTooLong);
    // A date without consent passes here; AddClient and UpdateClient store NULL for it and clear
    // it on the record after the save.
    if (c.consent && !c.consentDate.isValid())
        return ClientStatus::Error(Code::Invalid, ClientMessages::kConsentDate);
    return ClientStatus::Success();
}

ClientStatus checkConsultation(const ConsultationRecord &c)
{
    // Only texts are bounded here; looks and the file have no size test.
    if (c.notes.size() > ClientStore::kMaxNote)
        return ClientStatus::Error(Code::Invalid, ClientMessages::kTooLong);
    for (const ColourFormula &f : c.formulas) {
        if (f.brand.size() > ClientStore::kMaxShortText || f.ratio.size() > ClientStore::kMaxShortText ||
            f.note.size() > ClientStore::kMaxNote)
            return ClientStatus::Error(Code::Invalid, ClientMessages::kTooLong);
        for (const FormulaShade &s : f.shades)
            if (s.shade.size() > ClientStore::kMaxShortText)
                return ClientStatus::Error(Code::Invalid, ClientMessages::kTooLong);
    }
    return ClientStatus::Success();
}

// Column positions must match both kClientColumns and kReceptionColumns: id, name, phone, email,
// notes, consent, consent_date, version.
ClientRecord clientFrom(const QSqlQuery &q)
{
    ClientRecord c;
    c.id = q.value(0).toLongLong();
    c.name = q.value(1).toString();
    c.phone = q.value(2).toString();
    c.email = q.value(3).toString();
    c.notes = q.value(4).toString();
    // Consent is stored as an integer, since the writes bind 1 or 0.
    c.consent = q.value(5).toInt() != 0;
    // NULL gives a null date; text in another form than yyyy-MM-dd would give an invalid one.
    c.consentDate = q.value(6).isNull() ? QDate() : QDate::fromString(q.value(6).toString(), kDateFormat);
    c.version = q.value(7).toLongLong();
    return c;
}

// Both lists keep eight columns in the same order so clientFrom reads either; reception's e-mail
// and notes arrive as empty strings.
const char *const kClientColumns = "id, name, phone, email, notes, consent, consent_date, version";
// Reception reads no e-mail and no notes; the server grants it no more.
const char *const kReceptionColumns = "id, name, phone, '', '', consent, consent_date, version";

QString systemUser()
{
    // The first non-empty of USER, LOGNAME and USERNAME; with none set the person is '?'. Only a
    // SQLite connection takes its person from here.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    return QStringLiteral("?");
}
} // namespace

// Only names the connection; nothing is attached until Open or Probe.
ClientStore::ClientStore() : m_connection(nextConnectionName())
{
}

ClientStore::~ClientStore()
{
    // Close runs on the database thread while one exists, where a server connection was opened;
    // destroying the thread first would make Close run on the caller's thread instead.
    Close();
    m_thread.reset();
}

// Returns true when the work ran on the database thread and its result is in `status`; false tells
// the caller to do the work itself, right where it is.
bool ClientStore::elsewhere(bool server, ClientStatus &status, const std::function<ClientStatus()> &work)
{
    // Only a server can keep the caller waiting; a SQLite file answers or
    // fails within its busy limit, on the caller's thread as it always did.
    // Without an application there are no events to keep turning, but a
    // connection already on its thread stays there.
    if (!server || (!m_thread && !QCoreApplication::instance()))
        return false;
    // The thread is made lazily, on the first server operation.
    if (!m_thread)
        m_thread = std::make_unique<DatabaseThread>();
    // Already on the thread, as in the call the lambda makes, so the work runs directly and the
    // recursion stops here.
    if (m_thread->IsCurrent())
        return false;
    // Each public operation passes a lambda calling itself with the same arguments; on the thread
    // that call takes the direct path.
    m_thread->Run([&] { status = work(); });
    return true;
}

QSqlDatabase ClientStore::database() const
{
    // false: finds the named connection without opening it; opening is left to connect().
    return QSqlDatabase::database(m_connection, false);
}

ClientStatus ClientStore::attach(const DatabaseAddress &address)
{
    // The earlier connection is dropped first, so a failed attach leaves the store closed.
    Close();
    // The address's own error text becomes the message, with code Invalid.
    if (!address.valid())
        return {Code::Invalid, QString::fromUtf8(address.error), {}, {}};
    m_address = address;
    const QString driver = sqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return ClientStatus::Error(Code::Failed, ClientMessages::kNoDriver, driver);
    {
        // The QSqlDatabase handle lives only in this block, so no copy of it is still alive when
        // Close later calls removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
        if (sqlite()) {
            db.setDatabaseName(address.file);
            // Another program writing: wait for it a while before saying so.
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
            // Opened for writing, SQLite would only find out at the first
            // write that it cannot; opened read-only, it still reads.
            const QFileInfo file(address.file);
            // A file that does not exist yet is opened for writing, so SQLite can create it.
            if (file.exists() && !file.isWritable())
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            db.setConnectOptions(options);
        } else {
            db.setHostName(address.host);
            // A negative port leaves the driver's default.
            if (address.port >= 0)
                db.setPort(address.port);
            db.setUserName(address.user);
            // An empty password is not set, leaving libpq to look for one in ~/.pgpass or
            // PGPASSWORD.
            if (!m_password.isEmpty())
                db.setPassword(m_password);
            db.setDatabaseName(address.database);
            // A server that stops answering is found out within seconds, not
            // minutes: TCP keepalives and an unacknowledged-data limit for a
            // lost network, a statement limit for a server that answers but
            // is stuck (the watchdog covers a server that does not answer).
            const int limit = m_answerLimitMs;
            // The connect timeout is in seconds, derived from the limit and clamped to 2..5: 8000
            // ms gives 8000*5/8000 = 5; 2000 ms gives 1, raised to 2. The limit itself, in
            // milliseconds, fills both %2 places: unacknowledged TCP data and the server's
            // statement timeout.
            db.setConnectOptions(
                QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=3;"
                               "keepalives_interval=1;keepalives_count=3;tcp_user_timeout=%2;"
                               "options='-c statement_timeout=%2'")
                    .arg(std::clamp(limit * 5 / 8000, 2, 5))
                    .arg(limit) +
                address.TlsOptions());
        }
    }
    // Attached, not yet connected: from here ensureConnected may connect on demand.
    m_open = true;
    return ClientStatus::Success();
}

ClientStatus ClientStore::Open(const DatabaseAddress &address)
{
    // The connection open now is closed on its own thread first.
    Close();
    ClientStatus away;
    // Only a server address moves to the database thread; the choice follows the new address, the
    // old connection being closed already.
    if (elsewhere(address.driver != DatabaseAddress::Driver::SQLite, away, [&] { return Open(address); }))
        return away;
    // Each step runs only after the previous one succeeded, and any failure closes the store
    // again, so no half-opened connection stays.
    ClientStatus status = attach(address);
    if (status)
        status = connect();
    if (status)
        status = migrate();
    if (!status)
        Close();
    return status;
}

// Checks an address without changing it: connects and reads the schema version, but never
// migrates.
ClientStatus ClientStore::Probe(const DatabaseAddress &address)
{
    Close();
    ClientStatus away;
    if (elsewhere(address.driver != DatabaseAddress::Driver::SQLite, away, [&] { return Probe(address); }))
        return away;
    // Tested before attach because opening a missing SQLite file would create it.
    if (address.valid() && address.driver == DatabaseAddress::Driver::SQLite &&
        !QFileInfo::exists(address.file))
        return ClientStatus::Error(Code::NotFound, ClientMessages::kNotYetMade, address.file);
    ClientStatus status = attach(address);
    if (status)
        status = connect();
    int version = 0;
    if (status)
        status = readVersion(version);
    // After a successful probe the store stays open with the version read, even when that is below
    // Latest().
    if (status)
        m_schemaVersion = version;
    else
        Close();
    return status;
}

ClientStatus ClientStore::connect()
{
    QSqlDatabase db = database();
    // SQLite creates a missing file but not its folder, so a missing folder is reported with the
    // path rather than the driver's error.
    if (sqlite() && !QFileInfo(m_address.file).absoluteDir().exists())
        return ClientStatus::Error(Code::Failed, ClientMessages::kCannotOpen, m_address.file);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // SQLite open errors go through failure, which reads the numeric result code.
        if (sqlite())
            return failure(e, false);
        // A server that answered and refused is told apart from one that
        // was not found or not to be trusted.
        const ConnectionFailure::Verdict verdict = ConnectionFailure::Classify(e.text());
        return ClientStatus::ByDriver(verdict.code, verdict.message, e.text());
    }
    // A fresh connection: no transaction in progress and no broken flag; m_leakproofLike stays
    // false unless readAccess finds the operator.
    m_broken = false;
    m_inTransaction = false;
    m_leakproofLike = false;
    // On a server the role comes from the database; on a SQLite file the access stays the default,
    // with the local user as the person.
    if (!sqlite())
        return readAccess();
    m_access = ClientAccess{};
    m_access.person = systemUser();
    // Per connection: without it SQLite ignores the cascades that erase a
    // client's consultations with the client.
    for (const char *pragma : {"PRAGMA foreign_keys = ON", "PRAGMA secure_delete = ON",
                               "PRAGMA journal_mode = DELETE", "PRAGMA temp_store = MEMORY"}) {
        if (ClientStatus s = plain(QString::fromLatin1(pragma), false); !s)
            return s;
    }
    return ClientStatus::Success();
}

ClientStatus ClientStore::readAccess()
{
    // Reset first, so a failed read leaves the default access, not the previous connection's.
    m_access = ClientAccess{};
    // A chain's database has the people table; any other is one salon's,
    // whoever signs in to it.
    QSqlQuery q(database());
    // One row: the login, whether salon_people exists, the superuser flag, the member groups among
    // dono, profissional and recepção as a comma list, and whether the ~~~(text,text) operator
    // exists.
    q.prepare(QStringLiteral("SELECT current_user::text, to_regclass('salon_people') IS NOT NULL,"
                             " (SELECT rolsuper FROM pg_roles WHERE rolname = current_user),"
                             " (SELECT string_agg(r.rolname::text, ',') FROM pg_roles r"
                             "  WHERE r.rolname IN ('dono', 'profissional', 'recepção') AND "
                             "pg_has_role(current_user, r.oid, 'MEMBER')),"
                             " to_regoperator('~~~(text,text)') IS NOT NULL"));
    if (ClientStatus s = run(q, false); !s)
        return s;
    if (!q.next())
        return failure(q.lastError(), false);
    m_access.person = q.value(0).toString();
    m_leakproofLike = q.value(4).toBool();
    // Without salon_people the default access stands for whoever signs in.
    if (!q.value(1).toBool())
        return ClientStatus::Success();
    // string_agg yields NULL when the login is in no group; that reads as an empty string and
    // splits into no groups.
    const QStringList groups = q.value(3).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The least a person of the chain may do unless a group gives more.
    m_access.role = ClientAccess::Role::Reception;
    // A superuser counts as owner even outside dono, and dono wins over profissional for a login
    // in both.
    if (q.value(2).toBool() || groups.contains(QLatin1String("dono")))
        m_access.role = ClientAccess::Role::Owner;
    else if (groups.contains(QLatin1String("profissional")))
        m_access.role = ClientAccess::Role::Professional;
    // Owners are not bound to salons, so their salon list stays empty.
    if (m_access.role == ClientAccess::Role::Owner)
        return ClientStatus::Success();
    QSqlQuery salons(database());
    salons.prepare(QStringLiteral("SELECT s.name FROM salons s JOIN salon_people p ON p.salon_id = s.id"
                                  " WHERE p.login = current_user ORDER BY s.name"));
    if (ClientStatus s = run(salons, false); !s)
        return s;
    // Ordered by name in the query, so the list is stable.
    while (salons.next())
        m_access.salons << salons.value(0).toString();
    return ClientStatus::Success();
}

ClientStatus ClientStore::refused(const char *message) const
{
    // The refusal carries the role's description as detail, beside the message.
    return ClientStatus::Error(Code::Refused, message, m_access.Describe());
}

QString ClientStore::clientColumns() const
{
    // Reception gets blanks for e-mail and notes in the same column positions, so clientFrom needs
    // no second form.
    return QString::fromLatin1(m_access.SeesContact() ? kClientColumns : kReceptionColumns);
}

// Each call adds one placeholder; the escape character is '!', so the patterns bound for it must
// escape with '!'.
QString ClientStore::containsTest(const QString &column) const
{
    // Under a row policy the server plans a plain LIKE blind (see the
    // chain's script): with the leak-proof one it finds the same plan as a
    // salon's own database.
    return column + (m_leakproofLike ? QStringLiteral(" ~~~ like_escape(?, '!')")
                                     : QStringLiteral(" LIKE ? ESCAPE '!'"));
}

ClientStatus ClientStore::ensureConnected()
{
    // A store that was closed or never attached is not reconnected.
    if (!m_open)
        return ClientStatus::Error(Code::Failed, ClientMessages::kCannotOpen);
    // The connection is reused unless failure() marked it broken or it is no longer open.
    if (!m_broken && database().isOpen())
        return ClientStatus::Success();
    // The old handle is closed first so connect() opens the same named connection afresh.
    database().close();
    return connect();
}

void ClientStore::Close()
{
    ClientStatus away;
    // m_thread is tested first so Close never creates a thread; with one, the close happens on it.
    if (m_thread && elsewhere(!sqlite(), away, [&] {
            Close();
            return ClientStatus::Success();
        }))
        return;
    // contains() guards a store never attached; removeDatabase comes after the block so no
    // QSqlDatabase copy is alive then.
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = database();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
    m_broken = false;
    m_inTransaction = false;
    // What the connection taught is forgotten: schema version and access go back to their
    // defaults.
    m_schemaVersion = 0;
    m_access = ClientAccess{};
}

ClientStatus ClientStore::failure(const QSqlError &error, bool writing)
{
    const QString driver = error.text();
    if (sqlite()) {
        // Extended result codes keep the primary code in the low byte, e.g. SQLITE_BUSY_RECOVERY
        // 261 & 0xff = 5, so every variant of an error lands in its primary case.
        switch (error.nativeErrorCode().toInt() & 0xff) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return ClientStatus::ByDriver(Code::Busy, ClientMessages::kBusy, driver);
        case 8: // SQLITE_READONLY
            return ClientStatus::ByDriver(Code::ReadOnly, ClientMessages::kReadOnly, driver);
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            return ClientStatus::ByDriver(Code::Corrupt, ClientMessages::kCorrupt, driver);
        case 14: // SQLITE_CANTOPEN
            return ClientStatus::ByDriver(Code::Failed, ClientMessages::kCannotOpen, driver);
        default:
            break;
        }
    } else {
        // Class 08 is a broken connection, 57P an administrator's shutdown;
        // no state at all means the client library lost the server.
        const QString state = error.nativeErrorCode();
        // Marking the connection broken makes ensureConnected reconnect before the next statement
        // and makes write() skip its rollback.
        if (error.type() == QSqlError::ConnectionError || state.isEmpty() ||
            state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))) {
            m_broken = true;
            return ClientStatus::ByDriver(Code::NoServer, ClientMessages::kNoServer, driver);
        }
        // A privilege or a row policy of the chain's database said no.
        if (state == QLatin1String("42501"))
            return ClientStatus::ByDriver(Code::Refused, ClientMessages::kRefused, driver);
        // 25006 is a write in a read-only transaction.
        if (state == QLatin1String("25006"))
            return ClientStatus::ByDriver(Code::ReadOnly, ClientMessages::kReadOnly, driver);
        // Serialization failure, deadlock and lock not available are all transient, like a busy
        // SQLite file.
        if (state == QLatin1String("40001") || state == QLatin1String("40P01") ||
            state == QLatin1String("55P03"))
            return ClientStatus::ByDriver(Code::Busy, ClientMessages::kBusy, driver);
    }
    // Anything else is a plain failure, worded by whether the statement wrote.
    return ClientStatus::ByDriver(
        Code::Failed, writing ? ClientMessages::kWriteFailed : ClientMessages::kReadFailed, driver);
}

ClientStatus ClientStore::run(QSqlQuery &query, bool writing)
{
    // Both run overloads end in ran(), so binary statements are counted inside a transaction just
    // like ordinary ones.
    if (!query.exec())
        return failure(query.lastError(), writing);
    return ran(writing);
}

ClientStatus ClientStore::run(BinaryStatement &statement, bool writing)
{
    if (!statement.Exec())
        return failure(statement.LastError(), writing);
    return ran(writing);
}

ClientStatus ClientStore::ran(bool writing)
{
    // Inside write() each statement is numbered from 1 and offered to m_hook; a hook returning
    // false fails that statement as the database would, so write() rolls back. The detail names
    // the number, e.g. statement 3 refused.
    if (m_inTransaction) {
        ++m_statement;
        if (m_hook && !m_hook(m_statement))
            return ClientStatus::Error(Code::Failed,
                                       writing ? ClientMessages::kWriteFailed : ClientMessages::kReadFailed,
                                       QStringLiteral("statement %1 refused").arg(m_statement));
    }
    return ClientStatus::Success();
}

ClientStatus ClientStore::plain(const QString &sql, bool writing)
{
    // Statements without values (transactions, tables, pragmas): PostgreSQL
    // cannot prepare these, and there is nothing to bind.
    QSqlQuery q(database());
    if (!q.exec(sql))
        return failure(q.lastError(), writing);
    return ran(writing);
}

ClientStatus ClientStore::write(const std::function<ClientStatus()> &work)
{
    // Reconnects first when the connection was lost; a closed store fails here.
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // The whole read or write, preparing included, answered in time.
    std::optional<StatementWatchdog> watch(std::in_place, database(), answerLimit());
    // IMMEDIATE takes the write lock at once: two programs never both read
    // and then wait for each other to write.
    const QString begin = sqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    // Only a lost server on a server connection is retried, and only once: after a server restart
    // the old connection fails at BEGIN, before any work was sent, so reconnecting and beginning
    // again is harmless.
    if (ClientStatus s = plain(begin, true); !s) {
        // A server restarted since the last statement closed this
        // connection: nothing was sent yet, so connecting again and
        // beginning once more stores the first save after the restart.
        // One that did not answer in time is not tried twice.
        if (s.code != Code::NoServer || sqlite() || watch->Fired())
            return s;
        // The first watchdog goes before reconnecting; the new one, on the new connection, gives
        // the retried BEGIN and the work a whole limit again.
        watch.reset();
        if (ClientStatus again = ensureConnected(); !again)
            return again;
        watch.emplace(database(), answerLimit());
        if (ClientStatus again = plain(begin, true); !again)
            return again;
    }
    // From here ran() counts statements, starting again at 0 for every transaction.
    m_inTransaction = true;
    m_statement = 0;
    ClientStatus status = work();
    if (status) {
        // COMMIT only after all the work succeeded; a failing COMMIT turns the status into a write
        // failure and leads to the rollback below.
        QSqlQuery commit(database());
        if (!commit.exec(QStringLiteral("COMMIT")))
            status = failure(commit.lastError(), true);
    }
    m_inTransaction = false;
    // No rollback on a broken connection: the server drops an unfinished transaction with it, and
    // the statement would only fail again.
    if (!status && !m_broken) {
        QSqlQuery rollback(database());
        // The rollback's own result is ignored: the caller gets the error that caused it.
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
    return status;
}

ClientStatus ClientStore::readVersion(int &version)
{
    // 0 stands for no schema at all, as in a new file or an empty server database.
    version = 0;
    // A file that is not a database fails on its first read, here.
    QSqlQuery tables(database());
    // Checks that the version table exists before reading it, so an empty database gives version 0
    // rather than an error.
    tables.prepare(
        sqlite() ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?")
                 : QStringLiteral("SELECT count(*) FROM information_schema.tables"
                                  " WHERE table_schema = current_schema() AND table_name = ?"));
    tables.addBindValue(QString::fromLatin1(ClientSchema::VersionTable()));
    if (ClientStatus s = run(tables, false); !s)
        return s;
    // No table: version stays 0 and migrations start from 1.
    if (!tables.next() || tables.value(0).toInt() == 0)
        return ClientStatus::Success();
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT max(version) FROM quenda_schema"));
    if (ClientStatus s = run(q, false); !s)
        return s;
    // max() over an empty table is NULL, read as 0.
    if (q.next())
        version = q.value(0).toInt();
    return ClientStatus::Success();
}

ClientStatus ClientStore::migrate()
{
    int version = 0;
    if (ClientStatus s = readVersion(version); !s)
        return s;
    // A newer schema is refused before any write, so this program never alters it.
    if (version > ClientSchema::Latest())
        return ClientStatus::Error(Code::NewerSchema, ClientMessages::kNewerSchema,
                                   QStringLiteral("%1 > %2").arg(version).arg(ClientSchema::Latest()));
    // Already current: no transaction is opened at all.
    if (version == ClientSchema::Latest()) {
        m_schemaVersion = version;
        return ClientStatus::Success();
    }
    // All migrations share one transaction, so a failure at any step leaves the database at the
    // version it had.
    ClientStatus status = write([this, &version]() -> ClientStatus {
        if (!sqlite()) {
            // Two computers starting at once on an empty server: one
            // migrates, the other waits and then finds it done.
            if (ClientStatus s = plain(QStringLiteral("SELECT pg_advisory_xact_lock(7243501)"), true); !s)
                return s;
        }
        // Read again under the lock: if another computer migrated meanwhile, the version is
        // already Latest() and the loop runs no step.
        if (ClientStatus s = readVersion(version); !s)
            return s;
        if (version > ClientSchema::Latest())
            return ClientStatus::Error(Code::NewerSchema, ClientMessages::kNewerSchema);
        // Steps run from version + 1 upwards, each followed by recording its number: from 1 with
        // Latest() at 3, migrations 2 and 3 run in order.
        for (int next = version + 1; next <= ClientSchema::Latest(); ++next) {
            for (const QString &sql : ClientSchema::Migration(next, m_address.driver))
                if (ClientStatus s = plain(sql, true); !s)
                    return s;
            QSqlQuery q(database());
            // Migration 1 creates the version table, so it inserts the single row; later steps
            // update that row.
            q.prepare(next == 1 ? QStringLiteral("INSERT INTO quenda_schema (version) VALUES (?)")
                                : QStringLiteral("UPDATE quenda_schema SET version = ?"));
            q.addBindValue(next);
            if (ClientStatus s = run(q, true); !s)
                return s;
        }
        version = ClientSchema::Latest();
        return ClientStatus::Success();
    });
    // m_schemaVersion changes only when the transaction committed.
    if (status)
        m_schemaVersion = version;
    return status;
}

ClientStatus ClientStore::AddClient(ClientRecord &client)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return AddClient(client); }))
        return away;
    // The role is checked before the input is looked at or the database touched.
    if (!m_access.MayEdit())
        return refused(ClientMessages::kRefusedEdit);
    // NULs are dropped from the caller's record itself, so it holds what is stored.
    dropNuls(client);
    if (ClientStatus s = checkClient(client); !s)
        return s;
    qint64 id = 0;
    // A new row starts at version 1; its id comes back through RETURNING.
    ClientStatus status = write([&]() -> ClientStatus {
        QSqlQuery q(database());
        q.prepare(
            QStringLiteral("INSERT INTO clients (name, phone, email, notes, name_key, search_key, consent,"
                           " consent_date, version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1) RETURNING id"));
        q.addBindValue(text(client.name));
        q.addBindValue(text(client.phone));
        q.addBindValue(text(client.email));
        q.addBindValue(text(client.notes));
        // name_key orders every list and is what reception searches; search_key also covers phone
        // and e-mail.
        q.addBindValue(text(SearchKey::Normalise(client.name)));
        q.addBindValue(text(SearchKey::ForClient(client.name, client.phone, client.email)));
        q.addBindValue(client.consent ? 1 : 0);
        // Without consent the date is stored as NULL, whatever the record held.
        q.addBindValue(dateValue(client.consent ? client.consentDate : QDate()));
        if (ClientStatus s = run(q, true); !s)
            return s;
        // The insert yields one row; none is taken as a failed write.
        if (!q.next())
            return failure(q.lastError(), true);
        id = q.value(0).toLongLong();
        return ClientStatus::Success();
    });
    // The record changes only after the commit, so a failed save leaves id 0 and a new attempt
    // adds the client again rather than updating.
    if (status) {
        client.id = id;
        client.version = 1;
        if (!client.consent)
            client.consentDate = QDate();
    }
    return status;
}

ClientStatus ClientStore::UpdateClient(ClientRecord &client)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return UpdateClient(client); }))
        return away;
    if (!m_access.MayEdit())
        return refused(ClientMessages::kRefusedEdit);
    dropNuls(client);
    if (ClientStatus s = checkClient(client); !s)
        return s;
    ClientStatus status = write([&]() -> ClientStatus {
        // Withdrawing consent is refused while any consultation of the client exists; granting or
        // keeping it needs no check.
        if (!client.consent) {
            // Consent withdrawn: only once nothing is kept under it.
            QSqlQuery held(database());
            held.prepare(QStringLiteral("SELECT count(*) FROM consultations WHERE client_id = ?"));
            held.addBindValue(client.id);
            if (ClientStatus s = run(held, false); !s)
                return s;
            if (held.next() && held.value(0).toLongLong() > 0)
                return ClientStatus::Error(Code::Invalid, ClientMessages::kConsentInUse);
        }
        QSqlQuery q(database());
        // The WHERE takes the version the record was read with and the row's version rises by one,
        // so of two saves made from the same read only the first matches.
        q.prepare(QStringLiteral("UPDATE clients SET name = ?, phone = ?, email = ?, notes = ?, name_key = ?,"
                                 " search_key = ?, consent = ?, consent_date = ?, version = version + 1"
                                 " WHERE id = ? AND version = ?"));
        q.addBindValue(text(client.name));
        q.addBindValue(text(client.phone));
        q.addBindValue(text(client.email));
        q.addBindValue(text(client.notes));
        q.addBindValue(text(SearchKey::Normalise(client.name)));
        q.addBindValue(text(SearchKey::ForClient(client.name, client.phone, client.email)));
        q.addBindValue(client.consent ? 1 : 0);
        q.addBindValue(dateValue(client.consent ? client.consentDate : QDate()));
        q.addBindValue(client.id);
        q.addBindValue(client.version);
        if (ClientStatus s = run(q, true); !s)
            return s;
        // One row means saved; none means either the version moved or the client is gone, told
        // apart by the count below.
        if (q.numRowsAffected() == 1)
            return ClientStatus::Success();
        QSqlQuery exists(database());
        exists.prepare(QStringLiteral("SELECT count(*) FROM clients WHERE id = ?"));
        exists.addBindValue(client.id);
        if (ClientStatus s = run(exists, false); !s)
            return s;
        // The row is there, so its version moved: Conflict, and the caller's record keeps its old
        // version.
        if (exists.next() && exists.value(0).toLongLong() > 0)
            return ClientStatus::Error(Code::Conflict, ClientMessages::kConflict);
        return ClientStatus::Error(Code::NotFound, ClientMessages::kGone);
    });
    if (status) {
        // Mirrors the row's version + 1, so the next save from this record matches: read at 4,
        // saved, now 5.
        ++client.version;
        if (!client.consent)
            client.consentDate = QDate();
    }
    return status;
}

ClientStatus ClientStore::FindClient(qint64 id, ClientRecord &client)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return FindClient(id, client); }))
        return away;
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // The whole read or write, preparing included, answered in time.
    const StatementWatchdog watch(database(), answerLimit());
    QSqlQuery q(database());
    // The columns follow the role, so reception's record arrives without e-mail and notes.
    q.prepare(QStringLiteral("SELECT %1 FROM clients WHERE id = ?").arg(clientColumns()));
    q.addBindValue(id);
    if (ClientStatus s = run(q, false); !s)
        return s;
    // No row: the client was erased or never existed.
    if (!q.next())
        return ClientStatus::Error(Code::NotFound, ClientMessages::kGone);
    client = clientFrom(q);
    return ClientStatus::Success();
}

ClientStatus ClientStore::Search(const QString &typed, int limit, QList<ClientRecord> &found)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return Search(typed, limit, found); }))
        return away;
    // Cleared first, so a failure returns an empty list.
    found.clear();
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // The whole read or write, preparing included, answered in time.
    const StatementWatchdog watch(database(), answerLimit());
    // More words than anyone types are not worth a longer statement.
    const QStringList words = SearchKey::Words(typed.left(kMaxShortText)).mid(0, 8);
    // The typed text is cut to kMaxShortText before splitting, and at most 8 words are kept; with
    // no words there is no WHERE, and the list is the first clients by name.
    QString sql = QStringLiteral("SELECT %1 FROM clients").arg(clientColumns());
    // Reception searches names only: the full key holds the e-mail address.
    const QString key = m_access.SeesContact() ? QStringLiteral("search_key") : QStringLiteral("name_key");
    // Words are joined with AND: two typed words give two tests, and a client is listed only when
    // the key contains both, in any order.
    for (qsizetype i = 0; i < words.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + containsTest(key);
    // id breaks ties between equal names, so the order is the same on every search.
    sql += QStringLiteral(" ORDER BY name_key, id LIMIT ?");
    QSqlQuery q(database());
    // Forward-only: each row is read once, without the driver keeping earlier rows for scrolling
    // back.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QString &word : words)
        q.addBindValue(SearchKey::ContainsPattern(word));
    // A limit below 1 is raised to 1.
    q.addBindValue(qMax(1, limit));
    if (ClientStatus s = run(q, false); !s)
        return s;
    while (q.next())
        found << clientFrom(q);
    return ClientStatus::Success();
}

// Inserts each formula with its list index as position, then its shades with theirs, writing each
// new formula id back into `formulas`; it runs inside the caller's transaction.
ClientStatus ClientStore::insertFormulas(qint64 consultationId, QList<ColourFormula> &formulas)
{
    for (int i = 0; i < formulas.size(); ++i) {
        ColourFormula &f = formulas[i];
        QSqlQuery q(database());
        q.prepare(
            QStringLiteral("INSERT INTO colour_formulas (consultation_id, position, brand, developer_volume,"
                           " developer_grams, ratio, processing_minutes, start_level, target_level, note)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        q.addBindValue(consultationId);
        // Positions 0, 1, ... keep the order in which History reads the formulas back.
        q.addBindValue(i);
        q.addBindValue(text(f.brand));
        q.addBindValue(f.developerVolume);
        q.addBindValue(f.developerGrams);
        q.addBindValue(text(f.ratio));
        q.addBindValue(f.processingMinutes);
        q.addBindValue(f.startLevel);
        q.addBindValue(f.targetLevel);
        q.addBindValue(text(f.note));
        if (ClientStatus s = run(q, true); !s)
            return s;
        if (!q.next())
            return failure(q.lastError(), true);
        // The new id is the shades' formula_id below.
        f.id = q.value(0).toLongLong();
        for (int k = 0; k < f.shades.size(); ++k) {
            QSqlQuery shade(database());
            shade.prepare(QStringLiteral(
                "INSERT INTO formula_shades (formula_id, position, shade, grams) VALUES (?, ?, ?, ?)"));
            shade.addBindValue(f.id);
            shade.addBindValue(k);
            shade.addBindValue(text(f.shades[k].shade));
            shade.addBindValue(f.shades[k].grams);
            if (ClientStatus s = run(shade, true); !s)
                return s;
        }
    }
    return ClientStatus::Success();
}

// Thumbnails are bound as bytes through BinaryStatement, each with its index as position; the
// formulas follow.
ClientStatus ClientStore::insertLooksAndFormulas(ConsultationRecord &c)
{
    for (int i = 0; i < c.looks.size(); ++i) {
        BinaryStatement q(
            database(),
            QStringLiteral("INSERT INTO looks (consultation_id, position, thumbnail) VALUES (?, ?, ?)"));
        q.AddBindValue(c.id);
        q.AddBindValue(i);
        q.AddBindValue(bytes(c.looks[i]));
        if (ClientStatus s = run(q, true); !s)
            return s;
    }
    return insertFormulas(c.id, c.formulas);
}

ClientStatus ClientStore::StoreConsultation(ConsultationRecord &consultation)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return StoreConsultation(consultation); }))
        return away;
    if (!m_access.MayEdit())
        return refused(ClientMessages::kRefusedEdit);
    dropNuls(consultation);
    if (ClientStatus s = checkConsultation(consultation); !s)
        return s;
    // Works on a copy, so the caller's record changes only once the whole store has committed.
    ConsultationRecord stored = consultation;
    // No time given means the present moment.
    if (!stored.takenAt.isValid())
        stored.takenAt = QDateTime::currentDateTime();
    // An out-of-range choice becomes -1, no look chosen: 3 with three looks, indexes 0 to 2, is
    // dropped.
    if (stored.chosenLook < -1 || stored.chosenLook >= stored.looks.size())
        stored.chosenLook = -1;
    ClientStatus status = write([&]() -> ClientStatus {
        // The consent is checked by the insert itself, so a consent
        // withdrawn a moment ago on another computer still stops it.
        BinaryStatement q(
            database(),
            QStringLiteral("INSERT INTO consultations (client_id, taken_at, notes, chosen_look, file)"
                           " SELECT id, ?, ?, ?, ? FROM clients WHERE id = ? AND consent = 1 RETURNING id"));
        q.AddBindValue(timeText(stored.takenAt));
        q.AddBindValue(text(stored.notes));
        q.AddBindValue(stored.chosenLook);
        q.AddBindValue(bytes(stored.file));
        // The client id fills the last placeholder, in the WHERE.
        q.AddBindValue(stored.clientId);
        if (ClientStatus s = run(q, true); !s)
            return s;
        // Nothing inserted: FindClient tells a missing client, NotFound, from one without consent,
        // NoConsent.
        if (!q.Next()) {
            ClientRecord client;
            if (ClientStatus s = FindClient(stored.clientId, client); !s)
                return s;
            return ClientStatus::Error(Code::NoConsent, ClientMessages::kNoConsent);
        }
        stored.id = q.Value(0).toLongLong();
        return insertLooksAndFormulas(stored);
    });
    if (status) {
        // fileSize is taken from the bytes just stored, as History takes it from the database.
        stored.fileSize = stored.file.size();
        consultation = stored;
    }
    return status;
}

ClientStatus ClientStore::UpdateConsultation(ConsultationRecord &consultation)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return UpdateConsultation(consultation); }))
        return away;
    if (!m_access.MayEdit())
        return refused(ClientMessages::kRefusedEdit);
    dropNuls(consultation);
    if (ClientStatus s = checkConsultation(consultation); !s)
        return s;
    // A copy, so the ids insertFormulas writes reach the caller's record only after the commit.
    QList<ColourFormula> formulas = consultation.formulas;
    ClientStatus status = write([&]() -> ClientStatus {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("UPDATE consultations SET notes = ?, chosen_look = ? WHERE id = ?"));
        q.addBindValue(text(consultation.notes));
        q.addBindValue(consultation.chosenLook);
        q.addBindValue(consultation.id);
        if (ClientStatus s = run(q, true); !s)
            return s;
        // Only notes and the chosen look change on the row; looks and file stay as stored.
        if (q.numRowsAffected() != 1)
            return ClientStatus::Error(Code::NotFound, ClientMessages::kConsultationGone);
        // The old formulas are deleted and the edited list inserted anew, so every formula gets a
        // fresh id and its position from the list order.
        QSqlQuery drop(database());
        drop.prepare(QStringLiteral("DELETE FROM colour_formulas WHERE consultation_id = ?"));
        drop.addBindValue(consultation.id);
        if (ClientStatus s = run(drop, true); !s)
            return s;
        return insertFormulas(consultation.id, formulas);
    });
    if (status)
        consultation.formulas = formulas;
    return status;
}

// Runs a query whose only parameter is the client id and calls `row` for each result, in order.
ClientStatus ClientStore::eachRow(const QString &sql, qint64 clientId,
                                  const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(sql);
    q.addBindValue(clientId);
    if (ClientStatus s = run(q, false); !s)
        return s;
    while (q.next())
        row(q);
    return ClientStatus::Success();
}

ClientStatus ClientStore::History(qint64 clientId, QList<ConsultationRecord> &history)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return History(clientId, history); }))
        return away;
    history.clear();
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // The whole read or write, preparing included, answered in time.
    const StatementWatchdog watch(database(), answerLimit());
    // Consultation id to its index in `history`, so looks, formulas and shades read afterwards
    // find their entry.
    QHash<qint64, qsizetype> at;
    // The file's size without reading the file. Reception sees the dates
    // alone: no notes, looks, formulas or file.
    const bool whole = m_access.SeesPhotos();
    // Reception's columns are blanks in the same three places: empty notes, chosen look -1, file
    // size 0.
    const QString columns = !whole     ? QStringLiteral("'', -1, 0")
                            : sqlite() ? QStringLiteral("notes, chosen_look, length(file)")
                                       : QStringLiteral("notes, chosen_look, octet_length(file)");
    // Newest first; id orders consultations taken at the same time.
    ClientStatus status = eachRow(QStringLiteral("SELECT id, taken_at, %1 FROM consultations"
                                                 " WHERE client_id = ? ORDER BY taken_at DESC, id DESC")
                                      .arg(columns),
                                  clientId, [&](const QSqlQuery &q) {
                                      ConsultationRecord c;
                                      c.id = q.value(0).toLongLong();
                                      c.clientId = clientId;
                                      c.takenAt = timeFrom(q.value(1).toString());
                                      c.notes = q.value(2).toString();
                                      c.chosenLook = q.value(3).toInt();
                                      c.fileSize = q.value(4).toLongLong();
                                      at.insert(c.id, history.size());
                                      history << c;
                                  });
    // A failure, an empty history or reception stops after the first query.
    if (!status || history.isEmpty() || !whole)
        return status;
    {
        // One query per kind for the whole client rather than one per consultation; rows arrive
        // ordered by consultation and position, so appending keeps each list in order.
        BinaryStatement looks(database(), QStringLiteral("SELECT l.consultation_id, l.thumbnail FROM looks l"
                                                         " JOIN consultations c ON c.id = l.consultation_id"
                                                         " WHERE c.client_id = ?"
                                                         " ORDER BY l.consultation_id, l.position"));
        looks.AddBindValue(clientId);
        if (ClientStatus s = run(looks, false); !s)
            return s;
        while (looks.Next())
            history[at.value(looks.Value(0).toLongLong())].looks << looks.Value(1).toByteArray();
    }
    // Formula id to the consultation's index and the formula's index in its list, for placing
    // shades.
    QHash<qint64, std::pair<qsizetype, qsizetype>> formulaAt;
    status = eachRow(
        QStringLiteral("SELECT f.id, f.consultation_id, f.brand, f.developer_volume, f.developer_grams,"
                       " f.ratio, f.processing_minutes, f.start_level, f.target_level, f.note"
                       " FROM colour_formulas f JOIN consultations c ON c.id = f.consultation_id"
                       " WHERE c.client_id = ? ORDER BY f.consultation_id, f.position"),
        clientId, [&](const QSqlQuery &q) {
            ColourFormula f;
            f.id = q.value(0).toLongLong();
            f.brand = q.value(2).toString();
            f.developerVolume = q.value(3).toInt();
            f.developerGrams = q.value(4).toDouble();
            f.ratio = q.value(5).toString();
            f.processingMinutes = q.value(6).toInt();
            f.startLevel = q.value(7).toInt();
            f.targetLevel = q.value(8).toInt();
            f.note = q.value(9).toString();
            QList<ColourFormula> &list = history[at.value(q.value(1).toLongLong())].formulas;
            formulaAt.insert(f.id, {at.value(q.value(1).toLongLong()), list.size()});
            list << f;
        });
    // No formulas: the shades query is skipped.
    if (!status || formulaAt.isEmpty())
        return status;
    return eachRow(QStringLiteral("SELECT s.formula_id, s.shade, s.grams FROM formula_shades s"
                                  " JOIN colour_formulas f ON f.id = s.formula_id"
                                  " JOIN consultations c ON c.id = f.consultation_id"
                                  " WHERE c.client_id = ? ORDER BY s.formula_id, s.position"),
                   clientId, [&](const QSqlQuery &q) {
                       const auto where = formulaAt.value(q.value(0).toLongLong());
                       history[where.first].formulas[where.second].shades
                           << FormulaShade{q.value(1).toString(), q.value(2).toDouble()};
                   });
}

ClientStatus ClientStore::ConsultationFile(qint64 consultationId, QByteArray &file)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return ConsultationFile(consultationId, file); }))
        return away;
    // Cleared first, so a refusal or failure returns no bytes.
    file.clear();
    // Refused by the role alone, before any connection.
    if (!m_access.SeesPhotos())
        return refused(ClientMessages::kRefusedPhotos);
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // The whole read or write, preparing included, answered in time.
    const StatementWatchdog watch(database(), answerLimit());
    // The file is read alone, on demand; History only fetches its length.
    BinaryStatement q(database(), QStringLiteral("SELECT file FROM consultations WHERE id = ?"));
    q.AddBindValue(consultationId);
    if (ClientStatus s = run(q, false); !s)
        return s;
    if (!q.Next())
        return ClientStatus::Error(Code::NotFound, ClientMessages::kConsultationGone);
    file = q.Value(0).toByteArray();
    return ClientStatus::Success();
}

ClientStatus ClientStore::EraseClient(qint64 clientId)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return EraseClient(clientId); }))
        return away;
    // Only roles that may erase; checked before any transaction.
    if (!m_access.MayErase())
        return refused(ClientMessages::kRefusedErase);
    ClientStatus status = write([&]() -> ClientStatus {
        // Recorded with the erasure itself: either both happen or neither.
        if (ClientStatus s = insertAccess(clientId, AccessEntry::Action::Erasure); !s)
            return s;
        // Both statements share the transaction: a failed log entry stops the delete, and a failed
        // delete removes the log entry too.
        QSqlQuery q(database());
        q.prepare(QStringLiteral("DELETE FROM clients WHERE id = ?"));
        q.addBindValue(clientId);
        if (ClientStatus s = run(q, true); !s)
            return s;
        // Zero rows: already erased, NotFound, which ClientEraser goes past to remove the files.
        if (q.numRowsAffected() != 1)
            return ClientStatus::Error(Code::NotFound, ClientMessages::kGone);
        return ClientStatus::Success();
    });
    // VACUUM runs only after the erasure committed; its failure is returned although the client is
    // already erased.
    if (!status)
        return status;
    // Outside any transaction: VACUUM cannot run inside one. On SQLite it
    // rewrites the file without the freed pages; PostgreSQL marks the dead
    // rows' space for reuse.
    return plain(
        sqlite() ? QStringLiteral("VACUUM")
                 : QStringLiteral("VACUUM formula_shades, colour_formulas, looks, consultations, clients"),
        true);
}

// Runs inside the caller's write(); sends the UTC time, the signed-in person and the action's code
// text.
ClientStatus ClientStore::insertAccess(qint64 clientId, AccessEntry::Action action)
{
    // A chain's server sets the time and the person itself (its trigger),
    // whatever a program sends.
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO access_log (at, who, client_id, action) VALUES (?, ?, ?, ?)"));
    q.addBindValue(timeText(QDateTime::currentDateTimeUtc()));
    q.addBindValue(text(m_access.person));
    q.addBindValue(clientId);
    q.addBindValue(QString::fromLatin1(AccessEntry::Code(action)));
    return run(q, true);
}

ClientStatus ClientStore::RecordAccess(qint64 clientId, AccessEntry::Action action)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return RecordAccess(clientId, action); }))
        return away;
    // A transaction of its own, holding one statement.
    const ClientStatus status = write([&] { return insertAccess(clientId, action); });
    // A read-only copy of a salon's file (a backup on a disc) cannot record
    // anything, and whoever holds it can read it with any tool: the log
    // would protect nothing by refusing.
    if (!status && sqlite() && status.code == Code::ReadOnly)
        return ClientStatus::Success();
    // Other failures get kNotRecorded so the user learns the access itself was not made; a lost
    // server or a busy database keep their own messages.
    if (!status && status.code != Code::NoServer && status.code != Code::Busy)
        return ClientStatus::Error(status.code, ClientMessages::kNotRecorded, status.detail);
    return status;
}

ClientStatus ClientStore::AccessLog(const AccessEntry::Filter &filter, QList<AccessEntry> &entries)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return AccessLog(filter, entries); }))
        return away;
    entries.clear();
    if (!m_access.MayReadLog())
        return refused(ClientMessages::kRefusedLog);
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    // WHERE 1 = 1 lets each filter below begin with AND; the LEFT JOIN keeps entries of erased
    // clients, whose name reads as empty.
    QString sql = QStringLiteral("SELECT a.id, a.at, a.who, a.client_id, a.action, c.name FROM access_log a"
                                 " LEFT JOIN clients c ON c.id = a.client_id WHERE 1 = 1");
    // Values are collected in the order of their placeholders and bound after prepare.
    QVariantList values;
    // Days are the salon's own; the log keeps universal time.
    if (filter.from.isValid()) {
        sql += QStringLiteral(" AND a.at >= ?");
        // Days are turned into UTC at their local midnight: from includes its whole day, and to
        // compares below the next day's midnight, so its whole day is included too.
        values << timeText(filter.from.startOfDay());
    }
    if (filter.to.isValid()) {
        sql += QStringLiteral(" AND a.at < ?");
        values << timeText(filter.to.addDays(1).startOfDay());
    }
    const QString client = filter.client.trimmed().left(kMaxShortText);
    bool number = false;
    // A filter that parses wholly as a number is a client id: 42 finds the entries of client 42,
    // not names containing 42. An empty filter is no number and has no words, so it adds no
    // condition.
    const qint64 clientId = client.toLongLong(&number);
    if (number) {
        sql += QStringLiteral(" AND a.client_id = ?");
        values << clientId;
    } else {
        for (const QString &word : SearchKey::Words(client).mid(0, 8)) {
            sql += QStringLiteral(" AND ") + containsTest(QStringLiteral("c.name_key"));
            values << SearchKey::ContainsPattern(word);
        }
    }
    sql += QStringLiteral(" ORDER BY a.at DESC, a.id DESC LIMIT ?");
    // A limit below 1 is raised to 1.
    values << qMax(1, filter.limit);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (ClientStatus s = run(q, false); !s)
        return s;
    while (q.next()) {
        AccessEntry e;
        e.id = q.value(0).toLongLong();
        e.at = timeFrom(q.value(1).toString());
        e.who = q.value(2).toString();
        e.clientId = q.value(3).toLongLong();
        AccessEntry::FromCode(q.value(4).toString(), e.action);
        e.clientName = q.value(5).toString();
        entries << e;
    }
    return ClientStatus::Success();
}

ClientStatus ClientStore::CopyInto(const QString &path)
{
    ClientStatus away;
    if (elsewhere(!sqlite(), away, [&] { return CopyInto(path); }))
        return away;
    // A server database is refused: only a SQLite file is copied this way.
    if (!sqlite())
        return ClientStatus::Error(Code::Invalid, ClientMessages::kBackupServer);
    if (ClientStatus s = ensureConnected(); !s)
        return s;
    QSqlQuery q(database());
    // VACUUM INTO writes a compacted copy of the whole database to `path`, outside write() and
    // without a watchdog.
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(path);
    return run(q, false);
}
