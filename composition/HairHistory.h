#pragma once

#include "CompositionModel.h"

#include <cstddef>
#include <deque>

/**
 * The steps a composition's hair went through, for stepping back and
 * forward without touching the photo. A state is a model copy with the
 * photo left out: pictures are shared, so a step costs a few pointers, and
 * no step keeps an edited photo alive.
 */
class HairHistory
{
public:
    /** Steps kept behind the current one; older ones are forgotten. */
    static constexpr std::size_t kDefaultDepth = 64;

    explicit HairHistory(std::size_t depth = kDefaultDepth);

    /** Forgets every step; `model`'s hair is where history starts. */
    void Reset(const CompositionModel &model);
    /** A completed change: `model`'s hair becomes the current step and the
     *  steps ahead are dropped. False (nothing kept) when the hair is the
     *  current step's. */
    bool Record(const CompositionModel &model);

    /** The current step becomes `model`'s hair (a gesture going on, the
     *  photo moved beneath the hair); the steps ahead stay. Before Reset it
     *  is Reset. */
    void Amend(const CompositionModel &model);

    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_states.size(); }
    /** The step to go back to, now current; null when there is none. */
    const CompositionModel *Undo();
    /** The step undone last, now current again; null when there is none. */
    const CompositionModel *Redo();
    /** The current step; null before Reset. */
    const CompositionModel *Current() const;

    std::size_t UndoCount() const { return m_current; }
    std::size_t RedoCount() const { return m_states.empty() ? 0 : m_states.size() - 1 - m_current; }

private:
    static CompositionModel hairOf(const CompositionModel &model);

    std::size_t m_depth;
    std::deque<CompositionModel> m_states;
    std::size_t m_current = 0;
};
