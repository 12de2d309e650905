#pragma once

#include "CompositionRenderer.h"

/**
 * A closer look at a composition for inspection, apart from the look's own
 * zoom (F8/F9, which size the photo under the hair): the window's view of
 * photo and hair together, enlarged by a step factor and scrolled, without
 * anything of the look changing.
 *
 * `base` is what the window shows unmagnified (its photo view: origin and
 * scale in photo pixels, client size); the magnified content is that view
 * `Factor()` times larger, of which a viewport-sized part is seen from the
 * scroll position (magnified pixels, 0 at the content's top-left).
 */
class ViewMagnifier
{
public:
    /** The factors the steps go through; step 0 is the window's own view. */
    static constexpr double kFactors[] = {1, 1.5, 2, 3, 4, 6, 8};
    static constexpr int kSteps = int(sizeof kFactors / sizeof kFactors[0]);

    bool IsMagnified() const { return m_step > 0; }
    int Step() const { return m_step; }
    double Factor() const { return kFactors[m_step]; }
    double ScrollX() const { return m_scrollX; }
    double ScrollY() const { return m_scrollY; }

    /** One step larger (smaller), the photo point under viewport pixel
     *  (atX, atY) staying where it is. False when at the last step. */
    bool ZoomIn(const RenderView &base, int viewportWidth, int viewportHeight, double atX, double atY);
    bool ZoomOut(const RenderView &base, int viewportWidth, int viewportHeight, double atX, double atY);
    /** Back to the window's own view. */
    void Reset();

    /** Size of the magnified content, in magnified pixels. */
    int ContentWidth(const RenderView &base) const;
    int ContentHeight(const RenderView &base) const;
    /** Moves the viewport's top-left to (x, y), kept within the content. */
    void ScrollTo(const RenderView &base, int viewportWidth, int viewportHeight, double x, double y);

    /** What a viewport of that size shows: photo and hair at the magnified
     *  scale, resampled smoothly as an export is. */
    RenderView Visible(const RenderView &base, int viewportWidth, int viewportHeight) const;
    /** The photo point under viewport pixel (x, y). */
    void PhotoPointAt(const RenderView &base, double x, double y, double &photoX, double &photoY) const;

private:
    bool stepTo(int step, const RenderView &base, int viewportWidth, int viewportHeight, double atX,
                double atY);

    int m_step = 0;
    double m_scrollX = 0;
    double m_scrollY = 0;
};
