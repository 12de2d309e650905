#pragma once

struct ShadeRecipe;
class MainWindowHost;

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
};
