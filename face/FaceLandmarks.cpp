/*
 * Derives a face's geometry from its 68 landmark points. Eye centres are means of the eye points,
 * and from them come the eye distance, the eye roll and a rotation about the eyes' midpoint by the
 * stored `roll` field (not by EyeRoll), into and out of the face's upright frame. The brow line,
 * the temple-to-chin rectangle and the hairline are all read after Upright, so `roll` must be set
 * before they give level measures. AsFaceFound carries the upright rectangle back onto the photo.
 */
#include "FaceLandmarks.h"

#include <cmath>
#include <numbers>

// The range is inclusive, and first must not exceed last: Mean(36, 41) sums six points and divides
// by 6.
FacePoint FaceLandmarks::Mean(int first, int last) const
{
    FacePoint m;
    for (int i = first; i <= last; ++i) {
        m.x += (*this)[i].x;
        m.y += (*this)[i].y;
    }
    const double n = last - first + 1;
    return {m.x / n, m.y / n};
}

double FaceLandmarks::EyeDistance() const
{
    const FacePoint a = LeftEye(), b = RightEye();
    return std::hypot(b.x - a.x, b.y - a.y);
}

double FaceLandmarks::EyeRoll() const
{
    const FacePoint a = LeftEye(), b = RightEye();
    return std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi;
}

FacePoint FaceLandmarks::Upright(const FacePoint &p) const
{
    const FacePoint a = LeftEye(), b = RightEye();
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    // Turning by −roll undoes a clockwise turn: with roll 10, a point 10 pixels right of the
    // midpoint maps to about (cx + 9.85, cy − 1.74).
    const double r = -roll * std::numbers::pi / 180;
    const double c = std::cos(r), s = std::sin(r), dx = p.x - cx, dy = p.y - cy;
    return {cx + c * dx - s * dy, cy + s * dx + c * dy};
}

FacePoint FaceLandmarks::FromUpright(const FacePoint &p) const
{
    const FacePoint a = LeftEye(), b = RightEye();
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    // The centre is the eyes' midpoint, which the rotation leaves in place, so
    // FromUpright(Upright(p)) returns p.
    const double r = roll * std::numbers::pi / 180;
    const double c = std::cos(r), s = std::sin(r), dx = p.x - cx, dy = p.y - cy;
    return {cx + c * dx - s * dy, cy + s * dx + c * dy};
}

double FaceLandmarks::BrowLine() const
{
    // Points 17 to 26 are the ten brow points, hence the division by 10.
    double y = 0;
    for (int i = 17; i <= 26; ++i)
        y += Upright((*this)[i]).y;
    return y / 10;
}

FaceRect FaceLandmarks::UprightFace() const
{
    const FacePoint left = Upright((*this)[kLeftTemple]);
    const FacePoint right = Upright((*this)[kRightTemple]);
    const double top = BrowLine();
    const double bottom = Upright(Chin()).y;
    // Temples in swapped order give a negative width, which FaceRect::isEmpty reports as empty.
    return {left.x, top, right.x - left.x, bottom - top};
}

double FaceLandmarks::Hairline() const
{
    const FaceRect f = UprightFace();
    // Smaller y is higher up: a top of 200 and a height of 150 give 200 − 0.30 × 150 = 155.
    return f.y - kForehead * f.height;
}

FaceFound FaceLandmarks::AsFaceFound() const
{
    FaceFound f;
    f.detectorBox = box;
    f.eyesFound = true;
    const FacePoint a = LeftEye(), b = RightEye();
    f.leftEyeX = a.x;
    f.leftEyeY = a.y;
    f.rightEyeX = b.x;
    f.rightEyeY = b.y;
    // The rectangle the older search gives, upright and of the upright
    // face's size, centred where the turned face's centre lies.
    const FaceRect up = UprightFace();
    const FacePoint centre = FromUpright({up.centerX(), up.centerY()});
    f.face = {centre.x - up.width / 2, centre.y - up.height / 2, up.width, up.height};
    return f;
}
