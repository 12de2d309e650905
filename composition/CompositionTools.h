#pragma once

#include "LassoTool.h"
#include "MoveTool.h"
#include "ResizeTool.h"
#include "ZoomTool.h"

/**
 * The four tools and what they share: which one was chosen last and the
 * select mode. The toolbar's buttons only choose; the tools do the work.
 */
class CompositionTools
{
public:
    using Kind = CompositionTool::Kind;

    /** Chooses a tool for `composition` (null when none is open). */
    void Choose(Kind kind, TF_FILHO *composition);
    /** Back to the move tool: a resized hair is fixed, zoom and select end. */
    void BackToMove(TF_FILHO *composition) { Choose(Kind::Move, composition); }

    Kind Current() const { return m_current; }
    const CompositionTool &Tool(Kind kind) const;
    bool LassoActive() const { return m_lassoActive; }

private:
    MoveTool m_move;
    ResizeTool m_resize;
    ZoomTool m_zoom;
    LassoTool m_lasso;
    Kind m_current = Kind::Move;
    bool m_lassoActive = false;
};
