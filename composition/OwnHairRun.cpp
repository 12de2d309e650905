#include "OwnHairRun.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

bool OwnHairRun::Start(Job job, Done done)
{
    if (m_running)
        return false;
    m_running = true;
    QPointer<OwnHairRun> self(this);
    // The pool is waited for when the program ends, so a search still
    // running then finishes before what it uses goes away.
    QThreadPool::globalInstance()->start([self, job = std::move(job), done = std::move(done)] {
        OwnHairLook look = job();
        QMetaObject::invokeMethod(
            qApp,
            [self, done, look = std::move(look)] {
                if (!self)
                    return;
                self->m_running = false;
                done(look);
            },
            Qt::QueuedConnection);
    });
    return true;
}
