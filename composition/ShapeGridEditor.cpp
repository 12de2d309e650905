/*
 * A grid overlay widget. SetPoints sizes it to cover the given points plus a margin, stores them
 * in its own coordinates and masks it to the dots and lines. paintEvent draws the lines and then
 * the dots. A left press picks the nearest dot within reach; moves report that dot's index and the
 * pointer in parent coordinates, and the release ends the drag.
 */
#include "ShapeGridEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

ShapeGridEditor::ShapeGridEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShapeGridEditor"));
    setCursor(Qt::SizeAllCursor);
    hide();
}

void ShapeGridEditor::SetPoints(const QVector<QPointF> &points, int columns)
{
    // Empty input clears the points but leaves the geometry and mask as they were.
    if (points.isEmpty() || columns <= 0) {
        m_points.clear();
        return;
    }
    double x0 = points[0].x(), y0 = points[0].y(), x1 = x0, y1 = y0;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    // The margin is a dot's radius plus two, so edge dots fit. With points spanning x 10.3..50.7,
    // the box's left is 10 - 8 = 2 and its width is ceil(40.4) + 16 + 1 = 58.
    const int m = kPointRadius + 2;
    const QRect box(int(std::floor(x0)) - m, int(std::floor(y0)) - m, int(std::ceil(x1 - x0)) + 2 * m + 1,
                    int(std::ceil(y1 - y0)) + 2 * m + 1);
    setGeometry(box);
    m_columns = columns;
    m_points.clear();
    QPainterPath path;
    for (const QPointF &p : points) {
        const QPointF own = p - QPointF(box.topLeft());
        m_points.push_back(own);
        path.addEllipse(own, kPointRadius + 1, kPointRadius + 1);
    }
    QPainterPath lines;
    // Trailing points that do not fill a whole row get dots but no lines.
    const int rows = int(m_points.size()) / columns;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const QPointF &p = m_points[j * columns + i];
            if (i + 1 < columns) {
                lines.moveTo(p);
                lines.lineTo(m_points[j * columns + i + 1]);
            }
            if (j + 1 < rows) {
                lines.moveTo(p);
                lines.lineTo(m_points[(j + 1) * columns + i]);
            }
        }
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    path.addPath(stroker.createStroke(lines));
    // Only the grid takes the mouse; the rest shows and passes through.
    setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
    update();
}

void ShapeGridEditor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int rows = m_columns > 0 ? int(m_points.size()) / m_columns : 0;
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < m_columns; ++i) {
            const QPointF &a = m_points[j * m_columns + i];
            if (i + 1 < m_columns)
                p.drawLine(a, m_points[j * m_columns + i + 1]);
            if (j + 1 < rows)
                p.drawLine(a, m_points[(j + 1) * m_columns + i]);
        }
    p.setPen(QPen(Qt::white, 1.5));
    for (int k = 0; k < m_points.size(); ++k) {
        p.setBrush(k == m_dragged ? QColor(255, 200, 0) : QColor(220, 0, 0));
        p.drawEllipse(m_points[k], kPointRadius - 1, kPointRadius - 1);
    }
}

void ShapeGridEditor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // Reach is a dot's radius plus two pixels, compared squared; on a tie the later dot wins
    // because of <=.
    double best = (kPointRadius + 2) * (kPointRadius + 2);
    // A press away from every dot clears the drag, so later moves are ignored.
    m_dragged = -1;
    for (int k = 0; k < m_points.size(); ++k) {
        const QPointF d = m_points[k] - at;
        const double dd = d.x() * d.x() + d.y() * d.y();
        if (dd <= best) {
            best = dd;
            m_dragged = k;
        }
    }
    update();
}

void ShapeGridEditor::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged >= 0 && (event->buttons() & Qt::LeftButton))
        emit PointMoved(m_dragged, mapToParent(event->position()));
}

void ShapeGridEditor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragged < 0)
        return;
    m_dragged = -1;
    update();
    // Emitted only if a dot was being dragged.
    emit DragFinished();
}
