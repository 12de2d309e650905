#pragma once

#include <cstdint>

/** The waits of AutosaveSchedule, in milliseconds. */
struct AutosaveTiming
{
    std::int64_t settle = 2000;
    std::int64_t longest = 30000;
};

/**
 * When the open consultation is saved for recovery: once the changes have
 * settled (nothing new for `settle`), and while they go on, at least every
 * `longest` after the first change not yet saved. Times are milliseconds
 * on any steady clock the caller reads, so the rule is tested without
 * waiting.
 */
class AutosaveSchedule
{
public:
    using Millis = std::int64_t;
    using Timing = AutosaveTiming;

    explicit AutosaveSchedule(Timing timing = {}) : m_timing(timing) {}

    /** Something may have changed at `now`. */
    void Changed(Millis now);
    /** A save has taken the state as it was at `now`: what changed before
     *  is saved once the save ends well. */
    void Saving(Millis now);
    /** The save begun last failed: its changes are still unsaved. */
    void SaveFailed(Millis now);
    /** The state needs no saving (nothing open, or nothing changed). */
    void Clean() { m_dirty = false; }

    bool Dirty() const { return m_dirty; }
    /** True when a save should begin at `now`. */
    bool Due(Millis now) const;
    /** How long from `now` until Due; negative when nothing waits. */
    Millis WaitFor(Millis now) const;

private:
    Timing m_timing;
    bool m_dirty = false;
    Millis m_lastChange = 0;
    Millis m_dirtySince = 0;
};
