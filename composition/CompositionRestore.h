#pragma once

#include "CompositionModel.h"

#include <QString>

#include <cstdint>

class TF_FILHO;

/**
 * Builds a composition window from a model instead of from files: a
 * consultation opened again (or recovered) must look and behave as the
 * window it was saved from, although its photo may no longer be on the disk
 * and its hair no longer in the catalogue.
 */
class CompositionRestore
{
public:
    /** Right after the window was created empty (see
     *  CompositionHandOff::FromConsultation): photo, hair master, catalogue
     *  place and model, nothing read from a file. `photoFile` is where later commands (Replay, Inserir) read
     * the photo from. The overlay stays hidden until Show(). */
    static void Build(TF_FILHO &composition, const CompositionModel &model, const QString &photoFile);

    /** Once the window has its size: the photo view at `zoom` and scrolled
     *  to (`viewX`, `viewY`), the hair laid over it where `model` (the one
     *  built from) places it, to the fraction; the Up and Down keys' preset
     *  round at `presetStep`. */
    static void Show(TF_FILHO &composition, const CompositionModel &model, int zoom, int viewX, int viewY,
                     int presetStep);
    /** Where the window's Up and Down preset round stands. */
    static int PresetStep(const TF_FILHO &composition);
};
