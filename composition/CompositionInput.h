#pragma once

#include <QHash>
#include <QPointer>
#include <Qt>

class QEvent;
class QObject;
struct CompositionParts;
class HairColouring;
class HairFileLoader;
class HairOverlayView;

/**
 * The mouse and the keys over a composition window: the hair dragged, the
 * resize frame, the zoom and lasso clicks on the photo, and the window's
 * key table (another hair, another preset, Ctrl+F8/F9), seen before the
 * focused control does anything with a key.
 */
class CompositionInput
{
public:
    CompositionInput(CompositionParts &parts, HairOverlayView &view, HairFileLoader &files,
                     HairColouring &colouring)
        : p(parts), m_view(view), m_files(files), m_colouring(colouring)
    {
    }

    void PhotoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void HairMouseDown(int x, int y);
    void HairMouseMove(int x, int y);
    void HairMouseUp();
    void FrameMouseDown(Qt::MouseButton button);
    void FrameMouseMove();
    /** The composition's key table. */
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    /** A key pressed or released anywhere in the program: a release is
     *  acted on once, where its key went down in this window. */
    void KeyPreview(QObject *watched, QEvent *event);

private:
    CompositionParts &p;
    HairOverlayView &m_view;
    HairFileLoader &m_files;
    HairColouring &m_colouring;
    QHash<int, QPointer<QObject>> m_keyDownAt; // key -> first receiver of its press
};
