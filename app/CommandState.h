#pragma once

/**
 * The rule that enables the commands which need an open composition.
 * `n` counts the open compositions, a closing one included while it is
 * still being closed.
 */
class CommandState
{
public:
    /** False with no composition or while Close All runs; else true when
     *  the caller counts every window as staying, or when more than one
     *  is open (the caller's own window is closing). */
    static bool StateValue(int n, bool closingAll, bool countsActive)
    {
        if (n == 0 || closingAll)
            return false;
        if (countsActive)
            return true;
        return n > 1;
    }

    /** A menu entry the rule addresses by its position: the menu's index on
     *  the menu bar and the entry's index in it, not counting the entries
     *  added beside the designed menus. The name says what must be there. */
    struct Position
    {
        int menu;
        int entry;
        const char *name;
    };
    /** Every position the rule switches. The menu order is part of the rule:
     *  moving an entry means changing this table, and nothing else. */
    static constexpr Position kEntries[] = {
        {0, 1, "Fechar1"},       {0, 2, "FecharTudo1"},    {0, 4, "Salvar1"},
        {0, 5, "Salvarcomo1"},   {0, 8, "Imprimir1"},      {0, 9, "PrintPreview1"},
        {1, 0, "Undo1"},         {1, 1, "Copiar1"},        {1, 4, "Inserir1"},
        {1, 5, "ApagarCabelo1"}, {1, 6, "Redimensionar1"}, {2, 0, "Replay1"},
        {2, 1, "Zoom1"},         {2, 2, "Zoom2"},          {2, 3, "tamanhoOriginal1"},
    };
    /** Whole menus the rule switches, by their position on the menu bar. */
    static constexpr Position kMenus[] = {
        {3, -1, "AjustedeImagem1"},
        {4, -1, "Desenho1"},
        {5, -1, "VirtualColor1"},
    };
    /** Toolbar items the rule switches. */
    static constexpr const char *kTools[] = {"BT_Salvar", "BT_Imprimir", "BT_Replay", "BT_Original",
                                             "BT_ZOOM",   "BT_PREVIEW",  "BT_SCROLL", "BT_MOVE",
                                             "BT_LACO",   "BT_SLIDERS"};
};
