#pragma once

#include <QList>

class TF_FILHO;

/**
 * Which looks are kept in a consultation file as they are now, so closing
 * asks before it drops work and never when nothing would be lost. A look
 * is a composition showing a hair; it is saved once written to, or opened
 * from, a consultation file and unchanged since (the model's revision).
 * The mark lives on the window, so a closed window takes it along.
 */
class SavedLooks
{
public:
    /** `compositions` are kept in a consultation file as they are now. */
    static void Mark(const QList<TF_FILHO *> &compositions);
    /** `c` shows a hair changed since it was last kept, or never kept. */
    static bool Unsaved(const TF_FILHO *c);
    /** Those of `compositions` that are Unsaved. */
    static QList<TF_FILHO *> UnsavedAmong(const QList<TF_FILHO *> &compositions);
};
