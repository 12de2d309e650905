#pragma once

#include "CompositionModel.h"
#include "CompositionRenderer.h"
#include "ViewMagnifier.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>

/**
 * The magnified view of a composition, laid over its client area while the
 * stylist looks closer (Ampliar Vista, Ctrl + wheel) and hidden at 100 %.
 * It draws the look from the model at the magnified scale, as an export
 * draws it, and only looks: dragging pans, the wheel scrolls, Ctrl + wheel
 * steps the magnification, Esc returns to 100 %, where the editing tools
 * work again. The geometry is ViewMagnifier's.
 */
class MagnifierView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using ModelSource = std::function<const CompositionModel &()>;
    /** The window's own view of the photo (origin, scale, client size). */
    using ViewSource = std::function<RenderView()>;

    MagnifierView(ModelSource model, ViewSource base, QWidget *parent);

    /** Ctrl + wheel over `area` (the photo view's client area) magnifies
     *  from there. */
    void Watch(QWidget *area);

    /** One step larger or smaller about the viewport's centre. */
    void ZoomIn();
    void ZoomOut();
    /** Back to the window's own view, the magnifier hidden. */
    void Reset();
    const ViewMagnifier &Magnifier() const { return m_magnifier; }
    /** The picture the viewport shows (drawn on demand). */
    const Picture24 &Shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void step(bool in, QPointF at);
    void layoutScrollBars();
    void lookAgain();

    ModelSource m_model;
    ViewSource m_base;
    ViewMagnifier m_magnifier;
    QTimer m_watch;
    bool m_settingBars = false;
    QPoint m_dragFrom;
    bool m_dragging = false;

    RenderView m_drawnView;
    std::uint64_t m_drawnRevision = 0;
    bool m_drawn = false;
    Picture24 m_picture;
    QImage m_image;
};
