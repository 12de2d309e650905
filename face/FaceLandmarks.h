#pragma once

#include "FaceDetector.h"

#include <array>

/** A point of a photo, in picture pixels (y from the top). */
struct FacePoint
{
    double x = 0;
    double y = 0;
    bool operator==(const FacePoint &) const = default;
};

/**
 * The 68 points of a face in the usual numbering of face landmark models:
 * 0–16 the jaw from the picture's left to its right (0 and 16 at the
 * temples, 8 the chin), 17–21 and 22–26 the brows, 27–35 the nose, 36–41
 * the eye on the picture's left, 42–47 the other, 48–67 the mouth. Picture
 * pixels, y from the top.
 */
struct FaceLandmarks
{
    static constexpr int kCount = 68;
    static constexpr int kChin = 8;
    static constexpr int kLeftTemple = 0;
    static constexpr int kRightTemple = 16;

    std::array<FacePoint, kCount> points{};
    /** The box the points were read in (the detector's), in picture pixels,
     *  upright in the face's own frame. */
    FaceRect box;
    /** How far the face's frame is turned clockwise on the screen, in
     *  degrees: the line through the eye centres. */
    double roll = 0;
    /** 0 (a guess) to 1 (a clear frontal face). Below kConfident the program
     *  does not fit a hair to it. */
    double confidence = 0;
    /** The face was seen by the landmark detector itself, not only by the
     *  older cascade search. */
    bool byDetector = false;

    static constexpr double kConfident = 0.35;

    const FacePoint &operator[](int i) const { return points[static_cast<std::size_t>(i)]; }

    /** Mean of points first…last. */
    FacePoint Mean(int first, int last) const;
    FacePoint LeftEye() const { return Mean(36, 41); }
    FacePoint RightEye() const { return Mean(42, 47); }
    FacePoint Chin() const { return points[kChin]; }
    double EyeDistance() const;
    /** The eyes' line in degrees, clockwise on the screen. */
    double EyeRoll() const;

    /** `p` in the face's upright frame: turned back by `roll` about the eyes'
     *  midpoint, which stays where it is. */
    FacePoint Upright(const FacePoint &p) const;
    /** The reverse of Upright. */
    FacePoint FromUpright(const FacePoint &p) const;

    /**
     * The face as the rest of the program measures it, upright in the face's
     * own frame (turn it by `roll` about its centre to lay it on the photo):
     * from temple to temple (points 0 and 16) wide, from the brow line (the
     * brows' mean height) to the chin tall.
     */
    FaceRect UprightFace() const;
    /** The brow line's height in the upright frame. */
    double BrowLine() const;
    /** The hairline estimated above the brows, in the upright frame: a share
     *  of the face's brow-to-chin height, as measured on the sample
     *  portraits. */
    double Hairline() const;

    /** The older search's view of this face: box, eyes and the face
     *  rectangle of FaceDetector (upright, centred on the turned face). */
    FaceFound AsFaceFound() const;

    /** Share of the brow-to-chin height the forehead takes above the brows. */
    static constexpr double kForehead = 0.30;
};
