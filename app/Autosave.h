#pragma once

#include "AutosaveSchedule.h"
#include "ConsultationDocument.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

/**
 * Keeps the open consultation in a recovery file while the program runs.
 * Told when something may have changed, it waits as AutosaveSchedule says,
 * then takes a copy of the compositions on this (the user-interface)
 * thread, cheap as models share their pictures, and writes the file on a
 * thread of its own. The file is replaced atomically, so a kill at any
 * moment leaves the previous complete state or the new one.
 */
class Autosave : public QObject
{
public:
    /** The consultation as it is now, and a stamp that differs whenever it
     *  differs (each window and its model's revision). */
    struct State
    {
        ConsultationDocument document;
        std::vector<std::uint64_t> stamp;
    };
    using Snapshot = std::function<State()>;
    using Clock = std::function<std::int64_t()>;
    /** Told (on this thread) of a save that failed, with its message. */
    using FailureSink = std::function<void(const QString &message)>;

    Autosave(const QString &file, Snapshot snapshot, AutosaveSchedule::Timing timing = {},
             QObject *parent = nullptr);
    ~Autosave() override;

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetFailureSink(FailureSink sink) { m_failure = std::move(sink); }
    /** Told (on this thread) each time the file has come to hold what is
     *  open: written, or removed with nothing open. */
    void SetSavedSink(std::function<void()> sink) { m_saved = std::move(sink); }

    /** Something may have changed: the schedule starts or goes on. */
    void Changed();
    /** Looks at the schedule now; tests drive it with their clock. */
    void Check();
    /** Writes what is open now, on this thread, without waiting for the
     *  schedule (or removes the file when nothing is open): after part of
     *  the consultation was taken out of the file. */
    void SaveNow();
    /** Waits for a write in progress to end (its report comes through the
     *  event loop). */
    void Finish();
    /** Stops saving; a write in progress is waited for. */
    void Stop();
    /** Finish() for every autosave of this program: a file about to be
     *  erased must not come back with a write that was under way. */
    static void FinishAll();

    int SavesWritten() const { return m_saves; }
    bool Writing() const { return m_writing; }
    /** Changes wait to be saved, or a save is being written. */
    bool Pending() const { return m_schedule.Dirty() || m_writing; }
    const QString &File() const { return m_file; }
    /** How long the last copy took on this thread, in microseconds. */
    std::int64_t LastCopyMicroseconds() const { return m_copyMicroseconds; }

private:
    void reschedule();
    void begin(State state, std::int64_t at);
    void written(bool ok, const QString &message, std::vector<std::uint64_t> stamp);
    void join();
    void removeFile();

    QString m_file;
    Snapshot m_snapshot;
    AutosaveSchedule m_schedule;
    Clock m_clock;
    FailureSink m_failure;
    std::function<void()> m_saved;
    QTimer m_timer;
    std::thread m_writer;
    bool m_writing = false;
    bool m_stopped = false;
    bool m_failedLast = false;
    int m_saves = 0;
    std::int64_t m_copyMicroseconds = 0;
    std::vector<std::uint64_t> m_savedStamp;
    bool m_fileExists = false;
};
