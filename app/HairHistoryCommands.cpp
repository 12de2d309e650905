/*
 * Forwards hair undo and redo to the composition, and does nothing without one.
 */
#include "HairHistoryCommands.h"

#include "TF_FILHO.h"

void HairHistoryCommands::Undo(TF_FILHO *composition)
{
    if (composition)
        composition->UndoHair();
}

void HairHistoryCommands::Redo(TF_FILHO *composition)
{
    if (composition)
        composition->RedoHair();
}
