#pragma once

#include "Autosave.h"

#include <QString>

#include <functional>

class TF_FILHO;
class TF_HAIR;

/**
 * Between the main window's compositions and a consultation document, for
 * recovery: the copy autosave writes, taken from the windows in the Janela
 * menu's order, and the windows made again from such a copy.
 */
class RecoveryWindows
{
public:
    /** Every open composition's model and window (those `keep` accepts,
     *  when given), cheap to take: models share their pictures. */
    static Autosave::State Snapshot(TF_HAIR &frame, const std::function<bool(const TF_FILHO *)> &keep = {});
    /**
     * Opens a composition for each of `document`'s: its photo as it looked
     * (stored under the next temporary photo name, shown under its own),
     * the window where it was, the hair exactly as it was, and a hair
     * history starting there. Returns how many were opened; `error` says
     * why one was not.
     */
    static int Open(TF_HAIR &frame, const ConsultationDocument &document, QString &error);
};
