/*
 * A see-through overlay, a sibling of the controls it frames, that paints grips and turns mouse
 * drags and arrow keys into new bounds for those controls. The geometry is computed by free
 * functions such as HandleBoundsFor, DraggedBounds, FollowHandle and NudgedBounds; this file
 * converts between QRect and Bounds and applies the results. Attach places and raises the handle
 * and takes the mouse grab and the focus. A press inside a frame starts a drag, moves show a
 * rubber-band outline, and the release applies the bounds through SetHandleBounds. Presses outside
 * the frames, with their moves and release, go to the widget below through passOn and m_passedTo.
 */
#include "TResizeHandle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace {

Bounds toBounds(const QRect &r)
{
    // Bounds holds left, top, width and height, in that order.
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect toRect(const Bounds &b)
{
    return QRect(b.left, b.top, b.width, b.height);
}

Qt::CursorShape shapeFor(GripCursor cursor)
{
    switch (cursor) {
    case GripCursor::DiagonalDown:
        return Qt::SizeFDiagCursor;
    case GripCursor::DiagonalUp:
        return Qt::SizeBDiagCursor;
    case GripCursor::Vertical:
        return Qt::SizeVerCursor;
    case GripCursor::Horizontal:
        return Qt::SizeHorCursor;
    case GripCursor::Default:
        break;
    }
    // Default, and any value not listed, gives the arrow cursor.
    return Qt::ArrowCursor;
}

} // namespace

TResizeHandle::TResizeHandle(QWidget *parent) : QWidget(parent)
{
    // No background of its own: the framed controls show through everywhere
    // but on the grips.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(24, 24);
    setEnabled(false);
    hide();
}

TResizeHandle::~TResizeHandle()
{
    // The grab is released only if Qt still names this handle as the grabber; another widget may
    // have taken it.
    if (m_holdsGrab && QWidget::mouseGrabber() == this)
        releaseMouse();
}

void TResizeHandle::pruneControls()
{
    // A QPointer becomes null when its control is destroyed; after pruning, the code below can use
    // each entry directly.
    m_controls.removeIf([](const QPointer<QWidget> &c) { return c.isNull(); });
}

bool TResizeHandle::Attached() const
{
    // Being const, this skips destroyed controls instead of pruning them.
    for (const auto &c : m_controls)
        if (c)
            return true;
    return false;
}

QList<QWidget *> TResizeHandle::Controls() const
{
    QList<QWidget *> list;
    for (const auto &c : m_controls)
        if (c)
            list.append(c.data());
    return list;
}

void TResizeHandle::Attach(QWidget *control)
{
    if (!control)
        return;
    // Thrown before any state changes, so the handle stays as it was.
    if (control->isWindow())
        throw EBadAttach("Handles can not be attached to a Form!");
    pruneControls();
    if (m_controls.contains(control))
        return;
    // Every framed control must share one parent, because all bounds are in that parent's
    // coordinates.
    if (!m_controls.isEmpty() && m_controls.first()->parentWidget() != control->parentWidget())
        Detach();

    const Bounds controlBounds = toBounds(control->geometry());
    if (m_controls.isEmpty()) {
        // The first control decides the parent, so the handle's geometry lives in the same
        // coordinate space as the control.
        if (parentWidget() != control->parentWidget())
            setParent(control->parentWidget());
        hideOutline();
        setEnabled(true);
        show();
        setGeometry(toRect(HandleBoundsFor(controlBounds)));
    } else {
        // Widening only adapts the frame; the controls already framed stay put.
        setGeometry(toRect(WidenHandleBounds(toBounds(geometry()), controlBounds)));
    }
    m_controls.append(control);
    m_zone = GrabZone::Body;
    // Raised above its siblings so that presses over the framed controls reach the handle first.
    raise();
    update();
    if (isVisible()) {
        // The grab is taken only when the handle is visible, and m_holdsGrab records that it was
        // taken.
        grabMouse();
        m_holdsGrab = true;
    }
    setFocus(Qt::OtherFocusReason);
}

void TResizeHandle::Detach()
{
    if (m_holdsGrab) {
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        m_holdsGrab = false;
    }
    m_grabLent = false;
    m_controls.clear();
    m_locked = false;
    m_dragging = false;
    m_zone = GrabZone::Body;
    // The handle stays a child of its last parent: a Qt parent is also the
    // owner, and a parentless widget would turn into a top-level window.
    resize(24, 24);
    // Disabled and hidden, the handle takes no input until the next Attach.
    setEnabled(false);
    hide();
    hideOutline();
    unsetCursor();
}

void TResizeHandle::SetHandleBounds(const QRect &bounds)
{
    // Locked blocks both drag results and arrow-key nudges, since both arrive here.
    if (m_locked)
        return;
    pruneControls();
    const Bounds oldHandle = toBounds(geometry());
    const Bounds newHandle = toBounds(bounds);
    // Equal bounds move no control and emit no BoundsChanged.
    if (oldHandle == newHandle)
        return;
    for (const auto &c : m_controls)
        c->setGeometry(toRect(FollowHandle(toBounds(c->geometry()), oldHandle, newHandle)));
    setGeometry(bounds);
    emit BoundsChanged();
}

void TResizeHandle::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TResizeHandle::SetSecondaryColor(const QColor &color)
{
    m_secondaryColor = color;
    update();
}

void TResizeHandle::SetLocked(bool locked)
{
    m_locked = locked;
    if (locked && m_dragging) {
        m_dragging = false;
        hideOutline();
    }
}

void TResizeHandle::SetGridX(int grid)
{
    // Values of 0 or below become 1, the value that means no snapping.
    m_gridX = std::max(1, grid);
}

void TResizeHandle::SetGridY(int grid)
{
    m_gridY = std::max(1, grid);
}

void TResizeHandle::SetSnapToGrid(bool snap)
{
    m_gridX = m_gridY = snap ? 8 : 1;
}

QRect TResizeHandle::OutlineRect() const
{
    return m_outline;
}

void TResizeHandle::paintEvent(QPaintEvent *)
{
    const QList<QWidget *> controls = Controls();
    if (controls.isEmpty())
        return;
    QPainter painter(this);
    const bool single = controls.size() == 1;
    const QColor colour = single ? m_color : m_secondaryColor;
    for (QWidget *c : controls) {
        // The control's frame in handle coordinates, grown by 2 pixels on each side: a control at
        // (50,40) under a handle at (45,35) starts at (5,5), then at (3,3).
        const QRect frame = c->geometry().translated(-pos()).adjusted(-2, -2, 2, 2);
        const auto squares = GripSquares(toBounds(frame));
        const int count = single ? 8 : 4; // with several controls, corners only
        for (int i = 0; i < count; ++i)
            painter.fillRect(toRect(squares[i]), colour);
    }
}

void TResizeHandle::updateCursorFor(QPoint handlePos)
{
    const QList<QWidget *> controls = Controls();
    // Only a single control can be resized from a grip; with several, every point drags the body,
    // which moves them all.
    if (controls.size() == 1)
        m_zone = GrabZoneAt(handlePos.x(), handlePos.y(), width(), height());
    else
        m_zone = GrabZone::Body;
    // The zone is still updated while locked, so the right cursor returns when the lock is lifted.
    if (m_locked)
        setCursor(Qt::ForbiddenCursor);
    else
        setCursor(shapeFor(CursorForZone(m_zone)));
}

QPoint TResizeHandle::clampedParentPoint(QPointF globalPos) const
{
    const QWidget *p = parentWidget();
    // Gives the point in parent coordinates, clamped into the parent's area; without a parent the
    // area is 0 by 0.
    const QPoint inParent =
        p ? p->mapFromGlobal(globalPos.toPoint()) : mapToParent(mapFromGlobal(globalPos.toPoint()));
    const int w = p ? p->width() : 0;
    const int h = p ? p->height() : 0;
    const PixelPoint c = ClampToArea({inParent.x(), inParent.y()}, w, h);
    return QPoint(c.x, c.y);
}

void TResizeHandle::showOutline(const QRect &handleBounds)
{
    QWidget *p = parentWidget();
    if (!p)
        return;
    m_outline = toRect(FramedArea(toBounds(handleBounds)));
    if (!m_band) {
        // Created on first use as a child of the parent and made transparent to the mouse, so it
        // never catches events meant for the handle or the controls.
        m_band = new QRubberBand(QRubberBand::Rectangle, p);
        m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (m_band->parentWidget() != p) {
        // Reparented when the handle has moved to another parent since the band was made.
        m_band->setParent(p);
    }
    m_band->setGeometry(m_outline);
    m_band->show();
    m_band->raise();
}

void TResizeHandle::hideOutline()
{
    m_outline = QRect();
    if (m_band)
        m_band->hide();
}

QWidget *TResizeHandle::widgetBelow(QPoint parentPos) const
{
    QWidget *p = parentWidget();
    if (!p)
        return nullptr;
    const QObjectList &kids = p->children();
    // Topmost first: the children list runs in stacking order.
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        // Skips windows, hidden widgets, every resize handle and mouse-transparent widgets, so the
        // press lands where it would have without the overlay.
        if (!w || w->isWindow() || !w->isVisible() || qobject_cast<TResizeHandle *>(w) ||
            w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (!w->geometry().contains(parentPos))
            continue;
        // Down to the widget that would have taken the press itself, such as
        // the viewport inside a scrolling view.
        QWidget *deepest = w->childAt(w->mapFromParent(parentPos));
        return deepest ? deepest : w;
    }
    // With no sibling under the point, the parent itself takes the event.
    return p;
}

void TResizeHandle::passOn(QEvent::Type type, QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    QWidget *target = nullptr;
    // A press picks the target and remembers it in m_passedTo, so the moves and the release that
    // follow reach the same widget.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        QWidget *p = parentWidget();
        const QPoint inParent = p ? p->mapFromGlobal(global) : QPoint();
        if (p && !p->rect().contains(inParent)) {
            // The grab caught a press elsewhere in the window: let go of the
            // mouse and give the press to whatever lies under it.
            if (m_holdsGrab && QWidget::mouseGrabber() == this)
                releaseMouse();
            m_holdsGrab = false;
            QWidget *top = window();
            target = top->childAt(top->mapFromGlobal(global));
            if (!target)
                target = top;
        } else {
            target = widgetBelow(inParent);
        }
        m_passedTo = target;
    } else {
        target = m_passedTo;
        if (!target && parentWidget())
            target = widgetBelow(parentWidget()->mapFromGlobal(global));
        // The target is kept until a release leaves no button held.
        if (type == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
            m_passedTo = nullptr;
    }
    // Sending the event to the handle itself would loop back into these handlers.
    if (!target || target == this)
        return;
    const QPointF local = target->mapFromGlobal(event->globalPosition());
    // The copy keeps the buttons and modifiers, with positions recomputed for the target and its
    // window.
    QMouseEvent copy(type, local, target->window()->mapFromGlobal(event->globalPosition()),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    QCoreApplication::sendEvent(target, &copy);
}

void TResizeHandle::mousePressEvent(QMouseEvent *event)
{
    if (!Attached()) {
        // Ignored, so the press propagates to the parent.
        event->ignore();
        return;
    }
    pruneControls();
    const QPoint inParent = mapToParent(event->position().toPoint());
    bool inside = false;
    for (const auto &c : m_controls)
        inside = inside || InsideFrame(toBounds(c->geometry()), {inParent.x(), inParent.y()});
    // Outside every frame, or outside the parent, the cursor is reset and the press is handed on.
    if (!inside || !parentWidget() || !parentWidget()->rect().contains(inParent)) {
        unsetCursor();
        passOn(event->type(), event);
        return;
    }
    // A press can come without a move before it, so the zone is taken here too.
    if (!m_dragging)
        updateCursorFor(event->position().toPoint());
    // Only a left press without the lock starts a drag; other presses still emit MouseDown.
    if (event->button() == Qt::LeftButton && !m_locked) {
        m_dragStart = event->position().toPoint();
        m_dragging = true;
    }
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TResizeHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click: handled like any press, and handed
    // on as a double click so the control below sees what it would have seen.
    mousePressEvent(event);
}

void TResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    // While a handed-on press is active, moves belong to its target and are not handled here.
    if (m_passedTo) {
        passOn(QEvent::MouseMove, event);
        return;
    }
    if (!Attached()) {
        event->ignore();
        return;
    }
    const bool leftDown = event->buttons().testFlag(Qt::LeftButton);
    // The grab from Attach lasts only until the first move with the left button up, so from then
    // on the pointer reaches other widgets normally.
    if (!leftDown && m_holdsGrab) {
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        m_holdsGrab = false;
    }
    // When no press started a drag, a move with the left button held starts one, with its start
    // point at this move.
    if (!m_dragging && leftDown && !m_locked) {
        m_dragStart = event->position().toPoint();
        m_dragging = true;
    }
    if (m_dragging) {
        // The pointer is converted to handle coordinates after being clamped to the parent, so the
        // outline cannot leave the parent's area.
        const QPoint pointer = clampedParentPoint(event->globalPosition()) - pos();
        if (m_zone == GrabZone::Body)
            setCursor(m_dragCursor);
        // Only the outline follows the pointer; the controls stay put until the release.
        const Bounds next = DraggedBounds(m_zone, toBounds(geometry()), {m_dragStart.x(), m_dragStart.y()},
                                          {pointer.x(), pointer.y()}, m_gridX, m_gridY);
        showOutline(toRect(next));
    } else {
        updateCursorFor(event->position().toPoint());
    }
    const QPoint p = event->position().toPoint();
    emit MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TResizeHandle::endDrag(QMouseEvent *event)
{
    const QPoint pointer = clampedParentPoint(event->globalPosition()) - pos();
    // A release at the start point changes no bounds, so a plain click leaves the controls where
    // they are.
    if (pointer != m_dragStart) {
        update();
        SetHandleBounds(toRect(DraggedBounds(m_zone, toBounds(geometry()), {m_dragStart.x(), m_dragStart.y()},
                                             {pointer.x(), pointer.y()}, m_gridX, m_gridY)));
    }
    hideOutline();
    // The parent is repainted so no trace of the outline or the old grips remains.
    if (parentWidget())
        parentWidget()->update();
    update();
    setFocus(Qt::MouseFocusReason);
    m_dragging = false;
    unsetCursor();
    if (m_holdsGrab && QWidget::mouseGrabber() == this)
        releaseMouse();
    m_holdsGrab = false;
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left release ends a drag; other releases are handed on, or ignored when there is
    // nothing to hand them to.
    if (event->button() == Qt::LeftButton && m_dragging) {
        endDrag(event);
        return;
    }
    if (m_passedTo || Attached())
        passOn(QEvent::MouseButtonRelease, event);
    else
        event->ignore();
}

bool TResizeHandle::event(QEvent *event)
{
    // The window's children hear of its activation through these two.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        // A grab outlives the window's activation: a question or dialog
        // opened meanwhile would lose every click to the handle (and its
        // window, blocked by the modal one, drops them), so only the keys
        // could answer. Let go while another window is active, and take
        // the mouse again when this one is.
        const bool active = event->type() == QEvent::WindowActivate;
        // The grab is marked as lent only when it was held, so activation takes back only a grab
        // this handle had.
        if (!active && m_holdsGrab) {
            if (QWidget::mouseGrabber() == this)
                releaseMouse();
            m_holdsGrab = false;
            m_grabLent = true;
        } else if (active && m_grabLent) {
            m_grabLent = false;
            // The grab is taken back only while still attached and visible, and only when no other
            // widget holds the mouse.
            if (Attached() && isVisible() && !QWidget::mouseGrabber()) {
                grabMouse();
                m_holdsGrab = true;
            }
        }
    }
    return QWidget::event(event);
}

void TResizeHandle::keyPressEvent(QKeyEvent *event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        break;
    }
    const bool arrow = dx != 0 || dy != 0;
    // Each arrow press nudges by one step through NudgedBounds; Left gives dx = -1. Lock is
    // enforced inside SetHandleBounds.
    if (arrow && Attached())
        SetHandleBounds(toRect(NudgedBounds(toBounds(geometry()), dx, dy)));
    // KeyDown fires for every key, after any nudge.
    emit KeyDown(event->key(), event->modifiers());
    // Arrows are accepted, so they do not move the focus or reach the parent; other keys go to the
    // base class.
    if (arrow)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
