#pragma once

class TF_FILHO;

/**
 * One of the four tools of the toolbar's image section. Choosing a tool
 * puts the active composition into the tool's mode through the
 * composition's own methods; the tools keep no state of their own, apart
 * from the select mode, which the caller keeps because it outlives the
 * resize tool.
 */
class CompositionTool
{
public:
    enum class Kind { Move, Resize, Zoom, Lasso };

    virtual ~CompositionTool() = default;

    virtual Kind ToolKind() const = 0;
    /** Puts `composition` (null when none is open) into this tool's mode.
     *  `lassoActive` is the select mode: set by the lasso, cleared by the
     *  move and zoom tools, left alone by the resize tool. */
    virtual void Choose(TF_FILHO *composition, bool &lassoActive) const = 0;

protected:
    /** Ends the select mode, taking its outline off the photo. */
    static void EndSelection(TF_FILHO *composition, bool &lassoActive);
};
