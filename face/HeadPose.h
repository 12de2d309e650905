#pragma once

#include "FaceLandmarks.h"

#include <optional>

/** How a head is turned, in degrees. */
struct HeadPose
{
    /** Turned towards the picture's right (the client's left) when
     *  positive. */
    double yaw = 0;
    /** Chin raised when positive. */
    double pitch = 0;

    /** Beyond this (either way) a fit laid on the front of the face may be
     *  imprecise. */
    static constexpr double kImprecise = 20;
    bool Imprecise() const;

    /**
     * The pose from nine landmarks (the nose, the eyes' corners, the chin)
     * against a generic three-dimensional face, for a camera whose
     * focal length is the photo's long side (a portrait lens); the turn is
     * measured from the line between the face and the camera, so a face
     * off the photo's middle looking into the lens is frontal. Nothing when
     * the points do not give a pose.
     */
    static std::optional<HeadPose> FromLandmarks(const FaceLandmarks &face, int photoWidth, int photoHeight);

    /** The share of the hair's width kept on the far side of a turned head,
     *  the side the face turns towards, which recedes from the camera (1 for
     *  a frontal face, down to kNarrowest). */
    double FarSideShare() const;
    static constexpr double kNarrowest = 0.6;
};
