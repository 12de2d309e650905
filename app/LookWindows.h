#pragma once

#include "CompositionBuilder.h"
#include "CompositionModel.h"
#include "ConsultationDocument.h"

#include <QString>

class MainWindowHost;
class TF_FILHO;

/**
 * The one way a composition window is opened from a look rather than from
 * files: a consultation opened again, recovery, "Duplicar Look", an insert
 * from the catalogue and a replay alike. The window is created empty
 * (CompositionHandOff::FromConsultation), given the look whole, sized and
 * placed as `arrangement` says, and drawn from the look; its hair's history
 * starts there.
 */
class LookWindows
{
public:
    /** Where `c`'s window stands; `stacking` from the area's order. */
    static WindowArrangement ArrangementOf(MainWindowHost &w, TF_FILHO *c);
    /** A new window showing `model`; `photoFile` is where later commands
     *  (Replay, Inserir) read the photo from. Null when no window could be
     *  made. The window is not activated. */
    static TF_FILHO *Open(MainWindowHost &w, const CompositionModel &model, const QString &photoFile,
                          const WindowArrangement &arrangement);
    /** An insert or a replay: a further window, where the work area puts
     *  it, with a copy of `source`'s look on the photo as its file holds it
     *  (edits not written to the file stay in the source), at the source's
     *  zoom and scroll, with the hair `choice` names where the source's
     *  stands. The client's strokes show only under the new hair. Null,
     *  the user told, when the photo file cannot be read. */
    static TF_FILHO *OpenWithNewHair(MainWindowHost &w, TF_FILHO &source, NewHairChoice choice);
    /** "Duplicar Look": a further window with a copy of the active look,
     *  a little below and right of it. Null without a composition. */
    static TF_FILHO *Duplicate(MainWindowHost &w);
};
