#pragma once

#include <string>

class MainWindowHost;
class TF_FILHO;

/**
 * "Visagismo" (Imagem menu): reads the active composition's face and shows
 * it as a stylist reads it (TF_VISAGISMO), with the salon's table of shapes
 * ("Visagismo.ini" in the salon folder, else the program's own). The shape
 * the stylist chooses there is kept in the composition's look.
 */
class VisagismoCommand
{
public:
    static void Open(MainWindowHost &window);
    /** The face shape of `composition` for the catalogue's suggestions: the
     *  stylist's choice, else the one read, when the landmark model is
     *  loaded and the face read with confidence; else empty. Never waits
     *  for the model, nor for a photo still decoded in the background. */
    static std::string ShapeOf(TF_FILHO *composition);
    /** The shape's name and what suits it, as the salon's table words them
     *  ("Oval: ..."), for the consultation sheet; empty as ShapeOf is. */
    static std::string ReadingOf(TF_FILHO *composition);

    static constexpr const char *kNoPhoto = "É preciso abrir uma foto primeiro!";
    static constexpr const char *kTableProblems = "Linhas do arquivo de formatos de rosto que não puderam "
                                                  "ser lidas (foram deixadas de lado):";
};
