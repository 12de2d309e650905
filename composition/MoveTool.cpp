#include "MoveTool.h"

#include "ImageCursors.h"
#include "TF_FILHO.h"
#include "TImageView.h"

void MoveTool::Choose(TF_FILHO *c, bool &lassoActive) const
{
    EndSelection(c, lassoActive);
    if (!c)
        return;
    c->SetPhotoAutoUndo(true);
    c->SetPhotoMode(TImageView::miScroll, ImageCursors::Hand);
    c->RememberHairPlace();
    c->BakeHairSize();
    c->RepaintPhoto();
}
