#pragma once

#include "CompositionTool.h"

/**
 * The select tool: clicks on the photo draw a lasso for the colour panel.
 * The hair is hidden meanwhile and the photo takes no undo snapshots, so
 * the selection is never recoloured twice.
 */
class LassoTool : public CompositionTool
{
public:
    Kind ToolKind() const override { return Kind::Lasso; }
    void Choose(TF_FILHO *composition, bool &lassoActive) const override;
};
