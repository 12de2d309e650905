#pragma once

#include "FaceDetector.h"

#include <algorithm>
#include <vector>

class Picture24;

/** The hole a hair leaves for the face, in the hair picture's pixels: its
 *  top (where the hair going down the middle from the crown first ends),
 *  its middle, and its width at the temples when side strands close it on
 *  both sides. */
struct HairOpening
{
    double top = 0;
    double centreX = 0;
    double width = 0; ///< at the temples; 0 when the sides are open
    double hairWidth = 0;
    bool found = false; ///< the picture has hair at all
    bool closed() const { return width > 0; }
};

/**
 * Where a hair goes on a face: its opening's top on the hairline, its sides
 * at the temples. On a photo the hairline is estimated from the face the
 * search finds (brows to chin, cheek to cheek at eye height): a share of
 * the face's height above its top, measured where the forehead's skin ends
 * on the sample portraits. A hair's face place is the face rectangle that,
 * fitted onto the photo's face (same width, same centre), puts its opening
 * there.
 */
class FaceOpeningRule
{
public:
    /** The hairline above the face's top, per face height (0.20 and 0.15 on
     *  the sample portraits). */
    static constexpr double kForehead = 0.175;
    /** The opening's width at the temples per face width, and the face's
     *  share of a hair's width when nothing closes the opening's sides:
     *  medians over the shipped catalogue, whose hairs are all drawn round
     *  one head (1.42 to 1.54, and 0.34 to 0.50). */
    static constexpr double kTemples = 1.48;
    /** A found face's height per width. */
    static constexpr double kFaceAspect = 0.86;
    /** Below its top, the opening is measured this share of its own width
     *  down: the temples' height. */
    static constexpr double kTempleDepth = 0.15;
    static constexpr double kOpenShare = 0.42;
    /** The columns measured for the opening's top: this share of the
     *  hair's width either side of its middle. */
    static constexpr double kMiddleBand = 0.12;

    /** The hairline's height on a photo with `face`. */
    static double Hairline(const FaceRect &face) { return face.y - kForehead * face.height; }

    template <typename IsHair> static HairOpening Measure(int width, int height, IsHair isHair);
    /** Measure for a hair picture whose background is its bottom-left colour. */
    static HairOpening MeasureFromPicture(const Picture24 &hair);

    /** The face place the rule gives a hair with `opening`. `faceWidth`,
     *  when positive, is the face's width to use in place of the one the
     *  opening tells (a hair whose sides are open). */
    static FaceRect PlaceFor(const HairOpening &opening, double faceWidth = 0);

    /** Where the opening's top lands against the photo's hairline once
     *  `place` is fitted to a face: (landing − hairline) per face height;
     *  negative is above the hairline (towards a hat). */
    static double TopError(const HairOpening &opening, const FaceRect &place);
};

// ------------------------------------------------------------------ inline

template <typename IsHair> HairOpening FaceOpeningRule::Measure(int width, int height, IsHair isHair)
{
    HairOpening o;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isHair(x, y)) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
    if (right < 0)
        return o;
    o.found = true;
    o.hairWidth = right - left + 1;
    const int centre = (left + right) / 2;
    // Down each column of the middle band, the longest run of background
    // below the hair is the opening there; a parting or a gap between
    // strands is shorter. The opening's top is the median of the columns',
    // so a single strand or notch does not move it.
    const int band = int(kMiddleBand * o.hairWidth);
    const int step = band / 8 > 1 ? band / 8 : 1;
    std::vector<int> tops;
    for (int c = centre - band; c <= centre + band; c += step) {
        if (c < left || c > right)
            continue;
        int y = top, bestStart = -1, bestLength = -1;
        while (y <= bottom && !isHair(c, y))
            ++y;
        while (y <= height) {
            while (y < height && isHair(c, y))
                ++y;
            const int start = y;
            while (y < height && !isHair(c, y))
                ++y;
            if (y - start > bestLength) {
                bestLength = y - start;
                bestStart = start;
            }
            if (y >= height)
                break;
        }
        if (bestStart >= 0)
            tops.push_back(bestStart);
    }
    std::sort(tops.begin(), tops.end());
    const int y = tops.empty() ? bottom + 1 : tops[tops.size() / 2];
    o.top = y;
    o.centreX = (left + right + 1) / 2.0;
    // Down from the top, the first row lying kTempleDepth of its own run's
    // width below the top; the run must be closed there on both sides.
    for (int r = y; r <= bottom && r < y + int(o.hairWidth); ++r) {
        if (isHair(centre, r))
            continue;
        int a = centre, b = centre;
        while (a - 1 >= left && !isHair(a - 1, r))
            --a;
        while (b + 1 <= right && !isHair(b + 1, r))
            ++b;
        const double run = b - a + 1;
        if (r - y < kTempleDepth * run)
            continue;
        if (a - 1 >= left && b + 1 <= right && run >= o.hairWidth / 4) {
            o.width = run;
            o.centreX = (a + b + 1) / 2.0;
        }
        break;
    }
    return o;
}
