#pragma once

#include "CompositionModel.h"
#include "FaceLandmarks.h"
#include "HairGeometry.h"
#include "HeadPose.h"

/**
 * Fitting a hair to a face read point by point. The hair's face place (its
 * "Rostos.ini" rectangle: temple to temple, brows to chin, in the hair's
 * natural pixels) is laid on the same rectangle of the photo's face, read in
 * the face's own upright frame: its sides at the temples (jaw points 0 and
 * 16), its top on the brow line, its bottom on the chin. The hair's opening
 * then lands on the hairline estimated above the brows, since the places
 * are drawn so the opening sits a set share of the face above them. The
 * hair is scaled evenly (by the mean of the width's and the height's
 * ratios: faces differ in proportion more than hairs may be stretched) and
 * turned with the line through the eyes, about its own middle.
 *
 * Plain numbers in photo pixels.
 */
class FaceFitAnchors
{
public:
    /** Temple-to-temple distance (jaw points 0 and 16) per width of the
     *  face as the places measure it (cheek to cheek at eye height):
     *  0.94 on Modelo.JPG, 1.15 on Cliente 2; their geometric mean. */
    static constexpr double kTemplesPerFace = 1.04;
    /** A tilt below this is left upright (as TiltFit does). */
    static constexpr double kLeastTurn = 1.5;

    struct Result
    {
        /** The hair's rectangle on the photo before it turns, in photo
         *  pixels: turned by `angle` about its own middle it is the fit. */
        PhotoRect placement;
        double angle = 0; ///< degrees, clockwise on the screen
        /** The face the fit used, in the face's upright frame, and where
         *  its middle lies on the photo. */
        FaceRect face;
        FacePoint centre;
        bool ok = false;
    };

    /** The face's rectangle in its upright frame, as a hair place measures
     *  it (see kTemplesPerFace). */
    static FaceRect PhotoFace(const FaceLandmarks &face);

    /** The fit of a hair `hairWidth` × `hairHeight` whose face place is
     *  `place`. Not ok for an empty place, hair or face. */
    static Result Fit(const FaceRect &place, int hairWidth, int hairHeight, const FaceLandmarks &face);

    /** Where a fitted hair's place lands on the photo, upright about its
     *  own middle: the reverse of Fit, for checking and for "Gravar
     *  Ajuste". `placement` and `angle` are as Result keeps them. */
    static FaceRect PlaceOnPhoto(const FaceRect &place, int hairWidth, int hairHeight,
                                 const PhotoRect &placement);

    /**
     * The place that makes Fit reproduce a hand-corrected `placement` (the
     * hair's upright rectangle on the photo, as the model keeps it) on this
     * face: what "Gravar Ajuste" records.
     */
    static FaceRect Recorded(const PhotoRect &placement, double angle, int hairWidth, int hairHeight,
                             const FaceLandmarks &face);

    /**
     * The hair's shape on a head turned by `pose`: beyond
     * HeadPose::kImprecise of yaw the hair's half on the side the face
     * turns towards (it recedes from the camera) is narrowed to the pose's
     * FarSideShare about `faceMiddle`, the unit x of the hair's face place
     * middle; the other half keeps its width. The grid's columns of that
     * half take the narrowing, the others none. A head turned less keeps
     * `shape` as it is.
     */
    static HairGeometry TurnedHeadShape(const HairGeometry &shape, const HeadPose &pose, double faceMiddle);

    /** A view's scroll position, in zoomed pixels. */
    struct Scroll
    {
        int x = 0;
        int y = 0;
        bool operator==(const Scroll &) const = default;
    };
    /**
     * The scroll position that brings `face` (picture pixels) into sight in
     * a view `clientWidth` × `clientHeight` showing the picture at `zoom`
     * percent, `zoomedWidth` × `zoomedHeight` large: unchanged when the
     * face is already wholly in sight, else the face's middle in the view's
     * middle, within the range the view can scroll.
     */
    static Scroll ScrollToShow(const FaceRect &face, double zoom, int clientWidth, int clientHeight,
                               Scroll now, int zoomedWidth, int zoomedHeight);
};
