/*
 * Keeps a deque of hair-only model copies with an index to the current one. Record drops the redo
 * steps and trims from the front; Undo and Redo only move the index.
 */
#include "HairHistory.h"

// A depth of zero is raised to 1, so one undo is always possible.
HairHistory::HairHistory(std::size_t depth) : m_depth(depth > 0 ? depth : 1)
{
}

CompositionModel HairHistory::hairOf(const CompositionModel &model)
{
    CompositionModel hair;
    hair.TakeHairFrom(model);
    return hair;
}

void HairHistory::Reset(const CompositionModel &model)
{
    m_states.clear();
    m_states.push_back(hairOf(model));
    m_current = 0;
}

bool HairHistory::Record(const CompositionModel &model)
{
    if (m_states.empty()) {
        Reset(model);
        return false;
    }
    if (m_states[m_current].SameHairAs(model))
        return false;
    // Everything after the current step is dropped before the new step is added.
    m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_states.end());
    m_states.push_back(hairOf(model));
    // Up to depth + 1 states are kept, so at most depth undos: with depth 2 and A B C, recording D
    // gives B C D.
    while (m_states.size() > m_depth + 1)
        m_states.pop_front();
    m_current = m_states.size() - 1;
    return true;
}

void HairHistory::Amend(const CompositionModel &model)
{
    if (m_states.empty()) {
        Reset(model);
        return;
    }
    m_states[m_current] = hairOf(model);
}

const CompositionModel *HairHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &m_states[--m_current];
}

const CompositionModel *HairHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &m_states[++m_current];
}

const CompositionModel *HairHistory::Current() const
{
    return m_states.empty() ? nullptr : &m_states[m_current];
}
