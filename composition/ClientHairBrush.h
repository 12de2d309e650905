#pragma once

#include "BrushStroke.h"
#include "ClientHairLayer.h"
#include "CompositionRenderer.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>

/**
 * The client-hair layer on the screen, and the brush that adds to it. It
 * lies over the photo view's client area, under the hair overlay, and
 * paints the layer's fills where the view shows them. While the brush is
 * on it takes the mouse: a press, a drag and a release make one stroke,
 * handed over in photo pixels when the button is released; the hair then
 * lets the mouse through, so strokes may start beside it or under it.
 */
class ClientHairBrush : public QWidget
{
    Q_OBJECT

public:
    using ViewOf = std::function<RenderView()>;
    using StrokeDone = std::function<void(const BrushStroke &)>;

    static constexpr int kMinRadius = 2;
    static constexpr int kMaxRadius = 120;
    static constexpr int kDefaultRadius = 16;

    /** `view` tells where the photo lies in this widget's pixels. */
    ClientHairBrush(QWidget *clientArea, ViewOf view, StrokeDone done);

    /** The layer to show (shared fills: cheap). */
    void SetLayer(const ClientHairLayer &layer);
    bool BrushOn() const { return m_on; }
    void SetBrushOn(bool on);
    /** Brush radius in screen pixels. */
    int Radius() const { return m_radius; }
    void SetRadius(int radius);
    /** Whether the strokes drawn from now on keep the hair beside them out
     *  of their fill. */
    void SetKeepHairOut(bool on) { m_keepHairOut = on; }
    bool KeepHairOut() const { return m_keepHairOut; }
    /** The colour the stroke being drawn shows in (it says what the stroke
     *  does), half seen through. */
    void SetStrokeColour(const QColor &colour) { m_strokeColour = colour; }
    /** The stroke being drawn, photo pixels; empty between strokes. */
    const BrushStroke &Drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StrokePoint toPhoto(const QPointF &at) const;
    const QImage &imageOf(const InpaintPatch &patch);

    ViewOf m_view;
    StrokeDone m_done;
    ClientHairLayer m_layer;
    // Each fill as a picture with the uncovered pixels transparent, made
    // once per fill.
    QHash<const InpaintPatch *, QImage> m_images;
    bool m_on = false;
    int m_radius = kDefaultRadius;
    bool m_keepHairOut = false;
    BrushStroke m_drawing;
    QPointF m_mouse{-1, -1};
    QColor m_strokeColour{255, 80, 160, 110};
};
