/*
 * Reads the colour panel's target and slider positions into a ColourRecipe.
 */
#include "PanelRecipe.h"

#include "TColourPanel.h"

ColourRecipe PanelRecipe(const TColourPanel *panel)
{
    // The cast on the target kind relies on these enumerators having equal values, and this check
    // fails the build if they drift apart.
    static_assert(int(ColourTargetKind::Selection) == int(ColourRecipe::Target::Selection) &&
                  int(ColourTargetKind::Hair) == int(ColourRecipe::Target::Hair) &&
                  int(ColourTargetKind::Photograph) == int(ColourRecipe::Target::Photograph));
    ColourRecipe recipe;
    // A null panel, or one whose stamp kind is None, gives a default recipe.
    if (!panel || panel->State().Stamp().kind == ColourTargetKind::None)
        return recipe;
    recipe.target = ColourRecipe::Target(int(panel->State().Stamp().kind));
    for (int i = 0; i < ColourPanelState::SliderCount; ++i)
        recipe.sliders[std::size_t(i)] = panel->State().Position(ColourPanelState::Slider(i));
    return recipe;
}
