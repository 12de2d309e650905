/*
 * Shows a magnified rendering of the composition over the photo's client area, with a
 * ViewMagnifier holding the scale and scroll offset relative to the window's own view. Ctrl +
 * wheel, whether on this viewport or on a watched area through the event filter, and ZoomIn and
 * ZoomOut all go through step. The first step in shows the widget, and a step back to the base
 * level hides it through Reset. The scroll bars mirror the magnifier's scroll. A paint redraws the
 * picture only when the visible view or the model's revision has changed, and a timer polls for
 * such changes while the view is shown.
 */
#include "MagnifierView.h"

#include "PictureImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// While magnified, how often a changed look or window view is looked for
// (keys and menu commands still act on the look underneath).
constexpr int kWatchMs = 250;
} // namespace

// Starts hidden, and the polling timer stays stopped until the first step in.
MagnifierView::MagnifierView(ModelSource model, ViewSource base, QWidget *parent)
    : QAbstractScrollArea(parent), m_model(std::move(model)), m_base(std::move(base))
{
    setObjectName(QStringLiteral("MagnifierView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::OpenHandCursor);
    // Tells Qt that paintEvent paints the viewport itself, so Qt does not clear the background
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Always there, so the viewport keeps one size while it is scrolled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hide();
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &MagnifierView::lookAgain);
}

// The filter consumes only Ctrl + wheel with a vertical delta; every other event of `area` passes
// on.
void MagnifierView::Watch(QWidget *area)
{
    area->installEventFilter(this);
}

void MagnifierView::ZoomIn()
{
    step(true, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void MagnifierView::ZoomOut()
{
    step(false, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

// Stops polling and hides the view. Focus is handed to the parent only when this view held it, so
// a hidden widget is not left with the keyboard.
void MagnifierView::Reset()
{
    m_magnifier.Reset();
    m_watch.stop();
    const bool focused = hasFocus();
    hide();
    if (focused && parentWidget())
        parentWidget()->setFocus();
}

// Renders from a cache keyed on the visible view and the model's revision. Panning changes the
// view and zooming changes the scale, so either one re-renders. If both are unchanged, the old
// picture is returned. The QImage that paintEvent draws is refreshed alongside the picture.
const Picture24 &MagnifierView::Shown()
{
    const RenderView view = m_magnifier.Visible(m_base(), viewport()->width(), viewport()->height());
    const CompositionModel &model = m_model();
    if (!m_drawn || view != m_drawnView || model.Revision() != m_drawnRevision) {
        CompositionRenderer::Render(model, view, m_picture);
        m_image = PictureImage::ToQImage(m_picture);
        m_drawnView = view;
        m_drawnRevision = model.Revision();
        m_drawn = true;
    }
    return m_picture;
}

// Returning true consumes the wheel, so the watched area does not also scroll or zoom.
bool MagnifierView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
            // The window's client area and this viewport lie at one place.
            const QPointF at = viewport()->mapFromGlobal(wheel->globalPosition());
            step(wheel->angleDelta().y() > 0, at);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void MagnifierView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Without a photo the cached image is dropped, so a stale picture is never painted and the
    // window colour fills the viewport instead.
    if (m_model().CurrentPhoto())
        Shown();
    else
        m_image = QImage();
    if (m_image.isNull())
        painter.fillRect(viewport()->rect(), palette().window());
    else
        painter.drawImage(0, 0, m_image);
}

void MagnifierView::wheelEvent(QWheelEvent *event)
{
    if ((event->modifiers() & Qt::ControlModifier) && event->angleDelta().y() != 0) {
        step(event->angleDelta().y() > 0, event->position());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// Every button press is accepted, but only the left button starts a drag.
void MagnifierView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void MagnifierView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Uses the movement since the last event. The bars move the opposite way so the content
    // follows the cursor: a drag 10 pixels right lowers the horizontal value by 10. Each setValue
    // reaches scrollContentsBy, which moves the magnifier.
    const QPoint moved = event->pos() - m_dragFrom;
    m_dragFrom = event->pos();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
}

void MagnifierView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
    event->accept();
}

void MagnifierView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Reset();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// While not magnified the view is hidden, so there are no bars to lay out.
void MagnifierView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_magnifier.IsMagnified())
        layoutScrollBars();
}

// Ignores the deltas and reads the bars' absolute values, which the magnifier may clamp. During
// layoutScrollBars the interim values are skipped.
void MagnifierView::scrollContentsBy(int, int)
{
    if (m_settingBars)
        return;
    m_magnifier.ScrollTo(m_base(), viewport()->width(), viewport()->height(), horizontalScrollBar()->value(),
                         verticalScrollBar()->value());
    viewport()->update();
}

// A step out while not magnified does nothing. The `!(scale > 0)` test also refuses a zero or NaN
// base scale.
void MagnifierView::step(bool in, QPointF at)
{
    if (!m_magnifier.IsMagnified()) {
        if (!in || !(m_base().scale > 0))
            return;
        // Shown first, so the viewport has its real size to zoom about.
        show();
        raise();
        setFocus();
        m_watch.start();
    }
    const RenderView base = m_base();
    const int w = viewport()->width(), h = viewport()->height();
    if (in)
        m_magnifier.ZoomIn(base, w, h, at.x(), at.y());
    else
        m_magnifier.ZoomOut(base, w, h, at.x(), at.y());
    // A step out that reaches the base level ends the magnification and hides the view.
    if (!m_magnifier.IsMagnified()) {
        Reset();
        return;
    }
    layoutScrollBars();
    viewport()->update();
}

// Each range is the content size minus the viewport, at least 0: content 3000 wide in a 1000-wide
// viewport gives 0..2000. ScrollTo re-clamps the magnifier's current scroll to the new content
// before the bars take it. m_settingBars stops setRange and setValue from feeding clamped interim
// values back through scrollContentsBy.
void MagnifierView::layoutScrollBars()
{
    const RenderView base = m_base();
    m_settingBars = true;
    const int w = viewport()->width(), h = viewport()->height();
    horizontalScrollBar()->setRange(0, std::max(0, m_magnifier.ContentWidth(base) - w));
    verticalScrollBar()->setRange(0, std::max(0, m_magnifier.ContentHeight(base) - h));
    horizontalScrollBar()->setPageStep(w);
    verticalScrollBar()->setPageStep(h);
    m_magnifier.ScrollTo(base, viewport()->width(), viewport()->height(), m_magnifier.ScrollX(),
                         m_magnifier.ScrollY());
    horizontalScrollBar()->setValue(int(m_magnifier.ScrollX()));
    verticalScrollBar()->setValue(int(m_magnifier.ScrollY()));
    m_settingBars = false;
}

// Uses the same test as Shown, so a repaint is scheduled only when the drawing would really
// change.
void MagnifierView::lookAgain()
{
    const RenderView view = m_magnifier.Visible(m_base(), viewport()->width(), viewport()->height());
    if (!m_drawn || view != m_drawnView || m_model().Revision() != m_drawnRevision)
        viewport()->update();
}
