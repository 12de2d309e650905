/*
 * Fixes the hair's size, ends selection, then switches the photo to zoom-in mode.
 */
#include "ZoomTool.h"

#include "ImageCursors.h"
#include "TF_FILHO.h"

void ZoomTool::Choose(TF_FILHO *c, bool &lassoActive) const
{
    if (c)
        c->BakeHairSize();
    EndSelection(c, lassoActive);
    if (c)
        c->SetPhotoMode(0, ImageCursors::ZoomIn);
}
