#pragma once

#include "CompositionModel.h"
#include "ConsultationDocument.h"

#include <QString>

class MainWindowHost;
class TF_FILHO;

/**
 * The one way a composition window is opened from a look rather than from
 * files: a consultation opened again and "Duplicar Look" alike. The window
 * is created empty (CompositionHandOff::FromConsultation), given the look
 * whole, sized and placed as `arrangement` says, and drawn from the look;
 * its hair's history starts there.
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
    /** "Duplicar Look": a further window with a copy of the active look,
     *  a little below and right of it. Null without a composition. */
    static TF_FILHO *Duplicate(MainWindowHost &w);
};
