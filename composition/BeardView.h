#pragma once

#include "CompositionModel.h"
#include "CompositionRenderer.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

/**
 * The look's beard on the screen: a widget over the photo view's client
 * area exactly as large as the beard, under the hair overlay, drawn from
 * the model with the renderer's feathered outline. Dragging it moves the
 * beard; the new place is handed on when the button is let go, so a drag
 * is one step of the history.
 */
class BeardView : public QWidget
{
    Q_OBJECT

public:
    using ModelOf = std::function<const CompositionModel &()>;
    using ViewOf = std::function<RenderView()>;
    using Moved = std::function<void(const PhotoRect &)>;

    BeardView(QWidget *clientArea, ModelOf model, ViewOf view, Moved moved);

    /** Shown where the model puts the beard at the view as it is; hidden
     *  without one. */
    void Refresh();
    /** Where a drag under way puts the beard (the model's place otherwise). */
    PhotoRect PlacementAsShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelOf m_model;
    ViewOf m_view;
    Moved m_moved;
    // The beard's picture with its key taken out, remade when it changes.
    BeardLayer::PicturePtr m_source;
    QImage m_image;
    bool m_dragging = false;
    QPoint m_grab;     // where the drag started, in the parent's pixels
    QRect m_startRect; // the widget's place then
};
