#pragma once

#include <cstdint>
#include <vector>

class Picture24;

/**
 * The hair's strand direction and the strands "Mechas" lighten. Strands
 * run across the hair's brightness gradients: the direction comes from the
 * smoothed structure tensor of the lightness, worked out on a coarse grid
 * (a cell of several pixels) because strands bend slowly. Where the hair
 * shows no clear direction it falls straight down.
 *
 * The lightened strands themselves are drawn by StrandFlow, which follows
 * these directions down the hair.
 */
class StrandField
{
public:
    /** Values on the coarse grid; cell (0, 0) covers the picture's top-left
     *  `cell` x `cell` pixels. */
    struct Grid
    {
        int columns = 0;
        int rows = 0;
        int cell = 1;
        std::vector<float> values;

        float At(int column, int row) const { return values[std::size_t(row) * columns + column]; }
        /** Bilinear value at picture pixel (x, y) from the top, the cells'
         *  centres carrying their values. */
        float Sample(int x, int y) const;
    };

    /** Unit vectors along the strands, per cell (y grows downwards).
     *  `lightness` holds one L* bin per pixel, picture lines from the top,
     *  and 255 + 1 (256) for background. `hairCells`, when given, receives
     *  which cells are mostly hair (1) rather than background (0). */
    static void Directions(const std::vector<std::uint16_t> &lightness, int width, int height, int cell,
                           Grid &alongX, Grid &alongY, std::vector<unsigned char> *hairCells = nullptr);
};
