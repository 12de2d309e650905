#pragma once

#include <QObject>

class QWidget;

/**
 * For start-up measurements: with QUENDA_EXIT_AT_FIRST_PAINT=1 in the
 * environment, the process ends as soon as the given window has been
 * painted for the first time, without tearing anything down, so that the
 * time from exec to exit is the time to the first paint.
 */
class FirstPaintExit : public QObject
{
    Q_OBJECT

public:
    /** Does nothing unless the environment asks for it. */
    static void InstallIfAsked(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintExit(QWidget *window);

    QWidget *m_window;
    bool m_painted = false;
};
