#include "LookCrop.h"

#include <algorithm>
#include <cmath>

PhotoRect LookCrop::Around(int photoWidth, int photoHeight, const std::optional<FaceRect> &face,
                           double aspect)
{
    const PhotoRect whole{0, 0, double(std::max(0, photoWidth)), double(std::max(0, photoHeight))};
    if (!face || face->isEmpty() || !(aspect > 0) || whole.isEmpty())
        return whole;
    double width = face->width * kFaceWidths;
    double height = width / aspect;
    const double shrink = std::min({1.0, whole.width / width, whole.height / height});
    width *= shrink;
    height *= shrink;
    const double left = std::clamp(face->centerX() - width / 2, 0.0, whole.width - width);
    const double top = std::clamp(face->centerY() - height * kFaceCentreHeight, 0.0, whole.height - height);
    return {left, top, width, height};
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
