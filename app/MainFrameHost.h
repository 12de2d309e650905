#pragma once

#include "MainCommands.h"

#include <QString>

class QMainWindow;
class QMenu;
class QToolBar;
class TMenuItem;
class TToolItem;

/**
 * The main window as its menu bar and toolbar builders see it: the frame
 * they are built into, the commands they bind, and where the items they
 * make are kept so the window can find them by name.
 */
class MainFrameHost : public MainCommands
{
public:
    /** The window the menus and the toolbar belong to. */
    virtual QMainWindow &Frame() = 0;
    /** Name of hair category `code` (0..6): the category list's item. */
    virtual QString CategoryName(int code) const = 0;

    /** Keeps a menu item by its name; `switchedByRule` puts it among the
     *  entries the enabling rule switches with the ones it counts. */
    virtual void KeepMenuItem(const QString &name, TMenuItem *item, bool switchedByRule) = 0;
    virtual void KeepToolBar(QToolBar *bar) = 0;
    virtual void KeepToolItem(const QString &name, TToolItem *item) = 0;
    /** The "Janela" menu, its list of open compositions still to follow. */
    virtual void KeepWindowMenu(QMenu *menu) = 0;
};
