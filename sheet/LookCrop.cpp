#include "LookCrop.h"

#include <algorithm>
#include <cmath>

PhotoRect LookCrop::Around(int photoWidth, int photoHeight, const std::optional<FaceRect> &face,
                           double aspect, const std::vector<PhotoRect> &hold)
{
    const PhotoRect whole{0, 0, double(std::max(0, photoWidth)), double(std::max(0, photoHeight))};
    if (!face || face->isEmpty() || !(aspect > 0) || whole.isEmpty())
        return whole;
    double width = face->width * kFaceWidths;
    double height = width / aspect;
    double left = face->centerX() - width / 2;
    double top = face->centerY() - height * kFaceCentreHeight;

    // What must show: the head and shoulders and the hairs, on the photo.
    double hairLeft = whole.width, hairTop = whole.height, hairRight = 0, hairBottom = 0;
    for (const PhotoRect &r : hold) {
        if (r.isEmpty())
            continue;
        hairLeft = std::min(hairLeft, std::max(0.0, r.left));
        hairTop = std::min(hairTop, std::max(0.0, r.top));
        hairRight = std::max(hairRight, std::min(whole.width, r.left + r.width));
        hairBottom = std::max(hairBottom, std::min(whole.height, r.top + r.height));
    }
    const bool hairs = hairLeft < hairRight && hairTop < hairBottom;
    double needLeft = left, needTop = top, needRight = left + width, needBottom = top + height;
    if (hairs) {
        needLeft = std::min(needLeft, hairLeft);
        needTop = std::min(needTop, hairTop);
        needRight = std::max(needRight, hairRight);
        needBottom = std::max(needBottom, hairBottom);
    }
    const double grow = std::max({1.0, (needRight - needLeft) / width, (needBottom - needTop) / height});
    width *= grow;
    height *= grow;
    // Centred on the face as far as what must show allows.
    left = face->centerX() - width / 2;
    if (needRight - needLeft <= width)
        left = std::clamp(left, needRight - width, needLeft);
    top = std::min(face->centerY() - height * kFaceCentreHeight, needTop);
    if (needBottom - needTop <= height)
        top = std::clamp(top, needBottom - height, needTop);

    // A photo too small for the crop: shrink it about the face, then keep
    // it on the photo.
    const double shrink = std::min({1.0, whole.width / width, whole.height / height});
    const double shrunkWidth = width * shrink, shrunkHeight = height * shrink;
    left += (width - shrunkWidth) * (face->centerX() - left) / width;
    top += (height - shrunkHeight) * (face->centerY() - top) / height;
    left = std::clamp(left, 0.0, whole.width - shrunkWidth);
    top = std::clamp(top, 0.0, whole.height - shrunkHeight);
    PhotoRect crop{left, top, shrunkWidth, shrunkHeight};
    // Every hair whole, even where the box's shape cannot hold it on this
    // photo (a long look on a landscape photo): the crop then takes the
    // hair's extent and is fitted inside the box like a whole photo.
    if (hairs) {
        const double right = std::max(crop.left + crop.width, hairRight);
        const double bottom = std::max(crop.top + crop.height, hairBottom);
        crop.left = std::min(crop.left, hairLeft);
        crop.top = std::min(crop.top, hairTop);
        crop.width = right - crop.left;
        crop.height = bottom - crop.top;
    }
    return crop;
}

void LookCrop::Fit(double width, double height, int boxWidth, int boxHeight, int &outWidth, int &outHeight)
{
    outWidth = std::max(1, boxWidth);
    outHeight = std::max(1, boxHeight);
    if (!(width > 0) || !(height > 0))
        return;
    const double scale = std::min(outWidth / width, outHeight / height);
    outWidth = std::clamp(int(std::lround(width * scale)), 1, std::max(1, boxWidth));
    outHeight = std::clamp(int(std::lround(height * scale)), 1, std::max(1, boxHeight));
}
