/*
 * Geometry for placing a beard picture on a photo from face landmarks. Fit scales the picture to
 * the jaw rectangle and maps its mouth anchor onto the face's mouth. Beside gives a fallback
 * rectangle when there is no face. DefaultPlace and MouthOnPhoto are helpers for a place
 * rectangle.
 */
#include "BeardFit.h"

#include <algorithm>
#include <cmath>

FaceRect BeardFit::JawRect(const FaceLandmarks &face)
{
    const FacePoint left = face.Upright(face[kJawLeft]);
    const FacePoint right = face.Upright(face[kJawRight]);
    const FacePoint nose = face.Upright(face[kNoseBase]);
    const FacePoint chin = face.Upright(face.Chin());
    return {left.x, nose.y, right.x - left.x, chin.y - nose.y};
}

FacePoint BeardFit::Mouth(const FaceLandmarks &face)
{
    return face.Mean(kMouthFirst, kMouthLast);
}

PhotoRect BeardFit::Fit(const FaceRect &place, int width, int height, const FaceLandmarks &face)
{
    const FaceRect jaw = JawRect(face);
    if (place.isEmpty() || width <= 0 || height <= 0 || jaw.isEmpty())
        return {};
    double sx = jaw.width / place.width;
    double sy = jaw.height / place.height;
    // Held to a stretch the hairs bear, about the scales' geometric mean.
    const double mean = std::sqrt(sx * sy);
    // Example: sx 1.2 and sy 0.8 give a mean of 0.98 and bounds 0.876–1.095, so sx becomes 1.095
    // and sy 0.876, a ratio of exactly 1.25.
    sx = std::clamp(sx, mean / std::sqrt(kMostStretch), mean * std::sqrt(kMostStretch));
    sy = std::clamp(sy, mean / std::sqrt(kMostStretch), mean * std::sqrt(kMostStretch));
    const FacePoint mouth = Mouth(face);
    // The anchor is in picture pixels; subtracting it, scaled, from the mouth puts that picture
    // point on the mouth.
    const double ax = place.centerX(), ay = place.y + kMouthShare * place.height;
    return {mouth.x - ax * sx, mouth.y - ay * sy, width * sx, height * sy};
}

PhotoRect BeardFit::Beside(const PhotoRect &hair, int width, int height, int photoWidth, int photoHeight)
{
    if (width <= 0 || height <= 0)
        return {};
    const double aspect = double(height) / width;
    if (!hair.isEmpty()) {
        const double w = hair.width / 2;
        // Example: hair {100, 50, 200, 300} gives a beard 100 wide at left 150, top 290, with the
        // picture's aspect.
        return {hair.left + (hair.width - w) / 2, hair.top + hair.height * 0.8, w, w * aspect};
    }
    if (photoWidth <= 0 || photoHeight <= 0)
        return {0, 0, double(width), double(height)};
    const double w = photoWidth / 3.0;
    return {(photoWidth - w) / 2, (photoHeight - w * aspect) / 2, w, w * aspect};
}

FacePoint BeardFit::MouthOnPhoto(const FaceRect &place, int width, int height, const PhotoRect &placement)
{
    if (width <= 0 || height <= 0)
        return {};
    // The inverse of Fit's mapping: the place's anchor scaled by the placement's size over the
    // picture's.
    const double sx = placement.width / width, sy = placement.height / height;
    return {placement.left + place.centerX() * sx,
            placement.top + (place.y + kMouthShare * place.height) * sy};
}

FaceRect BeardFit::DefaultPlace(int width, int height)
{
    return {width * 0.1, 0, width * 0.8, height * 0.5};
}
