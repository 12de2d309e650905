#pragma once

#include <QString>

struct CompositionParts;
class HairOverlayView;
struct ShadeRecipe;

/**
 * A composition's hair colours: the preset colours and their round on the
 * Up and Down keys, the shade chart's colouring and the hair mirrored.
 * Each change is one operation on the look; the overlay shows it at once.
 */
class HairColouring
{
public:
    HairColouring(CompositionParts &parts, HairOverlayView &view) : p(parts), m_view(view) {}

    /** The preset colours, 1 (Amarelo) .. 5 (Normal), the keyboard's order:
     *  the hair master recoloured (its undo copy taken and put back at
     *  once), shown at its natural size with its background white again.
     *  Normal shows the master as loaded. They never build on the overlay
     *  as it is, so they do not accumulate. Others do nothing. */
    void ApplyPreset(int number);
    /** Sets every pixel of the colour found at (1, 1) to white, then repaints. */
    void ClearHairBackground();
    /** Colours the hair from the shade chart, live: the master recoloured
     *  by `recipe`, the overlay keeping its place and size. Light matching
     *  measures the face on the photo first when the recipe has no light
     *  yet. Empty on success, else the message for the user (untranslated);
     *  the recipe is then applied without the light. */
    QString ApplyShade(const ShadeRecipe &recipe);
    /** Mirrors the visible overlay left to right in its own pixels; the
     *  master keeps its orientation. False when the overlay is hidden. */
    bool FlipHair();
    /** The Up and Down keys: next or previous preset colour, through the
     *  host (which keeps its menu in step). */
    void NextPreset();
    void PreviousPreset();

private:
    void applyPresetKey(int number);

    CompositionParts &p;
    HairOverlayView &m_view;
};
