#pragma once

#include "CompositionTool.h"

/**
 * The resize tool: the hair is shown, reloaded from its file at the size it
 * has (so every resize starts from full quality) and framed by the resize
 * handle. The photo view keeps the mode the previous tool left.
 */
class ResizeTool : public CompositionTool
{
public:
    Kind ToolKind() const override { return Kind::Resize; }
    void Choose(TF_FILHO *composition, bool &lassoActive) const override;
};
