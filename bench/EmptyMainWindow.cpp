// The yardstick of the start-up benchmark: an empty main window, shown as
// the program shows its own, in a process that loads the same shared
// libraries (see startup.cmake).
#include "FirstPaintExit.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    FirstPaintExit::InstallIfAsked(&window);
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
