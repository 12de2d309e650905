#pragma once

#include "CompositionTool.h"

/**
 * The move tool: a drag on the photo pans it, a drag on the hair moves the
 * hair. Choosing it fixes a resized hair at its new size and ends the zoom
 * and select modes.
 */
class MoveTool : public CompositionTool
{
public:
    Kind ToolKind() const override { return Kind::Move; }
    void Choose(TF_FILHO *composition, bool &lassoActive) const override;
};
