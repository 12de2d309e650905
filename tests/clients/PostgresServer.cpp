/*
 * Runs a private PostgreSQL cluster for the tests and lets them drive it. Shared keeps one
 * process-wide instance. Start finds the binaries, makes or reuses a cluster folder, runs initdb
 * once, starts pg_ctl with socket-only or TLS options, then creates the test database over a
 * short-lived Qt connection. Reset, RequirePassword and Start each open their own named connection
 * on the socket and remove it afterwards. SetTls and SetDurable must come before Start, and
 * Address, Reset, RequirePassword and SignalAll need a started server. As root, every initdb and
 * pg_ctl call runs as "nobody", and the folders are handed to that user.
 */
#include "PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// kUser is the superuser that initdb creates (-U) and that every administrative connection logs in
// as; kDatabase is created by Start and named by Address.
const char *const kUser = "quenda";
const char *const kDatabase = "quenda_test";

// A function-local static: the shared server lives until StopShared resets it, or until program
// exit destroys it and its destructor stops the cluster.
std::unique_ptr<PostgresServer> &shared()
{
    static std::unique_ptr<PostgresServer> server;
    return server;
}

bool asRoot()
{
    return geteuid() == 0;
}

// False when there is no "nobody" account or chown fails; Start turns either case into a refusal.
bool giveToNobody(const QString &path)
{
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    return ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}
} // namespace

PostgresServer::PostgresServer(const QString &folder) : m_root(QDir(folder).absolutePath())
{
}

PostgresServer::~PostgresServer()
{
    Stop();
}

// Candidates are tried in order: QUENDA_PG_BIN if set, then the version 15 folder, then every
// folder under /usr/lib/postgresql in reverse name order. The first candidate holding both an
// executable initdb and an executable pg_ctl wins.
QString PostgresServer::BinDir()
{
    const QString given = qEnvironmentVariable("QUENDA_PG_BIN");
    QStringList candidates;
    if (!given.isEmpty())
        candidates << given;
    candidates << QStringLiteral("/usr/lib/postgresql/15/bin");
    const QDir lib(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &version :
         lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        candidates << lib.filePath(version + QStringLiteral("/bin"));
    for (const QString &dir : candidates)
        if (QFileInfo(dir + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(dir + QStringLiteral("/pg_ctl")).isExecutable())
            return dir;
    return {};
}

// The instance is stored only after its first Start succeeds, so a failed start leaves nothing
// behind and the next call tries again. A stored server that was stopped is started again.
PostgresServer *PostgresServer::Shared(QString *why)
{
    if (!shared()) {
        auto server = std::make_unique<PostgresServer>();
        if (!server->Start(why))
            return nullptr;
        shared() = std::move(server);
    }
    if (!shared()->Running() && !shared()->Start(why))
        return nullptr;
    return shared().get();
}

void PostgresServer::StopShared()
{
    shared().reset();
}

// The first element of `command` is the program. As root, the command becomes "runuser -u nobody
// -- program args…". A timeout, a crash, a failure to start or a non-zero exit all count as
// failure, and `why` then gets the command line plus the last 2000 characters of the merged
// output.
bool PostgresServer::runAsOwner(const QStringList &command, QString *why, int timeoutMs)
{
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    if (asRoot()) {
        arguments =
            QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} +
            arguments;
        program = QStringLiteral("runuser");
    }
    QProcess process;
    process.setWorkingDirectory(m_root);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (why)
            *why = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(process.readAll()).right(2000);
        return false;
    }
    return true;
}

bool PostgresServer::Start(QString *why)
{
    const QString bin = BinDir();
    if (bin.isEmpty()) {
        if (why)
            *why = QStringLiteral("PostgreSQL server binaries (initdb, pg_ctl) not installed");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        if (why)
            *why = QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) not installed");
        return false;
    }
    // A kept folder already holding PG_VERSION is reused without running initdb. m_dir being set
    // marks a temporary folder, which is never reused this way.
    if (!m_initialised && !m_root.isEmpty() && !m_dir &&
        QFileInfo::exists(m_root + QStringLiteral("/data/PG_VERSION"))) {
        // A kept cluster made by an earlier run.
        m_data = m_root + QStringLiteral("/data");
        m_socket = m_root + QStringLiteral("/socket");
        m_initialised = true;
        // A run that was killed leaves its server up: stop it, or the start fails.
        runAsOwner({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-w"),
                    QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")},
                   nullptr);
    }
    if (!m_initialised) {
        // With no folder given, or on a retry after initdb failed in a temporary folder, a fresh
        // temporary folder is made. Assigning it replaces the previous QTemporaryDir.
        if (m_root.isEmpty() || m_dir) {
            m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quenda-pg-XXXXXX"));
            if (!m_dir->isValid())
                return false;
            m_root = m_dir->path();
        } else if (!QDir().mkpath(m_root)) {
            if (why)
                *why = QStringLiteral("cannot make %1").arg(m_root);
            return false;
        }
        // The server's user must reach its folders.
        ::chmod(QFile::encodeName(m_root).constData(), 0755);
        m_data = m_root + QStringLiteral("/data");
        m_socket = m_root + QStringLiteral("/socket");
        QDir().mkpath(m_data);
        QDir().mkpath(m_socket);
        ::chmod(QFile::encodeName(m_data).constData(), 0700);
        ::chmod(QFile::encodeName(m_socket).constData(), 0755);
        if (asRoot() && !(giveToNobody(m_data) && giveToNobody(m_socket) && giveToNobody(m_root))) {
            if (why)
                *why = QStringLiteral("cannot hand the cluster folder to user nobody");
            return false;
        }
        if (!runAsOwner({bin + QStringLiteral("/initdb"), QStringLiteral("-D"), m_data, QStringLiteral("-U"),
                         QString::fromLatin1(kUser), QStringLiteral("-A"), QStringLiteral("trust"),
                         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                         QStringLiteral("--no-sync")},
                        why))
            return false;
        m_initialised = true;
    }
    // -k puts the socket file in m_socket. listen_addresses takes the empty string, so the server
    // opens no TCP port. " -F" (fsync off) is appended unless durable. Non-durable example: "-k
    // …/socket -c listen_addresses= -F".
    QString options = QStringLiteral("-k %1 -c listen_addresses=%2")
                          .arg(m_socket, m_durable ? QLatin1String("") : QLatin1String(" -F"));
    if (!m_tlsCertificate.isEmpty()) {
        // The server reads its key only when it belongs to it and nobody else may read it.
        for (const auto &[from, to] : {std::pair{m_tlsCertificate, QStringLiteral("server.crt")},
                                       std::pair{m_tlsKey, QStringLiteral("server.key")}}) {
            // The files are copied again on every Start, so a certificate changed through SetTls
            // takes effect on the next start.
            const QString target = m_data + QLatin1Char('/') + to;
            QFile::remove(target);
            if (!QFile::copy(from, target) || ::chmod(QFile::encodeName(target).constData(), 0600) != 0 ||
                (asRoot() && !giveToNobody(target))) {
                if (why)
                    *why = QStringLiteral("cannot install %1").arg(to);
                return false;
            }
        }
        options =
            QStringLiteral("-k %1 -c listen_addresses=127.0.0.1 -p %2 -c ssl=on -c ssl_cert_file=server.crt"
                           " -c ssl_key_file=server.key%3")
                .arg(m_socket)
                .arg(m_tlsPort)
                .arg(m_durable ? QLatin1String("") : QLatin1String(" -F"));
    }
    if (!runAsOwner({bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-l"),
                     m_root + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-o"),
                     options, QStringLiteral("start")},
                    why))
        return false;
    // Set before the database is created, so a server whose database creation failed can still be
    // stopped.
    m_running = true;
    // The test database, made once per cluster.
    const QString name = QStringLiteral("quenda-pg-admin");
    // Checks pg_database from the always-present "postgres" database and creates kDatabase only if
    // it is missing, so a kept cluster keeps its records.
    bool made = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_socket);
        if (m_tlsPort > 0)
            db.setPort(m_tlsPort); // the socket's name carries the port
        db.setUserName(QString::fromLatin1(kUser));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'")
                       .arg(QLatin1String(kDatabase)));
            if (!q.next())
                made = q.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(kDatabase)));
            if (!made && why)
                *why = q.lastError().text();
        } else {
            made = false;
            if (why)
                *why = db.lastError().text();
        }
        db.close();
    }
    // Called only after the scope has destroyed the QSqlDatabase and QSqlQuery handles; otherwise
    // Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(name);
    return made;
}

void PostgresServer::SetTls(const QString &certificateFile, const QString &keyFile, int port)
{
    m_tlsCertificate = certificateFile;
    m_tlsKey = keyFile;
    m_tlsPort = port;
}

// Does nothing unless running. A failing pg_ctl is ignored, and m_running is cleared regardless.
void PostgresServer::Stop(const char *mode)
{
    if (!m_running)
        return;
    runAsOwner({BinDir() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-w"),
                QStringLiteral("-m"), QString::fromLatin1(mode), QStringLiteral("stop")},
               nullptr);
    m_running = false;
}

// Reads the postmaster PID from the first line of postmaster.pid. It then scans every
// /proc/<pid>/stat for direct children of that PID. Returns how many kill calls succeeded, or 0
// when the server is not running or the PID cannot be read.
int PostgresServer::SignalAll(int signal) const
{
    if (!m_running)
        return 0;
    QFile pidFile(m_data + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong(&ok);
    if (!ok || postmaster <= 0)
        return 0;
    QList<qint64> processes = {postmaster};
    // Its children: the backends, the checkpointer and the rest.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1].toLongLong() == postmaster)
            processes << entry.toLongLong();
    }
    int sent = 0;
    for (const qint64 pid : processes)
        sent += ::kill(pid_t(pid), signal) == 0 ? 1 : 0;
    return sent;
}

// The port is set only when TLS is configured; otherwise the client uses its default port to name
// the socket file.
DatabaseAddress PostgresServer::Address() const
{
    DatabaseAddress a;
    a.driver = DatabaseAddress::Driver::PostgreSQL;
    a.host = m_socket;
    if (m_tlsPort > 0)
        a.port = m_tlsPort;
    a.user = QString::fromLatin1(kUser);
    a.database = QString::fromLatin1(kDatabase);
    return a;
}

// Only the public schema is dropped and recreated; objects in any other schema survive. The
// WARNING level keeps the server from sending a notice for each object the CASCADE drops.
bool PostgresServer::Reset(QString *why)
{
    const QString name = QStringLiteral("quenda-pg-reset");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_socket);
        if (m_tlsPort > 0)
            db.setPort(m_tlsPort); // the socket's name carries the port
        db.setUserName(QString::fromLatin1(kUser));
        db.setDatabaseName(QString::fromLatin1(kDatabase));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
            done = q.exec(QStringLiteral("DROP SCHEMA public CASCADE")) &&
                   q.exec(QStringLiteral("CREATE SCHEMA public"));
            if (!done && why)
                *why = q.lastError().text();
        } else if (why) {
            *why = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Works in three steps: create or alter the role over the superuser connection, put scram-sha-256
// lines at the top of pg_hba.conf and reload, then poll until a password-less login as `role` is
// refused for lack of a password.
bool PostgresServer::RequirePassword(const QString &role, const QString &password, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QString quoted = password;
    // Doubles single quotes for the SQL literal, e.g. it's becomes it''s.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString name = QStringLiteral("quenda-pg-password");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(m_socket);
        if (m_tlsPort > 0)
            db.setPort(m_tlsPort);
        db.setUserName(QString::fromLatin1(kUser));
        db.setDatabaseName(QString::fromLatin1(kDatabase));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = '%1'").arg(role));
            const bool exists = q.next();
            if (!q.exec(QStringLiteral("%1 ROLE \"%2\" LOGIN PASSWORD '%3'")
                            .arg(exists ? QLatin1String("ALTER") : QLatin1String("CREATE"), role, quoted)))
                error = q.lastError().text();
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty())
        return fail(error);
    // The first matching line of pg_hba.conf decides: this login's go first.
    QFile hba(m_data + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read pg_hba.conf"));
    const QByteArray rules = hba.readAll();
    hba.close();
    // Prepended because the first matching line wins; otherwise the trust lines written by initdb
    // would let the role in without a password. The contains check means a new password for the
    // same role adds no duplicate lines and skips the reload.
    const QByteArray line = "local all \"" + role.toUtf8() + "\" scram-sha-256\n" + "host all \"" +
                            role.toUtf8() + "\" 127.0.0.1/32 scram-sha-256\n";
    if (!rules.contains(line)) {
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(line + rules) < 0)
            return fail(QStringLiteral("cannot write pg_hba.conf"));
        hba.close();
        if (!runAsOwner({BinDir() + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_data,
                         QStringLiteral("reload")},
                        why))
            return false;
    }
    // The server reads the rules again on its own time: wait until it asks.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool asked = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(m_socket);
            if (m_tlsPort > 0)
                db.setPort(m_tlsPort);
            db.setUserName(role);
            db.setDatabaseName(QString::fromLatin1(kDatabase));
            // Only a refusal that mentions "password" counts. A successful login or any other
            // error keeps the loop polling, up to 100 tries 50 ms apart, about five seconds.
            asked = !db.open() && db.lastError().text().contains(QLatin1String("password"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (asked)
            return true;
        QThread::msleep(50);
    }
    return fail(QStringLiteral("the server did not start asking for the password"));
}
