/*
 * Moves pixels between the photo's bottom-up rows of 24-bit pixels and top-down OpenCV matrices.
 * upsideDown wraps the photo's own memory without copying it; Region and Reduced turn only the
 * requested part right way up, and Store copies rows back line by line.
 */
#include "OpenCvPicture.h"

#include "Picture24.h"

#include <cstring>
#include <opencv2/imgproc.hpp>

namespace {
// The photo's memory rows of picture lines rect.y .. rect.y + height - 1,
// still bottom-up.
cv::Mat upsideDown(const Picture24 &photo, const cv::Rect &rect)
{
    cv::Mat all(photo.height(), photo.width(), CV_8UC3, const_cast<std::uint8_t *>(photo.bits()),
                std::size_t(photo.stride()));
    // rect.y counts from the top, but memory rows run from the bottom. For example, height 100,
    // rect.y 10 and height 20 select memory rows 70 to 89. The view shares the photo's memory.
    return all(cv::Rect(rect.x, photo.height() - rect.y - rect.height, rect.width, rect.height));
}
} // namespace

cv::Mat OpenCvPicture::Region(const Picture24 &photo, const cv::Rect &rect)
{
    cv::Mat out;
    // The flip writes into a new matrix, so the result no longer depends on the photo's memory.
    cv::flip(upsideDown(photo, rect), out, 0);
    return out;
}

cv::Mat OpenCvPicture::Reduced(const Picture24 &photo, const cv::Rect &rect, cv::Size size)
{
    cv::Mat small, out;
    // When the sizes match, the resize is skipped. Reducing before the flip means fewer rows are
    // flipped.
    if (size == rect.size())
        small = upsideDown(photo, rect);
    else
        cv::resize(upsideDown(photo, rect), small, size, 0, 0, cv::INTER_AREA);
    cv::flip(small, out, 0);
    return out;
}

void OpenCvPicture::Store(const cv::Mat &pixels, Picture24 &photo, const cv::Rect &rect)
{
    // The pixels matrix must be three-channel bytes, at least rect.width by rect.height, with its
    // rows top-down.
    for (int y = 0; y < rect.height; ++y)
        std::memcpy(photo.scanLine(rect.y + y) + 3 * rect.x, pixels.ptr(y), std::size_t(rect.width) * 3);
}
