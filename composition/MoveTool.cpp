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
    // A resized hair fixed at its size, then `L` and `T` take its place
    // (fixing the size leaves the place as it is).
    c->BakeHairSize();
    c->RememberHairPlace();
    c->RepaintPhoto();
}
