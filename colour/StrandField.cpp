/*
 * Reduces a per-pixel lightness map to a coarse grid of strand directions. Each cell is first
 * marked as hair or background. Sobel structure tensors from all-hair 3 x 3 windows are then
 * summed per cell, averaged over the cell area and box-blurred across cells. Each cell's tensor
 * then becomes a unit vector lying across its dominant gradient. Grid::Sample interpolates those
 * per-cell values bilinearly back to any pixel.
 */
#include "StrandField.h"

#include <algorithm>
#include <cmath>

namespace {

// Lightness value marking background; a pixel holding it is left out of a cell's hair count and of
// every gradient.
constexpr std::uint16_t kBackground = 256;

// Box blur of radius r along both axes, edges clamped; running sums, so a
// wide radius costs no more than a narrow one.
void blur(std::vector<float> &v, int columns, int rows, int r)
{
    // Horizontal pass into tmp, then a vertical pass back into v. The window starts as a sum with
    // clamped indices and then slides by adding x+r+1 and dropping x-r. For r=1 and four columns,
    // s starts as in[0]+in[0]+in[1]; after x=0 it becomes in[0]+in[1]+in[2], which is the window
    // for x=1. The border value is repeated past each edge.
    std::vector<float> tmp(v.size());
    const float scale = 1.0f / float(2 * r + 1);
    for (int y = 0; y < rows; ++y) {
        const float *in = &v[std::size_t(y) * columns];
        float *out = &tmp[std::size_t(y) * columns];
        float s = 0;
        for (int k = -r; k <= r; ++k)
            s += in[std::clamp(k, 0, columns - 1)];
        for (int x = 0; x < columns; ++x) {
            out[x] = s * scale;
            s += in[std::min(x + r + 1, columns - 1)] - in[std::max(x - r, 0)];
        }
    }
    // The vertical pass keeps one running sum per column, so each output row costs one add and one
    // drop per column.
    std::vector<float> sums(std::size_t(columns), 0.0f);
    for (int k = -r; k <= r; ++k) {
        const float *in = &tmp[std::size_t(std::clamp(k, 0, rows - 1)) * columns];
        for (int x = 0; x < columns; ++x)
            sums[std::size_t(x)] += in[x];
    }
    for (int y = 0; y < rows; ++y) {
        float *out = &v[std::size_t(y) * columns];
        const float *add = &tmp[std::size_t(std::min(y + r + 1, rows - 1)) * columns];
        const float *drop = &tmp[std::size_t(std::max(y - r, 0)) * columns];
        for (int x = 0; x < columns; ++x) {
            out[x] = sums[std::size_t(x)] * scale;
            sums[std::size_t(x)] += add[x] - drop[x];
        }
    }
}

} // namespace

float StrandField::Grid::Sample(int x, int y) const
{
    // Maps the pixel centre into cell coordinates, where cell centres sit on whole numbers. With
    // cell 8, x=4 gives gx=0.0625, so x0=0 and fx=0.0625. x=0 gives -0.4375, which clamps to cell
    // 0 with fx 0, so the edge cells' values are held flat out to the border.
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

void StrandField::Directions(const std::vector<std::uint16_t> &lightness, int width, int height, int cell,
                             Grid &alongX, Grid &alongY, std::vector<unsigned char> *hairCells)
{
    // Ceiling division, so partial cells at the right and bottom still get a cell, and there is at
    // least one cell even for an empty picture.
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
            // A cell counts as hair only when more than half of its in-picture pixels are not
            // background.
            hair[i] = count * 2 > all;
            mean[i] = count ? float(sum) / float(count) : 0.0f;
        }

    if (hairCells)
        *hairCells = hair;

    // Structure tensor from every pixel's own gradient (Sobel), summed per
    // cell: the strands themselves are a few pixels wide, and a cell's mean
    // only keeps the broad light and shade of the locks, which runs every
    // which way. Gradients only where the whole 3 x 3 is hair, so the
    // hair's outline against the background does not steer the strands.
    std::vector<float> jxx(mean.size(), 0.0f), jxy(mean.size(), 0.0f), jyy(mean.size(), 0.0f);
    for (int y = 1; y + 1 < height; ++y) {
        const std::uint16_t *up = &lightness[std::size_t(y - 1) * width];
        const std::uint16_t *mid = &lightness[std::size_t(y) * width];
        const std::uint16_t *down = &lightness[std::size_t(y + 1) * width];
        const std::size_t cellRow = std::size_t(y / cell) * columns;
        for (int x = 1; x + 1 < width; ++x) {
            if (up[x - 1] == kBackground || up[x] == kBackground || up[x + 1] == kBackground ||
                mid[x - 1] == kBackground || mid[x] == kBackground || mid[x + 1] == kBackground ||
                down[x - 1] == kBackground || down[x] == kBackground || down[x + 1] == kBackground)
                continue;
            // Sobel gradients scaled by 1/8; at each row and column edge the pixel has no full 3 x
            // 3 window and is skipped.
            const float gx = float(int(up[x + 1]) + 2 * int(mid[x + 1]) + int(down[x + 1]) - int(up[x - 1]) -
                                   2 * int(mid[x - 1]) - int(down[x - 1])) *
                             0.125f;
            const float gy = float(int(down[x - 1]) + 2 * int(down[x]) + int(down[x + 1]) - int(up[x - 1]) -
                                   2 * int(up[x]) - int(up[x + 1])) *
                             0.125f;
            const std::size_t i = cellRow + std::size_t(x / cell);
            jxx[i] += gx * gx;
            jxy[i] += gx * gy;
            jyy[i] += gy * gy;
        }
    }
    // Divides by the full cell area rather than by the pixels that contributed, so cells with few
    // all-hair windows carry a weaker tensor.
    const float perPixel = 1.0f / float(cell * cell);
    for (std::size_t i = 0; i < mean.size(); ++i) {
        jxx[i] *= perPixel;
        jxy[i] *= perPixel;
        jyy[i] *= perPixel;
    }
    // Blur radius in cells: cell 4 gives 3, while cell 8 or more gives 2.
    const int radius = std::max(2, 12 / cell);
    blur(jxx, columns, rows, radius);
    blur(jxy, columns, rows, radius);
    blur(jyy, columns, rows, radius);

    alongX = {columns, rows, cell, std::vector<float>(mean.size(), 0.0f)};
    // Cells left untouched below keep (0, 1), straight down.
    alongY = {columns, rows, cell, std::vector<float>(mean.size(), 1.0f)};
    for (std::size_t i = 0; i < mean.size(); ++i) {
        const float a = jxx[i], b = jxy[i], c = jyy[i];
        const float energy = a + c;
        if (energy < 1e-3f)
            continue;
        // Difference of the tensor's eigenvalues; divided by their sum (the trace) it gives a
        // coherence from 0 to 1.
        const float difference = std::sqrt((a - c) * (a - c) + 4 * b * b);
        const float coherence = difference / energy;
        // The gradient's main direction is at half the angle of (a - c, 2b);
        // strands run across it. Half angles from the cosine, no trigonometry.
        float dx = 0, dy = 1;
        if (difference > 1e-12f) {
            // Half-angle identities turn the doubled angle into the gradient direction (cosine,
            // sine), and the strand is its perpendicular (-sine, cosine). For example, a > c with
            // b = 0 gives a horizontal gradient and a vertical strand (0, 1). The cosine is never
            // negative, so strands never point upwards.
            const float cosDouble = std::clamp((a - c) / difference, -1.0f, 1.0f);
            const float cosine = std::sqrt(0.5f * (1 + cosDouble));
            const float sine = std::copysign(std::sqrt(0.5f * (1 - cosDouble)), b);
            dx = -sine;
            dy = cosine;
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
