#pragma once

struct ShadeRecipe;
class MainWindowHost;

/**
 * "Cor no Próprio Cabelo...": the shade chart panel of "Coloração", acting
 * on the client's own hair (as found on her photo) instead of the hair of
 * the catalogue. Each change colours the active look's own hair; the look
 * keeps the recipe.
 */
class OwnShadeCommands
{
public:
    static void Open(MainWindowHost &w);
    /** Colours the active composition's own hair with `recipe`. */
    static void Apply(MainWindowHost &w, const ShadeRecipe &recipe);
};
