#include "FirstPaintExit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

void FirstPaintExit::InstallIfAsked(QWidget *window)
{
    if (window == nullptr || qgetenv("QUENDA_EXIT_AT_FIRST_PAINT") != "1")
        return;
    qApp->installEventFilter(new FirstPaintExit(window));
}

FirstPaintExit::FirstPaintExit(QWidget *window) : QObject(qApp), m_window(window)
{
}

bool FirstPaintExit::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == m_window) {
        m_painted = true;
        // The paint in progress and the rest of this round of painting
        // finish before the process ends.
        QTimer::singleShot(0, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}
