/*
 * Builds synthetic pictures for the benchmarks, repeatable because the noise generator always
 * starts from seed 11. BenchNoisyPhoto fills each channel with its own gradient plus uniform
 * noise. BenchHair paints a striped blob with a wavy edge on white, leaving a gap below its
 * centre.
 */
#include "BenchHair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

Picture24 BenchNoisyPhoto(int w, int h)
{
    Picture24 p(w, h);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> noise(-8, 8);
    for (int y = 0; y < h; ++y) {
        std::uint8_t *row = p.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Integer division gives 90 + 0 to 79, so this channel runs from 90 at the top towards
            // 170 at the bottom before the noise of ±8 is added.
            row[3 * x] = std::uint8_t(std::clamp(90 + 80 * y / h + noise(rng), 0, 255));
            row[3 * x + 1] = std::uint8_t(std::clamp(110 + 60 * x / w + noise(rng), 0, 255));
            row[3 * x + 2] =
                std::uint8_t(std::clamp(int(150 + 60 * std::sin(x * 0.003)) + noise(rng), 0, 255));
        }
    }
    return p;
}

Picture24 BenchHair(int w, int h)
{
    Picture24 p(w, h);
    p.fill(255, 255, 255);
    const double cx = w / 2.0, cy = h / 2.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = std::atan2(y - cy, x - cx);
            const double r = std::hypot((x - cx) / (w * 0.45), (y - cy) / (h * 0.55));
            // The edge radius swings between 0.82 and 0.98 over 23 lobes. The second test leaves a
            // band 0.44 of the width open below 0.45 of the height.
            if (r > 0.9 + 0.08 * std::sin(a * 23) || (y > h * 0.45 && std::abs(x - cx) < w * 0.22))
                continue;
            // v lies within 20 to 110. The top byte gets v + 40, the middle v + 10 and the low
            // byte v, so every strand pixel is the same warm tone at different brightness.
            const int v = 60 + int(40 * std::sin((x + y * 0.3) * 0.7)) + (x * 7 + y * 3) % 11;
            p.setPixel(x, y, (std::uint32_t(v + 40) << 16) | (std::uint32_t(v + 10) << 8) | std::uint32_t(v));
        }
    return p;
}
