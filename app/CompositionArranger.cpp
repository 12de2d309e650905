/*
 * Places and sizes the MDI sub-windows that hold compositions. The opening placement and the
 * cascade gather plain numbers (the viewport's size, the window frame, the title-bar step, the
 * minimum client size) and pass them to OpeningPlace::Compute and CascadeLayout::Arrange. They
 * then apply the returned geometry. Fitting the photo inside each window is left to the
 * composition's own ShowWholePhotoInPlace, called after any resize so it sees the new client size.
 */
#include "CompositionArranger.h"

#include "CascadeLayout.h"
#include "OpeningPlace.h"
#include "TF_FILHO.h"
#include "TImageView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace {
// Below this a composition window shows hardly anything of its photo.
constexpr int kSmallestWidth = 200;
constexpr int kSmallestHeight = 150;

TF_FILHO *compositionOf(QMdiSubWindow *window)
{
    // A null window, or one whose widget is not a TF_FILHO, gives null, and ShowWholePhoto then
    // does nothing.
    return window ? qobject_cast<TF_FILHO *>(window->widget()) : nullptr;
}
} // namespace

void CompositionArranger::ShowWholePhoto(TF_FILHO *c)
{
    if (c)
        c->ShowWholePhotoInPlace();
}

void CompositionArranger::OpenShowingWholePhoto(QMdiArea *area, TF_FILHO *c)
{
    auto *window = c ? qobject_cast<QMdiSubWindow *>(c->parentWidget()) : nullptr;
    // Only a window in its normal state is placed; minimized and maximized windows keep their
    // state and geometry.
    if (!window || window->isMinimized() || window->isMaximized())
        return;
    OpeningPlace::Input in;
    const QSize free = area->viewport()->size();
    // The frame is the window's outer size minus the composition's, i.e. title bar and borders, so
    // OpeningPlace can turn a client size into a window size.
    const QSize frame = window->size() - c->size();
    in.areaWidth = free.width();
    in.areaHeight = free.height();
    in.frameWidth = frame.width();
    in.frameHeight = frame.height();
    in.border = TViewBase::kBorderWidth;
    // The size the photo is decoded to, without waiting for the decoding.
    in.photoWidth = c->PhotoView()->Layout().bitmapWidth();
    in.photoHeight = c->PhotoView()->Layout().bitmapHeight();
    // Counts the other visible, non-minimized windows; with two of them open, openBefore is 2,
    // which OpeningPlace combines with the step.
    for (QMdiSubWindow *other : area->subWindowList())
        if (other != window && other->isVisible() && !other->isMinimized())
            ++in.openBefore;
    // One title-bar height plus 2 pixels per step, so each window leaves the title bar of the one
    // beneath it visible; Cascade uses the same step.
    in.step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 2;
    in.minClientWidth = kSmallestWidth;
    in.minClientHeight = kSmallestHeight;
    const OpeningPlace::Result place = OpeningPlace::Compute(in);
    // When no place fits the area, the window stays where Qt put it.
    if (!place.ok)
        return;
    window->move(place.left, place.top);
    // The client size is set before the photo is fitted, so the fit uses the new size.
    c->SetClientSize(place.clientWidth, place.clientHeight);
    c->ShowWholePhotoInPlace();
}

void CompositionArranger::ShowWholePhotos(QMdiArea *area)
{
    for (QMdiSubWindow *window : area->subWindowList())
        if (!window->isMinimized())
            ShowWholePhoto(compositionOf(window));
}

void CompositionArranger::Cascade(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    QMdiSubWindow *active = area->activeSubWindow();
    // The active window is left out here and appended last, so it gets the last rectangle and is
    // raised last, ending on top.
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder))
        if (!window->isMinimized() && window->isVisible() && window != active)
            windows << window;
    if (active && !active->isMinimized())
        windows << active;
    if (windows.isEmpty())
        return;
    const int step =
        windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 2;
    const QSize free = area->viewport()->size();
    const std::vector<CascadeLayout::Rect> rects = CascadeLayout::Arrange(
        static_cast<int>(windows.size()), free.width(), free.height(), step, kSmallestWidth, kSmallestHeight);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *window = windows.at(i);
        // A maximized window is restored first so the cascade rectangle applies to it as a normal
        // window.
        if (window->isMaximized())
            window->showNormal();
        const CascadeLayout::Rect &r = rects[static_cast<std::size_t>(i)];
        window->setGeometry(r.left, r.top, r.width, r.height);
        // Raising in list order stacks each window above the ones before it.
        window->raise();
    }
    // As the final step, the window that was active is made active again.
    if (active)
        area->setActiveSubWindow(active);
}
