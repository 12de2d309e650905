#pragma once

#include "StrandField.h"

#include <cstdint>
#include <vector>

/**
 * Which strand of a hair each pixel lies on, worked out once per hair
 * picture. From the strand direction (StrandField::Directions) every point
 * gets the position across the hair where its strand came in from above,
 * carried down the hair line by line along the strands. Lightened strands
 * ("Mechas") are stripes of that position: each stays one strand from root
 * to tip and follows the hair's bends, and can be as thin as a pixel,
 * where noise smeared along the strands gave broad, patchy streaks.
 *
 * Strands mostly fall; where a hair runs nearly sideways the carrying
 * follows it only a few cells per line.
 */
class StrandFlow
{
public:
    /** The coarse grid's cell, pixels: strands bend slowly. */
    static constexpr int kCell = 4;

    /** Which stripes are lightened, and how wide: the same width and
     *  density always pick the same strands. */
    struct Stripes
    {
        float width = 8; ///< pixels across one strand's slot
        float invWidth = 1.f / 8;
        int chosen = 0;  ///< slots lightened of each kBlock
        float widen = 1; ///< strands made wider than their slots' share
        static constexpr int kBlock = 20;
    };

    StrandFlow() = default;
    /** `lightness` holds one L* bin per pixel, picture lines from the top,
     *  256 for background. */
    StrandFlow(const std::vector<std::uint16_t> &lightness, int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /** The stripes for a strand width (pixels) and density (share of the
     *  hair lightened, 0..100 %). */
    static Stripes StripesFor(int strandWidth, int density);

    /** Position across the hair (pixels) of the strand through (x, y). */
    float Across(int x, int y) const;

    /** Highlight weights 0..1 of picture line `y` (from the top) into
     *  `out[0 .. width())`: linear across a strand's sides (ease them
     *  after), above one half on the lightened share of the hair. */
    void Row(int y, const Stripes &stripes, float *out) const;

    /** Highlight weights 0..1 of a whole picture (a grid of one-pixel
     *  cells), linear across a strand's side (ease them after sampling):
     *  `strandWidth` in pixels, `density` the share (0..100 %) of the hair
     *  above one half. The same input gives the same strands. */
    static StrandField::Grid Highlights(const std::vector<std::uint16_t> &lightness, int width, int height,
                                        int strandWidth, int density);

private:
    int m_width = 0;
    int m_height = 0;
    StrandField::Grid m_across;
    StrandField::Grid m_stretch;            // log2 of the position's change per pixel
    std::vector<int> m_rowFirst, m_rowLast; // each line's hair, first to last pixel
    std::vector<int> m_column;              // per pixel column: left grid column
    std::vector<float> m_columnFrac;        // and the weight of the one right of it
};
