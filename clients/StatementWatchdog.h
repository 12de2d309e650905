#pragma once

#include <QSqlDatabase>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/**
 * Ends a statement a PostgreSQL server stopped answering. A frozen or
 * stopped server's computer still acknowledges every packet, so neither
 * keepalives nor a TCP time-out fire and the client library would wait for
 * ever on the user-interface thread. While one of these lives, a thread of
 * its own waits `limit`; if the statement has not ended by then it shuts the
 * connection's socket down, and the library returns at once with a broken
 * connection, reported like a server that went away (nothing is committed:
 * the transaction never reaches its end on that connection).
 * For a SQLite database, or one not open, it does nothing.
 */
class StatementWatchdog
{
public:
    /** How long a statement may go without an answer, in milliseconds:
     *  with the message, within the ten seconds a person waits. */
    static constexpr int kLimitMs = 8000;

    explicit StatementWatchdog(const QSqlDatabase &database,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(kLimitMs));
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog &) = delete;
    StatementWatchdog &operator=(const StatementWatchdog &) = delete;

    /** The socket was shut down: the statement had no answer in time. */
    bool Fired() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_done;
    bool m_ended = false;
    bool m_fired = false;
    std::thread m_thread;
};
