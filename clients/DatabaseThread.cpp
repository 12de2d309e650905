#include "DatabaseThread.h"

#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

DatabaseThread::DatabaseThread() : m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("quenda-database"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

DatabaseThread::~DatabaseThread()
{
    m_thread.quit();
    m_thread.wait();
    // Its thread has ended: deleting it here is deleting it on no thread
    // that could still deliver to it.
    m_context.reset();
}

bool DatabaseThread::IsCurrent() const
{
    return QThread::currentThread() == &m_thread;
}

void DatabaseThread::Run(const std::function<void()> &work)
{
    if (IsCurrent()) {
        work();
        return;
    }
    QEventLoop loop;
    auto done = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(
        m_context.get(),
        [&work, &loop, done] {
            work();
            // Posted while the caller still waits, so the loop is there; a
            // loop that goes first takes the posted wake-up with it.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
            done->store(true, std::memory_order_release);
        },
        Qt::QueuedConnection);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The wake-up is posted just before the work is marked done; and an
    // application that is quitting ends every loop at once: either way the
    // rest is a short wait.
    while (!done->load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
