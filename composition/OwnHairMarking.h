#pragma once

#include "BrushStroke.h"
#include "CompositionModel.h"
#include "CompositionOperation.h"

#include <optional>

/**
 * Her own hair corrected by hand ("Marcar Cabelo da Cliente", "Desmarcar
 * Cabelo da Cliente"): a stroke of the brush marks what the search missed
 * as her hair, or takes what it wrongly found away. Each stroke is one
 * operation carrying the whole list of corrections, so a step back or
 * again in the hair's history gives exactly the list it had, and the
 * look's file keeps it.
 */
class OwnHairMarking
{
public:
    enum class Mode {
        Off,
        Mark,   ///< the stroke is her hair
        Unmark, ///< the stroke is not her hair
    };

    /** The operation a stroke makes in `mode` on `model`; none when it
     *  would change nothing: off, no search made yet, or not a stroke (no
     *  point, no width, outside the photo). */
    static std::optional<CompositionOperation> Stroke(const CompositionModel &model, Mode mode,
                                                      const BrushStroke &stroke);
    /** The last correction taken back; none when there is none. */
    static std::optional<CompositionOperation> TakeBack(const CompositionModel &model);
};
