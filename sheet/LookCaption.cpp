/*
 * Builds the caption under a look from its category, number and a colour phrase, unless the look
 * recolours the client's own cut with no catalogue hair over it, which gets its own wording
 * instead.
 */
#include "LookCaption.h"

std::string LookCaption::PresetName(int preset)
{
    switch (preset) {
    case 1:
        return "Amarelo";
    case 2:
        return "Marrom";
    case 3:
        return "Vermelho";
    case 4:
        return "Preto";
    default:
        return {};
    }
}

std::string LookCaption::ColourWords(const CompositionModel &model, const std::string &shade)
{
    // The order sets the priority: a named shade first, then any recipe aimed at the hair, then
    // the preset's name.
    if (!shade.empty())
        return shade;
    if (model.HairRecipe().target == ColourRecipe::Target::Hair)
        return "Cor personalizada";
    return PresetName(model.Preset());
}

std::string LookCaption::For(const std::string &category, int number, const CompositionModel &model,
                             const std::string &shade)
{
    // Her own haircut in a new colour, no hair of the catalogue over it.
    if (model.OwnShade().IsActive() && !model.OwnShade().Caption().empty() &&
        (!model.HairVisible() || !model.HairPicture()))
        return "seu corte, " + model.OwnShade().Caption();
    std::string text =
        (category.empty() ? std::string("Cabelo") : category) + " n\xC2\xBA " + std::to_string(number);
    const std::string colour = ColourWords(model, shade);
    // An empty colour, as for preset 0, adds no trailing comma.
    if (!colour.empty())
        text += ", " + colour;
    return text;
}
