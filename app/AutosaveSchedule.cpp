#include "AutosaveSchedule.h"

#include <algorithm>

void AutosaveSchedule::Changed(Millis now)
{
    if (!m_dirty)
        m_dirtySince = now;
    m_dirty = true;
    m_lastChange = now;
}

void AutosaveSchedule::Saving(Millis now)
{
    // Changes made while the save runs come after its copy: they keep the
    // state dirty through their own Changed.
    if (m_lastChange <= now)
        m_dirty = false;
}

void AutosaveSchedule::SaveFailed(Millis now)
{
    if (!m_dirty)
        m_dirtySince = now;
    m_dirty = true;
    // Tried again no sooner than a settle from now, not in a tight loop.
    m_lastChange = std::max(m_lastChange, now);
}

bool AutosaveSchedule::Due(Millis now) const
{
    return m_dirty && WaitFor(now) == 0;
}

AutosaveSchedule::Millis AutosaveSchedule::WaitFor(Millis now) const
{
    if (!m_dirty)
        return -1;
    const Millis settled = m_lastChange + m_timing.settle;
    const Millis overdue = m_dirtySince + m_timing.longest;
    return std::max<Millis>(0, std::min(settled, overdue) - now);
}
