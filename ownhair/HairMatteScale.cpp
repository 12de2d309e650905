#include "HairMatteScale.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// The part of a matte made for a `fromW` x `fromH` picture that lies over
// a `toW` x `toH` copy of it: whole pixels, the box's edges rounded out.
PixelRect scaledBox(const PixelRect &box, int fromW, int fromH, int toW, int toH)
{
    const double sx = double(toW) / fromW, sy = double(toH) / fromH;
    const int left = std::clamp(int(std::floor(box.left * sx)), 0, toW);
    const int top = std::clamp(int(std::floor(box.top * sy)), 0, toH);
    const int right = std::clamp(int(std::ceil((box.left + box.width) * sx)), left, toW);
    const int bottom = std::clamp(int(std::ceil((box.top + box.height) * sy)), top, toH);
    return {left, top, right - left, bottom - top};
}

// `from` resampled to picture size `toW` x `toH`, over `box` of it.
HairMatte resampled(const HairMatte &from, int toW, int toH, int interpolation)
{
    HairMatte out;
    out.photoWidth = toW;
    out.photoHeight = toH;
    if (from.IsEmpty() || from.photoWidth <= 0 || from.photoHeight <= 0 || toW <= 0 || toH <= 0)
        return out;
    const PixelRect box = scaledBox(from.box, from.photoWidth, from.photoHeight, toW, toH);
    if (box.width <= 0 || box.height <= 0)
        return out;
    const cv::Mat source(from.box.height, from.box.width, CV_8UC1,
                         const_cast<std::uint8_t *>(from.alpha.data()));
    // The box's pixels mapped through the whole picture's scale, so the
    // rounded-out edges land where they belong.
    const double sx = double(from.photoWidth) / toW, sy = double(from.photoHeight) / toH;
    cv::Mat mapX(box.height, box.width, CV_32F), mapY(box.height, box.width, CV_32F);
    for (int x = 0; x < box.width; ++x)
        mapX.at<float>(0, x) = float((box.left + x + 0.5) * sx - 0.5 - from.box.left);
    for (int y = 1; y < box.height; ++y)
        mapX.row(0).copyTo(mapX.row(y));
    for (int y = 0; y < box.height; ++y)
        mapY.row(y).setTo(float((box.top + y + 0.5) * sy - 0.5 - from.box.top));
    cv::Mat target;
    if (interpolation == cv::INTER_AREA) {
        // Reducing: an area mean of the source over the whole picture's
        // grid, then the box cut out of it.
        cv::Mat whole = cv::Mat::zeros(from.photoHeight, from.photoWidth, CV_8UC1);
        source.copyTo(whole(cv::Rect(from.box.left, from.box.top, from.box.width, from.box.height)));
        cv::Mat small;
        cv::resize(whole, small, cv::Size(toW, toH), 0, 0, cv::INTER_AREA);
        target = small(cv::Rect(box.left, box.top, box.width, box.height)).clone();
    } else {
        cv::remap(source, target, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    }
    out.box = box;
    out.alpha.assign(target.begin<std::uint8_t>(), target.end<std::uint8_t>());
    return out;
}

} // namespace

HairMatte HairMatteScale::Reduced(const HairMatte &matte, double maxPixels)
{
    const double pixels = double(matte.photoWidth) * matte.photoHeight;
    if (pixels <= maxPixels || matte.IsEmpty())
        return matte;
    const double k = std::sqrt(maxPixels / pixels);
    const int w = std::max(1, int(std::floor(matte.photoWidth * k)));
    const int h = std::max(1, int(std::floor(matte.photoHeight * k)));
    return resampled(matte, w, h, cv::INTER_AREA);
}

HairMatte HairMatteScale::Enlarged(const HairMatte &small, int photoWidth, int photoHeight)
{
    if (small.photoWidth == photoWidth && small.photoHeight == photoHeight)
        return small;
    return resampled(small, photoWidth, photoHeight, cv::INTER_LINEAR);
}
