#pragma once

/**
 * Where a new composition window goes when it opens showing its whole
 * photo: one title bar further down and right than the window opened
 * before it (starting again at the top-left when the next step would leave
 * it less than two thirds of the area), as large as the rest of the area
 * allows, and no larger than the photo at the zoom that fits.
 *
 * Plain numbers only, in the pixels of the area the windows live in. The
 * frame is what the window adds around its client; the border what the
 * photo view keeps on each side inside the client.
 */
class OpeningPlace
{
public:
    struct Input
    {
        int areaWidth = 0;
        int areaHeight = 0;
        int frameWidth = 0;
        int frameHeight = 0;
        int border = 0;
        int photoWidth = 0;
        int photoHeight = 0;
        /** Compositions already open and shown (not minimized). */
        int openBefore = 0;
        /** Offset between consecutive windows (a title bar's height). */
        int step = 0;
        /** The smallest client that still shows the window's title and
         *  buttons whole; a narrower photo leaves the rest empty. */
        int minClientWidth = 0;
        int minClientHeight = 0;
    };

    struct Result
    {
        bool ok = false; ///< false when there is no photo or no room at all
        int left = 0;
        int top = 0;
        int clientWidth = 0;
        int clientHeight = 0;
        int zoom = 100;
    };

    static Result Compute(const Input &in);
};
