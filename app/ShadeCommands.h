#pragma once

#include <QString>

struct ShadeRecipe;
class MainWindowHost;
class TShadePanel;

/**
 * "Coloração...": opens the shade chart panel (made once, on first use,
 * from the salon folder's chart) and colours the active composition's hair
 * with every change made on it.
 */
class ShadeCommands
{
public:
    static void Open(MainWindowHost &w);
    /** Applies `recipe` to the active composition's hair. */
    static void Apply(MainWindowHost &w, const ShadeRecipe &recipe);

    /** A shade chart panel named `name`, read from the salon folder's
     *  chart (its faulty lines told); null without a chart. */
    static TShadePanel *MakePanel(MainWindowHost &w, const QString &name);
    /** Shows a panel beside the active composition. */
    static void Show(MainWindowHost &w, TShadePanel *panel);
};
