#pragma once

/**
 * The retouch editor's zoom, free of any toolkit: the steps of Zoom In and
 * Zoom Out, the zoom at which a whole picture fits its view, and the scroll
 * position that keeps one picture point under the same view point when the
 * zoom changes. Zooms are percentages (100 = one picture pixel per screen
 * pixel); scroll positions are in zoomed pixels, as the view counts them.
 */
class RetouchZoom
{
public:
    static constexpr int kMinimum = 5;
    static constexpr int kMaximum = 800;

    /** The next step above `zoom` (the largest step stays). */
    static int ZoomIn(int zoom);
    /** The next step below `zoom` (the smallest step stays). */
    static int ZoomOut(int zoom);

    /**
     * The largest zoom (kMinimum ... kMaximum) at which a picture of
     * `pictureWidth` x `pictureHeight` shows whole in a view of
     * `viewWidth` x `viewHeight`; 100 for an empty picture or view.
     */
    static int FitZoom(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight);

    struct Scroll
    {
        int x;
        int y;
    };
    /**
     * The scroll position at `zoom` that puts picture point (pictureX,
     * pictureY) at view point (viewX, viewY). The view clamps it to its
     * range, so a point near the picture's edge may end up elsewhere.
     */
    static Scroll ScrollKeeping(int pictureX, int pictureY, int viewX, int viewY, int zoom);
};
