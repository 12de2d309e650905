/*
 * Ends the select mode, lifting its outline only when active.
 */
#include "CompositionTool.h"

#include "TF_FILHO.h"

void CompositionTool::EndSelection(TF_FILHO *composition, bool &lassoActive)
{
    if (composition && lassoActive)
        composition->RemovePhotoSelection();
    lassoActive = false;
}
