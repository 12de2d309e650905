/*
 * Measures the mean and standard deviation of L* over a grid of samples in the inner part of a
 * face box. It reads lightness through the hair recolour's bins, so face and hair are judged on
 * one scale.
 */
#include "PhotoLight.h"

#include "CieLab.h"
#include "HairRecolour.h"
#include "Picture24.h"

#include <algorithm>
#include <cmath>

FaceLight PhotoLight::Measure(const Picture24 &photo, double left, double top, double width, double height)
{
    FaceLight light;
    if (photo.isNull() || !(width > 0) || !(height > 0) || !std::isfinite(left + top + width + height))
        return light;
    // The middle: cheeks, nose and forehead.
    const int x0 = std::clamp(int(std::floor(left + width * 0.2)), 0, photo.width());
    const int x1 = std::clamp(int(std::ceil(left + width * 0.8)), 0, photo.width());
    const int y0 = std::clamp(int(std::floor(top + height * 0.15)), 0, photo.height());
    const int y1 = std::clamp(int(std::ceil(top + height * 0.85)), 0, photo.height());
    if (x1 <= x0 || y1 <= y0)
        return light;
    // A big face needs no more than some ten thousand samples.
    const int step = std::max(1, int(std::sqrt(double(x1 - x0) * (y1 - y0) / 10000.0)));
    double sum = 0, square = 0, n = 0;
    for (int y = y0; y < y1; y += step) {
        const std::uint8_t *row = photo.scanLine(y);
        for (int x = x0; x < x1; x += step) {
            const std::uint8_t *px = row + 3 * x;
            const double l = HairRecolour::BinLightness(HairRecolour::LightnessBin(px[2], px[1], px[0]));
            sum += l;
            square += l * l;
            ++n;
        }
    }
    light.measured = true;
    // n is at least one here, because the checks above leave a non-empty range of rows and
    // columns.
    light.lightness = sum / n;
    light.spread = std::sqrt(std::max(0.0, square / n - light.lightness * light.lightness));
    return light;
}
