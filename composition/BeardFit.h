#pragma once

#include "CompositionModel.h"
#include "FaceLandmarks.h"

/**
 * Laying a beard or moustache on a face read point by point. A beard's
 * place in its folder's "Rostos.ini" (the same sections as a hair's) is the
 * rectangle of its picture, natural pixels, that belongs between the jaw
 * points 2 and 14 across and from the base of the nose (point 33) down to
 * the chin (point 8); the mouth's middle lies kMouthShare of the way down
 * it. The fit puts that mouth point on the middle of the face's mouth
 * (points 48–67) and scales the picture to the jaw's width and the nose-to-
 * chin height, read in the face's upright frame. A face much longer or
 * wider than the beard's drawing would stretch the hairs out of shape, so
 * the two scales stay within kMostStretch of each other.
 *
 * Plain numbers in photo pixels; the beard is not turned with the head.
 */
class BeardFit
{
public:
    static constexpr int kJawLeft = 2;
    static constexpr int kJawRight = 14;
    static constexpr int kNoseBase = 33;
    static constexpr int kMouthFirst = 48;
    static constexpr int kMouthLast = 67;
    /** Where the mouth's middle lies from the nose's base to the chin (0.34
     *  on Modelo.JPG, 0.25 on Cliente 2), as the shipped beards are drawn. */
    static constexpr double kMouthShare = 0.30;
    static constexpr double kMostStretch = 1.25;

    /** The face's beard rectangle, upright: jaw point 2 to 14 across, nose
     *  base to chin down. */
    static FaceRect JawRect(const FaceLandmarks &face);
    /** The middle of the mouth on the photo. */
    static FacePoint Mouth(const FaceLandmarks &face);

    /** Where a beard `width` × `height` whose place is `place` lies on the
     *  photo; empty for an empty place, picture or face. */
    static PhotoRect Fit(const FaceRect &place, int width, int height, const FaceLandmarks &face);
    /** Without a face: centred under the hair's placement, as wide as half
     *  of it, its top at the hair's lower edge less a fifth of the hair's
     *  height; centred on the photo `photoWidth` × `photoHeight` when there
     *  is no hair. */
    static PhotoRect Beside(const PhotoRect &hair, int width, int height, int photoWidth, int photoHeight);

    /** The beard's mouth point on the photo for `placement`. */
    static FacePoint MouthOnPhoto(const FaceRect &place, int width, int height, const PhotoRect &placement);
    /** The place when the beard's folder has none: the picture's middle
     *  four fifths across, its upper half down. */
    static FaceRect DefaultPlace(int width, int height);
};
