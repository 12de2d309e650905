#pragma once

#include <QPointF>
#include <QVector>
#include <QWidget>

/**
 * The "Moldar" grid drawn over a hair: the control points and the lines
 * between them. Only the points and lines take the mouse, so the photo and
 * the hair stay reachable around them. Dragging a point reports its index
 * and the pointer's place in the parent's coordinates.
 */
class ShapeGridEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPointRadius = 6;

    explicit ShapeGridEditor(QWidget *parent);

    /** The points in the parent's coordinates, row by row (columns
     *  `columns` a row); the editor covers them and repaints. */
    void SetPoints(const QVector<QPointF> &points, int columns);
    /** Where point `index` is drawn, in the parent's coordinates. */
    QPointF PointAt(int index) const { return m_points.value(index) + QPointF(pos()); }
    /** The point being dragged, or -1. */
    int Dragged() const { return m_dragged; }

signals:
    void PointMoved(int index, QPointF at);
    void DragFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVector<QPointF> m_points; // own coordinates
    int m_columns = 0;
    int m_dragged = -1;
};
