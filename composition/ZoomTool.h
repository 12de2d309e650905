#pragma once

#include "CompositionTool.h"

/**
 * The zoom tool: clicks on the photo zoom in (right button: out). Choosing it
 * fixes a resized hair and ends the select mode.
 */
class ZoomTool : public CompositionTool
{
public:
    Kind ToolKind() const override { return Kind::Zoom; }
    void Choose(TF_FILHO *composition, bool &lassoActive) const override;
};
