#pragma once

#include <QString>

class MainWindowHost;
class TF_FILHO;

/**
 * Turning and shaping the active composition's hair: the Imagem menu's
 * turn entries (a degree, or ten with Shift), "Moldar" and "Restaurar
 * Forma". A hidden hair is left alone.
 */
class GeometryCommands
{
public:
    static constexpr double kSmallStep = 1;
    static constexpr double kLargeStep = 10;

    /** Turns by `degrees`, clockwise on the screen when positive. */
    static void Turn(MainWindowHost &window, double degrees);
    /** Shows the shaping grid over the hair, or hides it. */
    static void ToggleShaping(MainWindowHost &window);
    /** The hair upright and unbent again. */
    static void ResetShape(MainWindowHost &window);

    /** Starts reading the face landmark model on its own thread, so the
     *  first fit finds it ready; called when a photo is opened. */
    static void PhotoOpened();
    /**
     * Fits `composition`'s hair to the face on its photo ("Ajustar ao
     * Rosto", and "Ajuste Automático" with `automatic`). When no face is
     * found, or none with confidence, the hair stays where it was and the
     * user is told; an automatic fit tells that once per photo, so stepping
     * through hairs does not repeat it. A remark on a fit that was made (a
     * turned head, the finer reading off) is shown after it.
     */
    static void FitToFace(MainWindowHost &window, TF_FILHO *composition, bool automatic);
    /** "Gravar Ajuste": the hair's placement recorded as its face place. */
    static void RecordFit(MainWindowHost &window, TF_FILHO *composition);
    /** "Outro Rosto": the hair fitted to the photo's next face, or the
     *  reason it stays. */
    static void FitToNextFace(MainWindowHost &window, TF_FILHO *composition);
};
