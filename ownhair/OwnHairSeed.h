#pragma once

#include "FaceDetector.h"
#include "FaceLandmarks.h"

#include <vector>

/**
 * Where the face of a photo is, as far as the hair search needs it: the
 * face box the face search gives (cheek to cheek at eye height, brows to
 * chin), the eyes when both were found, and the 68 points of a face's
 * outline, brows, eyes, nose and mouth when a landmark search has them
 * (in the usual order: 0-16 jaw, 17-26 brows, 27-35 nose, 36-47 eyes,
 * 48-67 mouth). Everything in picture pixels.
 *
 * The head is described in its own frame: `u` across the face from its
 * centre, `v` down it, both in face widths, turned with the eye line so a
 * tilted head reads like an upright one.
 */
struct OwnHairSeed
{
    static constexpr int kLandmarks = 68;

    FaceRect face;
    bool eyesKnown = false;
    FacePoint leftEye;                ///< the eye on the picture's left
    FacePoint rightEye;               ///< the eye on the picture's right
    std::vector<FacePoint> landmarks; ///< empty, or kLandmarks points

    /** From what the face search found. */
    static OwnHairSeed FromFace(const FaceFound &found);

    /** A face to start from: a box of some size inside the picture. */
    bool IsUsable() const;
    /** The head's roll, radians clockwise on the screen; 0 without eyes. */
    double Roll() const;

    /** Picture point to the head's frame and back. */
    FacePoint ToHead(double x, double y) const;
    FacePoint FromHead(double u, double v) const;
    /** Face widths to pixels. */
    double Unit() const { return face.width; }

    bool operator==(const OwnHairSeed &) const = default;
};
