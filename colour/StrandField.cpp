#include "StrandField.h"

#include "ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint16_t kBackground = 256;

// Integer hash to a value in 0..1: the same lattice point always gets the
// same noise, so a recipe gives the same strands every time it is applied.
float noiseAt(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFFu) / 65535.0f;
}

// Box blur of radius r along both axes, edges clamped.
void blur(std::vector<float> &v, int columns, int rows, int r)
{
    std::vector<float> tmp(v.size());
    for (int y = 0; y < rows; ++y) {
        const float *in = &v[std::size_t(y) * columns];
        float *out = &tmp[std::size_t(y) * columns];
        for (int x = 0; x < columns; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k)
                s += in[std::clamp(x + k, 0, columns - 1)];
            out[x] = s / float(2 * r + 1);
        }
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            float s = 0;
            for (int k = -r; k <= r; ++k)
                s += tmp[std::size_t(std::clamp(y + k, 0, rows - 1)) * columns + x];
            v[std::size_t(y) * columns + x] = s / float(2 * r + 1);
        }
}

} // namespace

float StrandField::Grid::Sample(int x, int y) const
{
    const float gx = (float(x) + 0.5f) / float(cell) - 0.5f;
    const float gy = (float(y) + 0.5f) / float(cell) - 0.5f;
    const int x0 = std::clamp(int(std::floor(gx)), 0, columns - 1);
    const int y0 = std::clamp(int(std::floor(gy)), 0, rows - 1);
    const int x1 = std::min(x0 + 1, columns - 1), y1 = std::min(y0 + 1, rows - 1);
    const float fx = std::clamp(gx - float(x0), 0.0f, 1.0f), fy = std::clamp(gy - float(y0), 0.0f, 1.0f);
    const float top = At(x0, y0) + (At(x1, y0) - At(x0, y0)) * fx;
    const float bottom = At(x0, y1) + (At(x1, y1) - At(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

int StrandField::CellFor(int strandWidth)
{
    // Two cells across a strand at least, never finer than 2 pixels (a
    // big hair would take too long), never coarser than 6.
    return std::clamp(strandWidth / 2, 2, 6);
}

void StrandField::Directions(const std::vector<std::uint16_t> &lightness, int width, int height, int cell,
                             Grid &alongX, Grid &alongY)
{
    const int columns = std::max(1, (width + cell - 1) / cell);
    const int rows = std::max(1, (height + cell - 1) / cell);
    std::vector<float> mean(std::size_t(columns) * rows, 0.0f);
    std::vector<unsigned char> hair(mean.size(), 0);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            int sum = 0, count = 0, all = 0;
            for (int y = cy * cell; y < std::min(height, (cy + 1) * cell); ++y)
                for (int x = cx * cell; x < std::min(width, (cx + 1) * cell); ++x) {
                    ++all;
                    const std::uint16_t l = lightness[std::size_t(y) * width + x];
                    if (l != kBackground) {
                        sum += l;
                        ++count;
                    }
                }
            const std::size_t i = std::size_t(cy) * columns + cx;
            hair[i] = count * 2 > all;
            mean[i] = count ? float(sum) / float(count) : 0.0f;
        }

    // Structure tensor: gradients only between hair cells, so the hair's
    // outline against the background does not steer the strands.
    std::vector<float> jxx(mean.size(), 0.0f), jxy(mean.size(), 0.0f), jyy(mean.size(), 0.0f);
    for (int cy = 1; cy + 1 < rows; ++cy)
        for (int cx = 1; cx + 1 < columns; ++cx) {
            const std::size_t i = std::size_t(cy) * columns + cx;
            if (!hair[i - 1] || !hair[i + 1] || !hair[i - columns] || !hair[i + columns])
                continue;
            const float gx = (mean[i + 1] - mean[i - 1]) * 0.5f;
            const float gy = (mean[i + columns] - mean[i - columns]) * 0.5f;
            jxx[i] = gx * gx;
            jxy[i] = gx * gy;
            jyy[i] = gy * gy;
        }
    const int radius = std::max(2, 12 / cell);
    blur(jxx, columns, rows, radius);
    blur(jxy, columns, rows, radius);
    blur(jyy, columns, rows, radius);

    alongX = {columns, rows, cell, std::vector<float>(mean.size(), 0.0f)};
    alongY = {columns, rows, cell, std::vector<float>(mean.size(), 1.0f)};
    for (std::size_t i = 0; i < mean.size(); ++i) {
        const float a = jxx[i], b = jxy[i], c = jyy[i];
        const float energy = a + c;
        if (energy < 1e-3f)
            continue;
        const float difference = std::sqrt((a - c) * (a - c) + 4 * b * b);
        const float coherence = difference / energy;
        // The gradient's main direction; strands run across it.
        const float theta = 0.5f * std::atan2(2 * b, a - c);
        float dx = -std::sin(theta), dy = std::cos(theta);
        if (dy < 0) {
            dx = -dx;
            dy = -dy;
        }
        // Weak or confused structure leans back towards falling hair.
        const float w = std::clamp(coherence * 1.5f, 0.0f, 1.0f);
        dx = dx * w;
        dy = dy * w + (1 - w);
        const float norm = std::sqrt(dx * dx + dy * dy);
        alongX.values[i] = dx / norm;
        alongY.values[i] = dy / norm;
    }
}

StrandField::Grid StrandField::Highlights(const std::vector<std::uint16_t> &lightness, int width, int height,
                                          int strandWidth, int density)
{
    const int cell = CellFor(strandWidth);
    Grid dx, dy;
    Directions(lightness, width, height, cell, dx, dy);
    const int columns = dx.columns, rows = dx.rows;
    Grid out{columns, rows, cell, std::vector<float>(dx.values.size(), 0.0f)};
    if (density <= 0)
        return out;

    // Noise on a lattice one strand apart, read bilinearly once per cell;
    // the streaks then read it at their nearest cell.
    const float spacing = std::max(1.0f, 0.7f * float(strandWidth) / float(cell));
    std::vector<float> field(out.values.size());
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const float u = float(cx) / spacing, v = float(cy) / spacing;
            const int i = int(std::floor(u)), j = int(std::floor(v));
            const float fu = u - float(i), fv = v - float(j);
            const float a = noiseAt(i, j), b = noiseAt(i + 1, j), c = noiseAt(i, j + 1),
                        d = noiseAt(i + 1, j + 1);
            const float top = a + (b - a) * fu, bottom = c + (d - c) * fu;
            field[std::size_t(cy) * columns + cx] = top + (bottom - top) * fv;
        }
    // Streaks some fifteen strand widths long each way.
    const int steps = 14;
    const float step = std::max(1.0f, spacing * 1.2f);
    ParallelRows::run(rows, std::size_t(columns) * rows * steps * 8, [&](int begin, int end) {
        for (int cy = begin; cy < end; ++cy)
            for (int cx = 0; cx < columns; ++cx) {
                float sum = field[std::size_t(cy) * columns + cx];
                for (int sign = -1; sign <= 1; sign += 2) {
                    float px = float(cx), py = float(cy);
                    float pdx = 0, pdy = float(sign);
                    for (int s = 0; s < steps; ++s) {
                        const int ix = std::clamp(int(px + 0.5f), 0, columns - 1);
                        const int iy = std::clamp(int(py + 0.5f), 0, rows - 1);
                        const std::size_t at = std::size_t(iy) * columns + ix;
                        float ddx = dx.values[at] * float(sign), ddy = dy.values[at] * float(sign);
                        if (s > 0 && ddx * pdx + ddy * pdy < 0) {
                            ddx = -ddx;
                            ddy = -ddy;
                        }
                        px += ddx * step;
                        py += ddy * step;
                        pdx = ddx;
                        pdy = ddy;
                        const int qx = std::clamp(int(px + 0.5f), 0, columns - 1);
                        const int qy = std::clamp(int(py + 0.5f), 0, rows - 1);
                        sum += field[std::size_t(qy) * columns + qx];
                    }
                }
                out.values[std::size_t(cy) * columns + cx] = sum / float(2 * steps + 1);
            }
    });

    // The streaks' cell-to-cell grain would show as speckle.
    blur(out.values, columns, rows, 1);

    // The cut that leaves `density` % of the hair cells above one half.
    std::vector<float> hairValues;
    hairValues.reserve(out.values.size());
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const int x = std::min(width - 1, cx * cell + cell / 2),
                      y = std::min(height - 1, cy * cell + cell / 2);
            if (lightness[std::size_t(y) * width + x] != kBackground)
                hairValues.push_back(out.values[std::size_t(cy) * columns + cx]);
        }
    if (hairValues.empty())
        hairValues = out.values;
    const std::size_t rank =
        std::min(hairValues.size() - 1, std::size_t(double(hairValues.size()) * (1.0 - density / 100.0)));
    std::nth_element(hairValues.begin(), hairValues.begin() + std::ptrdiff_t(rank), hairValues.end());
    const float cut = density >= 100 ? -1.0f : hairValues[rank];
    double mean = 0, square = 0;
    for (float v : hairValues) {
        mean += v;
        square += double(v) * v;
    }
    mean /= double(hairValues.size());
    const float spread = float(std::sqrt(std::max(0.0, square / double(hairValues.size()) - mean * mean)));
    const float soft = std::max(1e-4f, spread * 0.8f);
    for (float &v : out.values) {
        // Left linear: eased after sampling, so a strand's side is smooth
        // at the picture's own pixels and not stepped at the cells.
        v = std::clamp((v - cut) / soft + 0.5f, 0.0f, 1.0f);
    }
    return out;
}
