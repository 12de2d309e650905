/*
 * Builds a repeatable photograph-like picture: minstd_rand seeded with 42 gives the same noise for
 * the same size. Smooth gradients and waves are overlaid with a hard-edged disc and a grid of flat
 * blocks, which gives codecs both smooth and sharp content.
 */
#include "BenchPhotograph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

Picture24 BenchPhotograph(int width, int height)
{
    Picture24 p(width, height);
    std::minstd_rand random(42);
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = p.scanLine(y);
        const double fy = double(y) / height;
        for (int x = 0; x < width; ++x, row += 3) {
            const double fx = double(x) / width;
            int r = int(90 + 120 * fx + 25 * std::sin(fy * 13 + fx * 3));
            int g = int(70 + 110 * fy + 20 * std::cos(fx * 17));
            int b = int(60 + 80 * (1 - fx) * fy + 30 * std::sin((fx - fy) * 11));
            const double dx = fx - 0.5, dy = fy - 0.45;
            // The test is on fractions of width and height, so the disc of radius about 0.22
            // around (0.5, 0.45) is an ellipse on a non-square picture.
            if (dx * dx + dy * dy < 0.05) { // a face-sized disc with a hard edge
                r = r * 3 / 4 + 50;
                g = g * 3 / 4 + 20;
                b = b / 2;
            }
            // A block of 400 by 300 pixels is flat 230 whenever its column plus row index is a
            // multiple of 7.
            if ((x / 400 + y / 300) % 7 == 0) // a few sharp blocks
                r = g = b = 230;
            // A single noise value from -8 to 8 goes to all three channels, so it changes
            // brightness, not hue.
            const int n = int(random() % 17) - 8;
            row[0] = std::uint8_t(std::clamp(b + n, 0, 255));
            row[1] = std::uint8_t(std::clamp(g + n, 0, 255));
            row[2] = std::uint8_t(std::clamp(r + n, 0, 255));
        }
    }
    return p;
}
