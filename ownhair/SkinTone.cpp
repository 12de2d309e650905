/*
 * Learns a skin colour model from the pixels a mask marks: the mean and inverse covariance of the
 * BGR values, keeping only mid-light samples. Distance then scores any pixel by its Mahalanobis
 * distance from that model.
 */
#include "SkinTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

SkinTone SkinTone::Measure(const cv::Mat &bgr, const cv::Mat &where)
{
    SkinTone tone;
    // Any mismatch of types or sizes leaves the tone unknown, and an unknown tone then finds every
    // pixel far.
    if (bgr.empty() || bgr.type() != CV_8UC3 || where.size() != bgr.size() || where.type() != CV_8UC1)
        return tone;
    std::vector<cv::Vec3d> samples;
    std::vector<int> light;
    for (int y = 0; y < bgr.rows; ++y) {
        const std::uint8_t *p = bgr.ptr(y);
        const std::uint8_t *w = where.ptr(y);
        for (int x = 0; x < bgr.cols; ++x, p += 3)
            if (w[x]) {
                samples.emplace_back(p[0], p[1], p[2]);
                // The lightness is B + 2G + R, from 0 to 1020, and is used only to rank the
                // samples.
                light.push_back(p[0] + 2 * p[1] + p[2]);
            }
    }
    if (samples.size() < 30)
        return tone;
    std::vector<int> sorted = light;
    std::sort(sorted.begin(), sorted.end());
    // This drops the darkest fifth and the brightest twentieth, which are shadows and highlights.
    // With 100 samples, the kept range runs from the 21st to the 96th ranked value, ties included.
    const int low = sorted[sorted.size() / 5], high = sorted[sorted.size() * 19 / 20];
    cv::Vec3d sum(0, 0, 0);
    cv::Matx33d square = cv::Matx33d::zeros();
    double n = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (light[i] >= low && light[i] <= high) {
            sum += samples[i];
            square += samples[i] * samples[i].t();
            n += 1;
        }
    if (n < 20)
        return tone;
    tone.m_mean = sum / n;
    // The covariance is taken as E[xxᵀ] minus the mean times its transpose, over the kept samples
    // only.
    cv::Matx33d covariance = square * (1.0 / n) - tone.m_mean * tone.m_mean.t();
    // Never tighter than a few levels each way: a flat-lit face would
    // otherwise take every other shade for not skin.
    for (int i = 0; i < 3; ++i)
        covariance(i, i) += 16;
    tone.m_inverse = covariance.inv();
    tone.m_known = true;
    return tone;
}

double SkinTone::Distance(const std::uint8_t *bgr) const
{
    if (!m_known)
        return 1e9;
    const cv::Vec3d d(bgr[0] - m_mean[0], bgr[1] - m_mean[1], bgr[2] - m_mean[2]);
    // The clamp at zero stops a tiny negative from rounding from reaching sqrt.
    return std::sqrt(std::max(0.0, (d.t() * (m_inverse * d))(0)));
}
