/*
 * Maps each tool kind to its member, records the chosen kind, then lets that tool update the
 * shared select mode.
 */
#include "CompositionTools.h"

const CompositionTool &CompositionTools::Tool(Kind kind) const
{
    switch (kind) {
    case Kind::Resize:
        return m_resize;
    case Kind::Zoom:
        return m_zoom;
    case Kind::Lasso:
        return m_lasso;
    // Move, and any value outside the enum, falls through to the move tool.
    case Kind::Move:
        break;
    }
    return m_move;
}

void CompositionTools::Choose(Kind kind, TF_FILHO *composition)
{
    m_current = kind;
    Tool(kind).Choose(composition, m_lassoActive);
}
