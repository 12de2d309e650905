/*
 * Turns a face search result into the hair search's starting point and maps points between picture
 * pixels and the head's frame. That frame is centred on the face box, measured in face widths and
 * turned back by the roll the eyes give.
 */
#include "OwnHairSeed.h"

#include <cmath>

namespace {
// A roll beyond this is more likely a wrong eye than a head lying down.
constexpr double kMaxRoll = 1.0;
} // namespace

OwnHairSeed OwnHairSeed::FromFace(const FaceFound &found)
{
    OwnHairSeed seed;
    seed.face = found.face;
    seed.eyesKnown = found.eyesFound;
    seed.leftEye = {found.leftEyeX, found.leftEyeY};
    seed.rightEye = {found.rightEyeX, found.rightEyeY};
    return seed;
}

bool OwnHairSeed::IsUsable() const
{
    const bool finite = std::isfinite(face.x) && std::isfinite(face.y) && std::isfinite(face.width) &&
                        std::isfinite(face.height);
    // Only these things are checked: the box is finite and at least 8 pixels each way, and any
    // landmarks number exactly 68.
    if (!finite || face.width < 8 || face.height < 8)
        return false;
    if (!landmarks.empty() && landmarks.size() != std::size_t(kLandmarks))
        return false;
    return true;
}

double OwnHairSeed::Roll() const
{
    if (!eyesKnown)
        return 0;
    const double dx = rightEye.x - leftEye.x, dy = rightEye.y - leftEye.y;
    // The right eye must lie to the right of the left one; a NaN or swapped pair gives no roll,
    // rather than a half turn.
    if (!(dx > 0) || !std::isfinite(dy))
        return 0;
    const double roll = std::atan2(dy, dx);
    return std::abs(roll) > kMaxRoll ? 0 : roll;
}

FacePoint OwnHairSeed::ToHead(double x, double y) const
{
    const double r = Roll(), c = std::cos(r), s = std::sin(r);
    const double dx = x - face.centerX(), dy = y - face.centerY();
    // This rotates by minus the roll and then scales. With no roll, a face centred at (200, 150)
    // that is 100 wide maps (250, 100) to (0.5, -0.5). FromHead undoes it.
    return {(dx * c + dy * s) / Unit(), (-dx * s + dy * c) / Unit()};
}

FacePoint OwnHairSeed::FromHead(double u, double v) const
{
    const double r = Roll(), c = std::cos(r), s = std::sin(r);
    const double dx = u * Unit(), dy = v * Unit();
    return {face.centerX() + dx * c - dy * s, face.centerY() + dx * s + dy * c};
}
