#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

/**
 * A thread of its own for a database connection to a server, so that while
 * the server takes its time (or stops answering until the statement limit
 * ends it) the calling thread's events keep being handled: the window
 * repaints and its timers fire. Input events wait, so no command starts
 * halfway through another's database work. A connection belongs to the
 * thread that opened it; everything done with it goes through Run.
 */
class DatabaseThread
{
public:
    DatabaseThread();
    /** Finishes the work already handed over, then ends the thread. */
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    /** Runs `work` on the thread and returns when it is done, handling the
     *  caller's events meanwhile. On the thread itself (work calling work)
     *  it runs at once. */
    void Run(const std::function<void()> &work);
    /** True when called on this thread. */
    bool IsCurrent() const;

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
};
