/*
 * Switches a composition to lasso selection: fixes and hides the hair, sets the polygon mode and
 * cross cursor, and stops automatic undo snapshots.
 */
#include "LassoTool.h"

#include "ImageCursors.h"
#include "TF_FILHO.h"
#include "TImageView.h"

void LassoTool::Choose(TF_FILHO *c, bool &lassoActive) const
{
    if (c) {
        c->BakeHairSize();
        c->ShowHair(false);
        c->SetPhotoMode(TImageView::miSelectPolygon, ImageCursors::Cross);
    }
    lassoActive = true;
    if (c)
        c->SetPhotoAutoUndo(false);
}
