#pragma once

#include "CompositionModel.h"

class TColourPanel;

/** The colour panel's sliders and target as a model records them; an empty
 *  recipe when the panel is closed or has worked on nothing yet. */
ColourRecipe PanelRecipe(const TColourPanel *panel);
