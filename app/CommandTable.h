#pragma once

#include "MainCommands.h"

#include <QString>
#include <QStringList>

#include <span>

/**
 * Every command of the main window, one row each, in the order the menu bar
 * and the toolbar show them. The menus, the toolbar, the enabling rule's
 * list, the translation paths of the added captions and the help's table of
 * keys all come from these rows; nothing else lists commands.
 *
 * Adding a command:
 *   1. a row in kMenuRows (in menuRows() of CommandTable.cpp) where the
 *      entry belongs, with its object name, Portuguese caption, key,
 *      enabling, handler, "CAPTION" and the help section that explains it;
 *   2. its handler in MainCommands (and TF_HAIR), and a test;
 *   3. its English caption in docs/language.lng under [Translations] as
 *      F_HAIR.<name>.CAPTION, and its key in the help's table of keys
 *      (salon/QUENDA.HLP); tests/app/CommandTableTest.cpp fails until
 *      both are there.
 * A new entry goes after the designed entries of its menu, or is marked
 * Uncounted: the enabling rule finds the designed ones by position.
 */
class CommandTable
{
public:
    /** When a command can be chosen. */
    enum class Enabling {
        /** Always available; a command that needs a photo says so itself. */
        Always,
        /** A designed entry, menu or button the enabling rule switches (its
         *  position is CommandState's). */
        Counted,
        /** Added beside the designed ones and switched with them. */
        WithComposition,
    };

    enum Flag : unsigned {
        /** Left out when the rule counts the menu's entries by position. */
        Uncounted = 1,
        Checkable = 2,
        /** Checked at start. */
        Checked = 4,
        /** The key is shown beside the caption but belongs to an earlier
         *  entry (two actions on one key would swallow it). */
        KeyShownOnly = 8,
        /** One of the exclusive pair of catalogue collections. */
        Collection = 16,
        /** One of the toolbar's exclusive group of tools. */
        ToolGroup = 32,
        /** A designed caption the language file has never translated (its
         *  path is not among the window's): kept so. */
        Untranslated = 64,
    };

    struct MenuRow
    {
        enum class Kind { Menu, Entry, Separator };
        Kind kind;
        /** Object name; the translation path's component. */
        const char *name;
        /** Portuguese caption, "&" before the mnemonic letter. */
        const char *caption = "";
        /** Portable key text ("Ctrl+Shift+S"); empty for none. */
        const char *key = "";
        Enabling enabling = Enabling::Always;
        /** Null for an entry whose state others read (a checkable option). */
        MainCommands::Command handler = nullptr;
        /** Translated property: "F_HAIR.<name>.CAPTION". */
        const char *translated = "CAPTION";
        /** Id of the help section that explains it. */
        const char *help = nullptr;
        unsigned flags = 0;
    };

    struct ToolRow
    {
        const char *name;
        /** Section of the toolbar the item opens or continues. */
        const char *section;
        const char *caption;
        /** Hint, long hint after a "|"; empty for a category button, whose
         *  hint names its category. */
        const char *hint;
        MainCommands::Command handler;
        Enabling enabling = Enabling::Always;
        unsigned flags = 0;
        /** Category code of a category button; -1 for others. */
        int tag = -1;
    };

    static std::span<const MenuRow> Menus();
    static std::span<const ToolRow> Tools();

    /** The row named `name` (menus and entries); null when none. */
    static const MenuRow *Find(const QString &name);
    /** "F_HAIR.<name>.<property>" of every row that translates. */
    static QStringList TranslationPaths();
    /** The translated paths the window's designed list does not hold:
     *  appended to it, so the language file reaches every caption. */
    static QStringList AddedTranslationPaths();
};
