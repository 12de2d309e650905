#pragma once

#include <opencv2/core.hpp>

class Picture24;

/**
 * Parts of a photo as OpenCV matrices (blue-green-red, lines from the top)
 * and back, without copying the whole photo: its bottom-up rows are read
 * in place and only the part asked for is turned the right way up.
 */
class OpenCvPicture
{
public:
    /** The photo's pixels of `rect` (photo pixels, y from the top). */
    static cv::Mat Region(const Picture24 &photo, const cv::Rect &rect);
    /** The same part reduced (area-averaged) to `size`. */
    static cv::Mat Reduced(const Picture24 &photo, const cv::Rect &rect, cv::Size size);
    /** Writes a matrix of the region's size back into the photo at `rect`. */
    static void Store(const cv::Mat &pixels, Picture24 &photo, const cv::Rect &rect);
};
