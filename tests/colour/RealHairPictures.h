#pragma once

// Hairs nobody tuned the Mechas to, made here with their strand direction
// known at every pixel: a hair as a photo shows it (fine strands drawn by
// smearing grain along the strands, broad locks of light and shade that run
// every which way, a few dark gaps), a flat wig (one colour, its strands
// barely showing) and a drawing (flat bands of colour with dark strand
// lines). Each lies on a white key, as a hair picture does.
#include "Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace realhair {

struct Hair
{
    const char *name;
    Picture24 picture;
    std::vector<float> dx, dy; ///< the strands' direction per pixel (unit, y down); 0, 0 off the hair
    std::vector<unsigned char> inside;
};

// Long hair parted in the middle: strands leave the parting sideways and
// fall, waving, fanning a little outwards.
inline void direction(double x, double y, int w, int h, double &dx, double &dy)
{
    const double u = (x - w / 2.0) / (w / 2.0), v = y / h;
    const double part = std::exp(-v * 7) * (u >= 0 ? 1.1 : -1.1); // sideways at the top
    const double wave = 0.35 * std::sin(v * 14 + u * 2);
    const double fan = 0.35 * u;
    const double a = part + wave + fan;
    dx = std::sin(a);
    dy = std::cos(a);
}

inline bool shape(int x, int y, int w, int h)
{
    const double u = (x - w / 2.0) / (w * 0.46), v = (y - h * 0.06) / (h * 0.9);
    if (v < 0 || v > 1)
        return false;
    const double half = v < 0.25 ? std::sqrt(std::max(0.0, 1 - std::pow((0.25 - v) / 0.25, 2))) : 1.0;
    // The face's opening in the middle below the crown.
    const bool face = v > 0.3 && v < 0.75 && std::abs(u) < 0.45;
    return std::abs(u) <= half && !face;
}

// Grain smeared along the strands (a line integral of noise), -1 .. 1.
inline std::vector<float> strands(int w, int h, int reach, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> grain(0, 1);
    std::vector<float> noise(std::size_t(w) * h);
    for (float &n : noise)
        n = grain(random);
    std::vector<float> out(noise.size());
    float most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int n = 0;
            for (int dir : {1, -1}) {
                double px = x + 0.5, py = y + 0.5;
                for (int s = 0; s < reach; ++s) {
                    const int ix = int(px), iy = int(py);
                    if (ix < 0 || iy < 0 || ix >= w || iy >= h)
                        break;
                    if (s > 0 || dir > 0) {
                        sum += noise[std::size_t(iy) * w + ix];
                        ++n;
                    }
                    double ddx, ddy;
                    direction(px, py, w, h, ddx, ddy);
                    px += dir * ddx;
                    py += dir * ddy;
                }
            }
            out[std::size_t(y) * w + x] = float(sum / std::max(1, n) * std::sqrt(double(std::max(1, n))));
            most = std::max(most, std::abs(out[std::size_t(y) * w + x]));
        }
    for (float &v : out)
        v /= std::max(1e-6f, most * 0.5f);
    for (float &v : out)
        v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

inline Hair blank(const char *name, int w, int h)
{
    Hair hair{name, Picture24(w, h), std::vector<float>(std::size_t(w) * h),
              std::vector<float>(std::size_t(w) * h), std::vector<unsigned char>(std::size_t(w) * h)};
    hair.picture.fill(255, 255, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape(x, y, w, h)) {
                double dx, dy;
                direction(x + 0.5, y + 0.5, w, h, dx, dy);
                const std::size_t i = std::size_t(y) * w + x;
                hair.dx[i] = float(dx);
                hair.dy[i] = float(dy);
                hair.inside[i] = 1;
            }
    return hair;
}

inline std::uint32_t brown(double light) // light 0 .. 1
{
    const double l = std::clamp(light, 0.0, 1.0);
    const int r = int(std::lround(20 + 150 * l)), g = int(std::lround(14 + 110 * l)),
              b = int(std::lround(10 + 75 * l));
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

inline Hair photoHair(int w = 360, int h = 480)
{
    Hair hair = blank("photo", w, h);
    const std::vector<float> fine = strands(w, h, 24, 3);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(0, 1);
    // Locks of light and shade laid every which way: blobs, a band of shine
    // across the crown, dark gaps between locks.
    struct Blob
    {
        double x, y, r, k;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 14; ++i)
        blobs.push_back(
            {at(random) * w, at(random) * h, 25 + 45 * at(random), at(random) < 0.5 ? -0.25 : 0.2});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!hair.inside[i])
                continue;
            double light = 0.42 + 0.2 * fine[i];
            for (const Blob &b : blobs) {
                const double d2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                light += b.k * std::exp(-d2 / (b.r * b.r));
            }
            light += 0.18 * std::exp(-std::pow((y - h * 0.2) / 18.0, 2));
            hair.picture.setPixel(x, y, brown(light));
        }
    return hair;
}

inline Hair flatHair(int w = 360, int h = 480)
{
    Hair hair = blank("flat", w, h);
    const std::vector<float> fine = strands(w, h, 30, 9);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (hair.inside[i])
                hair.picture.setPixel(x, y, brown(0.45 + 0.025 * fine[i]));
        }
    return hair;
}

// Flat bands of colour in broad patches, and a dark line along some
// strands, every dozen pixels or so.
inline Hair drawnHair(int w = 360, int h = 480)
{
    Hair hair = blank("drawing", w, h);
    std::vector<unsigned char> line(std::size_t(w) * h, 0);
    for (int start = 6; start < w; start += 13)
        for (int dir : {1, -1}) {
            double px = start + 0.5, py = h * 0.3;
            for (int s = 0; s < 2 * h; ++s) {
                const int ix = int(px), iy = int(py);
                if (ix < 1 || iy < 1 || ix >= w - 1 || iy >= h - 1)
                    break;
                line[std::size_t(iy) * w + ix] = 1;
                line[std::size_t(iy) * w + ix + 1] = 1;
                double ddx, ddy;
                direction(px, py, w, h, ddx, ddy);
                px += dir * ddx;
                py += dir * ddy;
            }
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!hair.inside[i])
                continue;
            const double band = std::sin(x * 0.031 + y * 0.017) + 0.6 * std::sin(y * 0.023 - x * 0.011);
            const double light = band > 0.7 ? 0.7 : band > -0.5 ? 0.5 : 0.33;
            hair.picture.setPixel(x, y, line[i] ? brown(0.12) : brown(light));
        }
    return hair;
}

} // namespace realhair
