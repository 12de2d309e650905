#include "HeadPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

bool HeadPose::Imprecise() const
{
    return std::abs(yaw) > kImprecise || std::abs(pitch) > kImprecise;
}

double HeadPose::FarSideShare() const
{
    // The far half of a head turned by yaw shows cos(yaw) of its width,
    // less the part hidden behind the face's curve: at 45 degrees about
    // six tenths.
    const double a = std::min(std::abs(yaw), 60.0) * std::numbers::pi / 180;
    return std::max(kNarrowest, std::cos(a) - 0.1 * std::sin(a));
}

std::optional<HeadPose> HeadPose::FromLandmarks(const FaceLandmarks &f, int photoWidth, int photoHeight)
{
    if (photoWidth <= 0 || photoHeight <= 0)
        return std::nullopt;
    // A generic adult face in millimetres, x to the picture's right, y up,
    // z towards the camera; the nose tip at the origin.
    // Points a smile or a word hardly moves: the nose, the eyes' corners
    // and the chin (the mouth's corners read a smile as a nod).
    const std::vector<cv::Point3d> model = {
        {0.0, 0.0, 0.0},      // 30 nose tip
        {0.0, 48.0, -25.0},   // 27 top of the nose's bridge
        {0.0, -66.0, -15.0},  // 8 chin
        {-45.0, 35.0, -30.0}, // 36 outer corner of the eye on the picture's left
        {45.0, 35.0, -30.0},  // 45 outer corner of the other eye
        {-15.0, 33.0, -22.0}, // 39 inner corner of the eye on the picture's left
        {15.0, 33.0, -22.0},  // 42 inner corner of the other eye
        {-15.0, -8.0, -15.0}, // 31 the nose's wing on the picture's left
        {15.0, -8.0, -15.0},  // 35 the other wing
    };
    const int index[] = {30, 27, 8, 36, 45, 39, 42, 31, 35};
    std::vector<cv::Point2d> image;
    for (int i : index)
        image.emplace_back(f[i].x, f[i].y);
    const double focal = std::max(photoWidth, photoHeight);
    const cv::Mat camera =
        (cv::Mat_<double>(3, 3) << focal, 0, photoWidth / 2.0, 0, focal, photoHeight / 2.0, 0, 0, 1);
    // Searched from a face looking into the lens at the distance its eyes'
    // spread tells: left to itself the solver may settle on the mirror
    // solution, the face behind the camera and its turn the wrong way.
    const double spread = std::hypot(f[45].x - f[36].x, f[45].y - f[36].y);
    if (!(spread > 0))
        return std::nullopt;
    const double distance = focal * 90.0 / spread;
    cv::Mat rvec = cv::Mat::zeros(3, 1, CV_64F);
    cv::Mat tvec = (cv::Mat_<double>(3, 1) << (f[30].x - photoWidth / 2.0) * distance / focal,
                    (f[30].y - photoHeight / 2.0) * distance / focal, distance);
    try {
        // The model's y points up, the picture's down: flip y in the model so
        // both frames turn the same way.
        std::vector<cv::Point3d> flipped;
        for (const auto &p : model)
            flipped.emplace_back(p.x, -p.y, -p.z);
        if (!cv::solvePnP(flipped, image, camera, cv::Mat(), rvec, tvec, true, cv::SOLVEPNP_ITERATIVE))
            return std::nullopt;
        if (!(tvec.at<double>(2) > 0))
            return std::nullopt; // behind the camera: no reading of a face
        cv::Mat r;
        cv::Rodrigues(rvec, r);
        // Angles about the camera's axes (y down, z into the scene): the
        // face's forward direction is the model's −z.
        const double fx = -r.at<double>(0, 2), fy = -r.at<double>(1, 2), fz = -r.at<double>(2, 2);
        if (!(fz < 0))
            return std::nullopt; // facing away: not a reading of a face
        // The turn is read against the line from the face to the camera, not
        // the camera's axis: a client off the photo's middle who looks into
        // the lens faces it, though her face points askew of the axis.
        const double vx = -tvec.at<double>(0), vy = -tvec.at<double>(1), vz = -tvec.at<double>(2);
        HeadPose pose;
        // Facing the camera from the photo's middle, forward is (0, 0, −1).
        pose.yaw = (std::atan2(fx, -fz) - std::atan2(vx, -vz)) * 180 / std::numbers::pi;
        pose.pitch = (std::atan2(-fy, std::hypot(fx, fz)) - std::atan2(-vy, std::hypot(vx, vz))) * 180 /
                     std::numbers::pi;
        if (!std::isfinite(pose.yaw) || !std::isfinite(pose.pitch))
            return std::nullopt;
        return pose;
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}
