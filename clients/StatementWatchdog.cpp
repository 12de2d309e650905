#include "StatementWatchdog.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sys/socket.h>

namespace {
int socketOf(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return -1;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    return connection ? PQsocket(connection) : -1;
}
} // namespace

StatementWatchdog::StatementWatchdog(const QSqlDatabase &database, std::chrono::milliseconds limit)
{
    const int socket = socketOf(database);
    if (socket < 0)
        return;
    m_thread = std::thread([this, socket, limit] {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_done.wait_for(hold, limit, [this] { return m_ended; }))
            return;
        // The socket stays open (the library closes it): shut down, every
        // wait on it ends now, and no later statement can go out on it.
        ::shutdown(socket, SHUT_RDWR);
        m_fired = true;
    });
}

StatementWatchdog::~StatementWatchdog()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    m_done.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool StatementWatchdog::Fired() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_fired;
}
