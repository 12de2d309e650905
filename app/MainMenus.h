#pragma once

class MainFrameHost;

/**
 * The main window's menu bar: its menus in order, each entry with its
 * caption, key and command. Entries that are not among the positions the
 * enabling rule counts, or that need a composition, say so where they are
 * added; nothing else keeps track of positions.
 */
class MainMenus
{
public:
    static void Build(MainFrameHost &host);
};
