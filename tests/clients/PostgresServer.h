#pragma once

#include "DatabaseAddress.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

/**
 * A real PostgreSQL server of its own for the tests: a cluster made with
 * initdb in a temporary folder, listening only on a Unix socket in that
 * folder, started and stopped with pg_ctl. A server refuses to run as root,
 * so when the tests run as root (as CI does) the cluster belongs to the
 * unprivileged user "nobody" and every server command runs as that user.
 */
class PostgresServer
{
public:
    PostgresServer() = default;
    /** A cluster kept in `folder` between runs (made there on first use,
     *  started again on later ones, never removed), for a benchmark whose
     *  generated records take minutes to build. */
    explicit PostgresServer(const QString &folder);
    ~PostgresServer();

    /** The folder of initdb and pg_ctl; empty when not installed. */
    static QString BinDir();
    /** The one server of this test program, started on first use; nullptr
     *  with `why` set when it cannot run here. */
    static PostgresServer *Shared(QString *why);
    /** Stops the shared server, if one was started. */
    static void StopShared();

    /** Without it the server skips flushing to disk (fsync off), which the
     *  tests want; with it, it commits the way a salon's server does. Takes
     *  effect at the next Start. */
    void SetDurable(bool durable) { m_durable = durable; }
    /** Serves TLS on 127.0.0.1:`port` (beside the socket) with this
     *  certificate and key (PEM files, copied into the cluster). Takes
     *  effect at the next Start. */
    void SetTls(const QString &certificateFile, const QString &keyFile, int port);
    bool Start(QString *why);
    /** `mode` as pg_ctl takes it: "fast", or "immediate" for a crash. */
    void Stop(const char *mode = "fast");
    bool Running() const { return m_running; }
    /** Sends `signal` to the server and every process it started, as a
     *  frozen machine (SIGSTOP) and its waking (SIGCONT); how many got it. */
    int SignalAll(int signal) const;

    /** The test database, address for the client store. */
    DatabaseAddress Address() const;
    /** Empties the test database (every table dropped). */
    bool Reset(QString *why);
    /** A login `role` (made if missing) that the server lets in with
     *  `password` only, as a salon's server does; again for a new password.
     *  Returns once the server asks it of a new connection. */
    bool RequirePassword(const QString &role, const QString &password, QString *why);

private:
    bool runAsOwner(const QStringList &command, QString *why, int timeoutMs = 60000);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_data;
    QString m_socket;
    bool m_initialised = false;
    bool m_running = false;
    bool m_durable = false;
    QString m_tlsCertificate;
    QString m_tlsKey;
    int m_tlsPort = 0;
};
