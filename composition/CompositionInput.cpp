/*
 * Turns mouse and key events of a composition window into actions on its parts: zoom and lasso
 * clicks on the photo, moving Image2 as the hair is dragged, the resize frame, and the window's
 * key table. KeyPreview sees key events anywhere in the program. It notes which widget received a
 * key's press in this window and calls KeyUp only for the release that reaches that same widget,
 * so each key acts once.
 */
#include "CompositionInput.h"

#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairColouring.h"
#include "HairFileLoader.h"
#include "HairOverlayView.h"
#include "ImageCursors.h"
#include "TImage.h"
#include "TImageView.h"
#include "TResizeHandle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void CompositionInput::PhotoMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    TImageView *photo = p.Image1;
    // With the zoom tool down, the right button zooms out and any other button zooms in, by 5, or
    // by 1 with Ctrl held. Example: zoom 100 becomes 95 on a right click, 99 with Ctrl.
    if (p.m_host->ZoomToolDown()) {
        if (button == Qt::RightButton) {
            photo->SetCursorId(ImageCursors::ZoomOut);
            photo->SetZoom(photo->Zoom() - (ctrl ? 1 : 5));
        } else {
            photo->SetCursorId(ImageCursors::ZoomIn);
            photo->SetZoom(photo->Zoom() + (ctrl ? 1 : 5));
        }
    } else if (p.m_host->LassoActive() && button == Qt::RightButton) {
        // Reached only with the zoom tool up: a right click while the lasso is active drops the
        // selection, and other buttons do nothing here.
        photo->RemoveSelection();
    }
}

void CompositionInput::HairMouseDown(int x, int y)
{
    p.DragStartX = x;
    p.DragStartY = y;
    p.Dragging = true;
}

// x and y are read in Image2's own coordinates, so the widget moves by their distance from where
// the press landed and the grab point stays under the cursor. Example: pressed at (10, 10), mouse
// now at (15, 12): the widget moves right 5 and down 2.
void CompositionInput::HairMouseMove(int x, int y)
{
    if (!p.Dragging)
        return;
    // No clamping: the hair may leave the photo partly or wholly.
    p.Image2->move(p.Image2->x() + x - p.DragStartX, p.Image2->y() + y - p.DragStartY);
}

void CompositionInput::HairMouseUp()
{
    // Further moves are ignored from here; the place the hair was left at is handed to the view.
    p.Dragging = false;
    m_view.RememberHairPlace();
}

void CompositionInput::FrameMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        p.m_host->ClickMoveTool();
}

void CompositionInput::FrameMouseMove()
{
    p.SH1->update();
}

void CompositionInput::KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Ctrl with an arrow turns the hair (a menu key); it must not also step
    // to another hair when the key comes up.
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right))
        return;
    switch (key) {
    case Qt::Key_Left:
        // Stepping back never goes below hair 1; stepping forward has no upper bound here.
        m_files.ChangeHair(qMax(1, p.HairNumber - 1));
        break;
    case Qt::Key_Right:
        m_files.ChangeHair(p.HairNumber + 1);
        break;
    case Qt::Key_Up:
        m_colouring.NextPreset();
        break;
    case Qt::Key_Down:
        m_colouring.PreviousPreset();
        break;
    case Qt::Key_F8:
        if (ctrl)
            p.Image1->SetZoom(p.Image1->Zoom() - 1);
        break;
    case Qt::Key_F9:
        if (ctrl)
            p.Image1->SetZoom(p.Image1->Zoom() + 1);
        break;
    default:
        break;
    }
}

void CompositionInput::KeyPreview(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return;
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    // The key belongs to this window when the focus is the window itself, any widget inside it, or
    // SH1.
    const bool ours = focus && (focus == p.m_widget || p.m_widget->isAncestorOf(focus) || focus == p.SH1);
    if (type == QEvent::KeyPress) {
        // Remember where the key went down: its release is acted on once,
        // there, even when the action moves the focus and the release
        // then travels on to the parents.
        if (ours && watched == focus && !key->isAutoRepeat())
            m_keyDownAt.insert(key->key(), watched);
    } else if (!key->isAutoRepeat()) {
        // A release acts only where its press was recorded. Erasing the entry keeps the same
        // release, passed on to a parent, from acting again. A release whose press was not
        // recorded here is ignored.
        const auto at = m_keyDownAt.find(key->key());
        if (at != m_keyDownAt.end() && at.value() == watched) {
            m_keyDownAt.erase(at);
            KeyUp(key->key(), key->modifiers());
        }
    }
}
