#include "Autosave.h"

#include "ConsultationFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>

#include <chrono>
#include <set>

namespace {
// Those alive, for FinishAll; only the user-interface thread touches it.
std::set<Autosave *> &living()
{
    static std::set<Autosave *> all;
    return all;
}

std::int64_t steadyMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Autosave::Autosave(const QString &file, Snapshot snapshot, AutosaveSchedule::Timing timing, QObject *parent)
    : QObject(parent), m_file(file), m_snapshot(std::move(snapshot)), m_schedule(timing),
      m_clock(steadyMillis)
{
    setObjectName(QStringLiteral("Autosave"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Autosave::Check);
    living().insert(this);
}

Autosave::~Autosave()
{
    living().erase(this);
    join();
}

void Autosave::FinishAll()
{
    for (Autosave *saver : living())
        saver->Finish();
}

void Autosave::Changed()
{
    if (m_stopped)
        return;
    m_schedule.Changed(m_clock());
    reschedule();
}

void Autosave::reschedule()
{
    const std::int64_t wait = m_schedule.WaitFor(m_clock());
    if (wait < 0 || m_stopped) {
        m_timer.stop();
        return;
    }
    // Only the earliest wake-up matters; a later Changed moves it on.
    m_timer.start(int(std::min<std::int64_t>(wait, 60'000)));
}

void Autosave::Check()
{
    if (m_stopped)
        return;
    const std::int64_t now = m_clock();
    if (!m_schedule.Due(now)) {
        reschedule();
        return;
    }
    // One write at a time: the one after waits for this one's end.
    if (m_writing)
        return;
    QElapsedTimer copy;
    copy.start();
    State state = m_snapshot();
    m_copyMicroseconds = copy.nsecsElapsed() / 1000;
    if (state.document.compositions.empty()) {
        removeFile();
        return;
    }
    if (state.stamp == m_savedStamp && m_fileExists) {
        m_schedule.Saving(now);
        return;
    }
    begin(std::move(state), now);
}

void Autosave::removeFile()
{
    // Nothing open: nothing to recover either.
    m_schedule.Clean();
    if (m_fileExists || QFile::exists(m_file))
        QFile::remove(m_file);
    m_fileExists = false;
    m_savedStamp.clear();
    if (m_saved)
        m_saved();
}

void Autosave::SaveNow()
{
    if (m_stopped)
        return;
    // A write under way ends first: it holds an older state.
    join();
    State state = m_snapshot();
    if (state.document.compositions.empty()) {
        removeFile();
        return;
    }
    m_schedule.Saving(m_clock());
    const ConsultationFile::Result result = ConsultationFile::Write(state.document, m_file.toStdString());
    written(bool(result), QString::fromStdString(result.error), std::move(state.stamp));
}

void Autosave::begin(State state, std::int64_t at)
{
    join();
    m_writing = true;
    m_schedule.Saving(at);
    const std::string path = m_file.toStdString();
    m_writer = std::thread([this, path, state = std::move(state)]() mutable {
        const ConsultationFile::Result result = ConsultationFile::Write(state.document, path);
        const bool ok = bool(result);
        const QString message = QString::fromStdString(result.error);
        std::vector<std::uint64_t> stamp = std::move(state.stamp);
        // The pictures go with the copy, on this thread, not the window's.
        state.document = ConsultationDocument();
        QMetaObject::invokeMethod(
            this,
            [this, ok, message, stamp = std::move(stamp)]() mutable {
                written(ok, message, std::move(stamp));
            },
            Qt::QueuedConnection);
    });
}

void Autosave::written(bool ok, const QString &message, std::vector<std::uint64_t> stamp)
{
    join();
    m_writing = false;
    if (ok) {
        ++m_saves;
        m_savedStamp = std::move(stamp);
        m_fileExists = true;
        m_failedLast = false;
        if (m_saved)
            m_saved();
    } else {
        m_schedule.SaveFailed(m_clock());
        // Said once, not at every try while the disk stays full.
        if (!m_failedLast && m_failure)
            m_failure(message);
        m_failedLast = true;
    }
    if (m_stopped)
        return;
    reschedule();
}

void Autosave::join()
{
    if (m_writer.joinable())
        m_writer.join();
}

void Autosave::Finish()
{
    // Its report still arrives through the event loop.
    join();
}

void Autosave::Stop()
{
    m_stopped = true;
    m_timer.stop();
    Finish();
}
