/*
 * Sets the hand cursor and starts resizing on the chosen composition.
 */
#include "ResizeTool.h"

#include "ImageCursors.h"
#include "TF_FILHO.h"

void ResizeTool::Choose(TF_FILHO *c, bool &) const
{
    if (!c)
        return;
    c->SetPhotoCursor(ImageCursors::Hand);
    c->StartResizing();
}
