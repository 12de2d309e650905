#pragma once

// What the search of her own hair tells the stylist, in Portuguese; each
// passes through the language file before it is shown.
namespace OwnHairMessages {
inline constexpr const char *kNoFace =
    "Nenhum rosto encontrado na foto: o cabelo da cliente não foi escondido.";
inline constexpr const char *kTooLittle = "Quase não há cabelo em volta do rosto (careca, chapéu ou lenço?): "
                                          "o cabelo da cliente não foi escondido.";
inline constexpr const char *kLikeSurround =
    "O cabelo da cliente tem as cores do fundo e não foi encontrado com segurança: nada foi escondido. "
    "Use \"Apagar Cabelo da Cliente\" para escondê-lo à mão.";
inline constexpr const char *kSearching = "Procurando o cabelo da cliente na foto...";
inline constexpr const char *kHiding = "Escondendo o cabelo da cliente...";
inline constexpr const char *kStillSearching =
    "O cabelo da cliente ainda está sendo procurado na foto. Tente de novo em instantes.";
} // namespace OwnHairMessages
