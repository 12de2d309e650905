#pragma once

#include "HairMatte.h"
#include "Picture24.h"
#include "ShadeRecipe.h"

/**
 * Her own hair in a shade of the chart, keeping her strands' light and
 * shade: the same recolour the catalogue's hairs get ("Coloração", with
 * Mechas, Degradê and the photo's light), on the pixels her matte holds,
 * laid back over the photo by the matte so loose strands and the rim stay
 * soft and nothing outside the hair changes.
 */
class OwnHairRecolour
{
public:
    /** `photo` (any size the matte was made for) with her hair in the
     *  recipe's colours; the photo itself when there is nothing to do. */
    static Picture24 Apply(const Picture24 &photo, const HairMatte &hair, const ShadeRecipe &recipe);

    /** The matte for a photo shown at another size (a view): nearest
     *  matte pixel, the box scaled to match. */
    static HairMatte Resized(const HairMatte &hair, int width, int height);
};
