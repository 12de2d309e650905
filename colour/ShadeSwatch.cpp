#include "ShadeSwatch.h"

#include "CieLab.h"

#include <algorithm>
#include <array>
#include <cmath>

Picture24 ShadeSwatch::Draw(const HairShade &shade, int width, int height)
{
    Picture24 out(width, height);
    if (out.isNull())
        return out;
    const LabColour base = CieLab::FromRgb(shade.rgb);
    // A few lightness steps around the shade, converted once.
    constexpr int kSteps = 9;
    std::array<std::uint32_t, kSteps> colours{};
    for (int i = 0; i < kSteps; ++i) {
        const double d = (i - 4) * 4.0;
        const double k = std::sqrt(std::max(1.0, base.L + d) / std::max(1.0, base.L));
        colours[std::size_t(i)] =
            CieLab::ToRgb(CieLab::IntoGamut({std::clamp(base.L + d, 0.0, 100.0), base.a * k, base.b * k}));
    }
    for (int y = 0; y < height; ++y) {
        const double v = double(y) / std::max(1, height - 1);
        for (int x = 0; x < width; ++x) {
            // Strands: bands a few pixels wide that wave gently downwards.
            const double u = x + 1.5 * std::sin(v * 3.0 + x * 0.3);
            double level = 0.9 * std::sin(u * 1.7) + 0.6 * std::sin(u * 0.63 + 1.0);
            // Shine across the lock, a third of the way down.
            level += 2.2 * std::exp(-std::pow((v - 0.35) / 0.12, 2)) - 1.2 * v;
            const int i = std::clamp(int(std::lround(level + 4)), 0, kSteps - 1);
            out.setPixel(x, y, colours[std::size_t(i)]);
        }
    }
    return out;
}
