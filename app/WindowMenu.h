#pragma once

#include <QList>

class QAction;
class QMdiArea;
class QMenu;
class MainWindowHost;

/**
 * The "Janela" menu's part that follows the open compositions: one entry
 * per visible composition after the menu's own entries, numbered, checked
 * for the active one, bringing its window forward when chosen.
 */
class WindowMenu
{
public:
    WindowMenu(MainWindowHost &window, QMenu *menu);

    /** Renews the entries from the compositions open now. */
    void Rebuild();
    /** "Arranjar Ícones": minimized compositions lined up along the bottom
     *  of the area, left to right, wrapping upwards when a row is full. */
    static void ArrangeIcons(QMdiArea *mdi);

private:
    MainWindowHost &m_window;
    QMenu *m_menu;
    QList<QAction *> m_entries;
};
