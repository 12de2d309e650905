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
    double needLeft = left, needTop = top, needRight = left + width, needBottom = top + height;
    for (const PhotoRect &r : hold) {
        if (r.isEmpty())
            continue;
        needLeft = std::min(needLeft, std::max(0.0, r.left));
        needTop = std::min(needTop, std::max(0.0, r.top));
        needRight = std::max(needRight, std::min(whole.width, r.left + r.width));
        needBottom = std::max(needBottom, std::min(whole.height, r.top + r.height));
    }
    const double grow = std::clamp(std::max((needRight - needLeft) / width, (needBottom - needTop) / height),
                                   1.0, kMaxGrowth);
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
    return {left, top, shrunkWidth, shrunkHeight};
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
