/*
 * Enlarges the window's view by step factors while remembering only the step and the scroll, in
 * magnified pixels; each call is handed `base` afresh. Visible and PhotoPointAt both divide the
 * scroll by base scale times Factor(), so what is drawn and what is hit agree.
 */
#include "ViewMagnifier.h"

#include <algorithm>
#include <cmath>

bool ViewMagnifier::ZoomIn(const RenderView &base, int viewportWidth, int viewportHeight, double atX,
                           double atY)
{
    return stepTo(m_step + 1, base, viewportWidth, viewportHeight, atX, atY);
}

bool ViewMagnifier::ZoomOut(const RenderView &base, int viewportWidth, int viewportHeight, double atX,
                            double atY)
{
    return stepTo(m_step - 1, base, viewportWidth, viewportHeight, atX, atY);
}

void ViewMagnifier::Reset()
{
    m_step = 0;
    m_scrollX = m_scrollY = 0;
}

int ViewMagnifier::ContentWidth(const RenderView &base) const
{
    return int(std::lround(base.width * Factor()));
}

int ViewMagnifier::ContentHeight(const RenderView &base) const
{
    return int(std::lround(base.height * Factor()));
}

void ViewMagnifier::ScrollTo(const RenderView &base, int viewportWidth, int viewportHeight, double x,
                             double y)
{
    // When the content is no larger than the viewport on an axis, the limit is 0 and that axis
    // stays unscrolled.
    const double maxX = std::max(0, ContentWidth(base) - viewportWidth);
    const double maxY = std::max(0, ContentHeight(base) - viewportHeight);
    m_scrollX = std::clamp(std::round(x), 0.0, maxX);
    m_scrollY = std::clamp(std::round(y), 0.0, maxY);
}

RenderView ViewMagnifier::Visible(const RenderView &base, int viewportWidth, int viewportHeight) const
{
    RenderView v;
    v.scale = base.scale * Factor();
    v.left = base.left + m_scrollX / v.scale;
    v.top = base.top + m_scrollY / v.scale;
    v.width = viewportWidth;
    v.height = viewportHeight;
    v.nearest = false;
    return v;
}

void ViewMagnifier::PhotoPointAt(const RenderView &base, double x, double y, double &photoX,
                                 double &photoY) const
{
    const double scale = base.scale * Factor();
    photoX = base.left + (m_scrollX + x) / scale;
    photoY = base.top + (m_scrollY + y) / scale;
}

bool ViewMagnifier::stepTo(int step, const RenderView &base, int viewportWidth, int viewportHeight,
                           double atX, double atY)
{
    // Refuses steps outside kFactors, the current step, and a zero, negative or NaN scale, since
    // the scroll is divided by it.
    if (step < 0 || step >= kSteps || step == m_step || !(base.scale > 0))
        return false;
    double px = 0, py = 0;
    // The anchor becomes a photo point under the old factor before m_step changes, then the scroll
    // is set to bring that point back under the anchor.
    PhotoPointAt(base, atX, atY, px, py);
    m_step = step;
    const double scale = base.scale * Factor();
    // Example: base scale 1, left 0, unscrolled, step 0 to 1 at atX 100: the point is 100, scroll
    // becomes 150 - 100 = 50, and (50 + 100) / 1.5 gives 100 again.
    ScrollTo(base, viewportWidth, viewportHeight, (px - base.left) * scale - atX,
             (py - base.top) * scale - atY);
    return true;
}
