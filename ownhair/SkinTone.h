#pragma once

#include <cstdint>
#include <opencv2/core.hpp>

/**
 * The colours of a face's skin, as a mean and spread of its pixels' BGR
 * values: how far another pixel's colour lies from them, in spreads. The
 * darkest fifth and the brightest twentieth (eyes, brows, nostrils, teeth,
 * shine) are left out of the measure.
 */
class SkinTone
{
public:
    /** Measured over the pixels of `bgr` (8-bit, three channels) where
     *  `where` (8-bit, same size) is set; unknown with too few of them. */
    static SkinTone Measure(const cv::Mat &bgr, const cv::Mat &where);

    bool Known() const { return m_known; }
    /** In spreads of the skin's colours; large when unknown. */
    double Distance(const std::uint8_t *bgr) const;

private:
    cv::Vec3d m_mean;
    cv::Matx33d m_inverse;
    bool m_known = false;
};
