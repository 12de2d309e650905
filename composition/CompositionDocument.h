#pragma once

#include "CompositionModel.h"
#include "CompositionOperation.h"
#include "HairHistory.h"

#include <cstdint>
#include <functional>
#include <vector>

/**
 * A look and its history: the model, changed only by operations, and the
 * steps the hair went through. Each operation that changes the hair is one
 * step (the operations of one gesture together), so stepping back and
 * forward gives exactly the models the operations made. Operations on the
 * photo alone change the model but are no step: the hair's history leaves
 * the photo as it is.
 *
 * Whoever shows the look or keeps it safe listens: every change, whether an
 * operation, a step back or forward or a new look, is told once, after it
 * is made, and raises Revision().
 */
class CompositionDocument
{
public:
    using Listener = std::function<void(const CompositionDocument &)>;

    explicit CompositionDocument(std::size_t depth = HairHistory::kDefaultDepth);

    const CompositionModel &Model() const { return m_model; }
    /** Counts every change, whatever the model's own count does. */
    std::uint64_t Revision() const { return m_revision; }

    /** A look altogether new (opened, restored, copied): where its history
     *  starts, with no step to go back to. */
    void Reset(CompositionModel model);
    /** The current look becomes where history starts. */
    void StartHistory();

    /** Applies `op`; false (nothing told) when it changed nothing. */
    bool Apply(const CompositionOperation &op);
    /** The gesture under way is over: its next operation is a new step. */
    void EndGesture() { m_gesture = 0; }
    /** Operations applied from here to the matching EndStep make one step
     *  (a command made of several changes); pairs may nest. */
    void BeginStep();
    void EndStep();
    /** BeginStep for as long as it lives. */
    class Step
    {
    public:
        explicit Step(CompositionDocument &document) : m_document(document) { m_document.BeginStep(); }
        ~Step() { m_document.EndStep(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        CompositionDocument &m_document;
    };

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    std::size_t UndoCount() const { return m_history.UndoCount(); }
    std::size_t RedoCount() const { return m_history.RedoCount(); }
    /** The hair back or forward one step, the photo as it is; false when
     *  there is none. */
    bool Undo();
    bool Redo();

    /** Called after every change; one listener, the last one set. */
    void SetListener(Listener listener) { m_listener = std::move(listener); }

private:
    void changed();
    /** The hair as the step being made: a fresh one, or the gesture's. */
    void record(std::uint64_t gesture);
    void restore(const CompositionModel &state);

    CompositionModel m_model;
    HairHistory m_history;
    Listener m_listener;
    std::uint64_t m_revision = 0;
    std::uint64_t m_gesture = 0;
    bool m_gestureRecorded = false;
    int m_stepDepth = 0;
    std::uint64_t m_stepGesture = 0;
    std::uint64_t m_steps = 0;
};
