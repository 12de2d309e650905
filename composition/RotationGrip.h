#pragma once

#include <QPointF>
#include <QWidget>

/**
 * The round grip above a hair's frame that turns it: dragging it reports
 * the pointer's place (in the parent's coordinates) at the press and at
 * every move; the owner works out the angle about the hair's centre.
 */
class RotationGrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 14;
    /** How far above the frame's top edge the grip's centre sits. */
    static constexpr int kDistance = 22;

    explicit RotationGrip(QWidget *parent);

signals:
    void Pressed(QPointF at);
    void Dragged(QPointF at);
    void Released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
};
