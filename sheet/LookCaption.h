#pragma once

#include "CompositionModel.h"

#include <string>

/**
 * The words under a look: which hair it is and what colour it was given,
 * e.g. "Médios e Claros nº 12, Vermelho". The colour says what the stylist
 * did: a named shade when there is one, "Cor personalizada" when the
 * colour panel changed the hair, else the preset's name; nothing when the
 * hair keeps its catalogue colours. A look that shows no hair of the
 * catalogue and colours her own hair reads "seu corte, 7.1 <name>".
 */
namespace LookCaption {
/** The name of preset `preset` (1 Amarelo .. 4 Preto); empty for the
 *  others, which leave the hair in its own colours. */
std::string PresetName(int preset);

/** The colour in words for a model, `shade` first when not empty. */
std::string ColourWords(const CompositionModel &model, const std::string &shade = {});

/** "<category> nº <number>" followed by the colour in words. */
std::string For(const std::string &category, int number, const CompositionModel &model,
                const std::string &shade = {});
} // namespace LookCaption
