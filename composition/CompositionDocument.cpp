#include "CompositionDocument.h"

CompositionDocument::CompositionDocument(std::size_t depth) : m_history(depth)
{
    m_history.Reset(m_model);
}

void CompositionDocument::changed()
{
    ++m_revision;
    if (m_listener)
        m_listener(*this);
}

void CompositionDocument::Reset(CompositionModel model)
{
    m_model = std::move(model);
    m_gesture = 0;
    m_history.Reset(m_model);
    changed();
}

void CompositionDocument::StartHistory()
{
    m_gesture = 0;
    m_history.Reset(m_model);
}

bool CompositionDocument::Apply(const CompositionOperation &op)
{
    const std::uint64_t before = m_model.Revision();
    op.ApplyTo(m_model);
    if (m_model.Revision() == before)
        return false;
    if (op.AmendsStep() && m_stepDepth == 0)
        m_history.Amend(m_model);
    else if (!op.PhotoOnly())
        record(m_stepDepth > 0 ? m_stepGesture : op.Gesture());
    changed();
    return true;
}

void CompositionDocument::record(std::uint64_t gesture)
{
    // Within one gesture the step it began is brought up to date, so a
    // slider held through forty recomputations is one step back.
    if (gesture != 0 && gesture == m_gesture && m_gestureRecorded) {
        m_history.Amend(m_model);
        return;
    }
    // A first change that left the hair as it was made no step to amend.
    m_gestureRecorded = m_history.Record(m_model);
    m_gesture = gesture;
}

void CompositionDocument::BeginStep()
{
    if (m_stepDepth++ == 0) {
        // Numbers callers never give their gestures.
        m_stepGesture = (std::uint64_t(1) << 63) + ++m_steps;
        m_gesture = 0;
    }
}

void CompositionDocument::EndStep()
{
    if (m_stepDepth > 0 && --m_stepDepth == 0)
        m_gesture = 0;
}

bool CompositionDocument::Undo()
{
    m_gesture = 0;
    const CompositionModel *state = m_history.Undo();
    if (!state)
        return false;
    restore(*state);
    return true;
}

bool CompositionDocument::Redo()
{
    m_gesture = 0;
    const CompositionModel *state = m_history.Redo();
    if (!state)
        return false;
    restore(*state);
    return true;
}

void CompositionDocument::restore(const CompositionModel &state)
{
    m_model.TakeHairFrom(state);
    changed();
}
