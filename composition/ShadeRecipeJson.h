#pragma once

#include "JsonText.h"
#include "ShadeRecipe.h"

#include <string>

/** The shade recipe in a composition's text form. Every field is optional
 *  when read: an absent one keeps its default, so texts written before a
 *  field existed still read. */
class ShadeRecipeJson
{
public:
    static Json Write(const ShadeRecipe &recipe);
    /** False, with the field named in `error`, for a value of the wrong kind
     *  or out of range. */
    static bool Read(const Json &value, ShadeRecipe &recipe, std::string &error);
};
