/*
 * Naive per-pixel effects on a TRasterBMP, whose rows from Rows(r) hold 3 bytes per pixel in blue,
 * green, red order. The tone effects (channels, lightness, contrast) first build a 256-entry table
 * per byte value and then map every pixel byte through it. Saturation mixes each channel with the
 * pixel's grey level through tables indexed by value and by channel sum. Sharpen reads a 3 x 3
 * neighbourhood at distance d with edges clamped, and mirror swaps pixels within each row.
 */
#pragma once

// Plain per-pixel versions of the effects, written step by step from their
// definitions and kept deliberately naive: the fast code is checked against
// these bit for bit.

#include "TRasterBMP.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ref {

inline int clampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}
inline int clampRange(int v, int low, int high)
{
    return v > high ? high : (v < low ? low : v);
}
// Division that rounds toward minus infinity rather than toward zero: floorDiv(-7, 2) first gives
// q = -3 with remainder -1, and because the signs differ it returns -4.
inline long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Only byte 0 gets db and only byte 2 gets dr, so the bytes are blue, green, red. Each table
// clamps instead of wrapping: with db = -20, a blue of 10 becomes 0.
inline void channels(TRasterBMP &bmp, int dr, int dg, int db)
{
    int tb[256], tg[256], tr[256];
    for (int v = 0; v < 256; ++v) {
        tb[v] = clampByte(v + db);
        tg[v] = clampByte(v + dg);
        tr[v] = clampByte(v + dr);
    }
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) {
            std::uint8_t *p = bmp.Rows(r) + 3 * x;
            p[0] = static_cast<std::uint8_t>(tb[p[0]]);
            p[1] = static_cast<std::uint8_t>(tg[p[1]]);
            p[2] = static_cast<std::uint8_t>(tr[p[2]]);
        }
}

// Maps only the first 3 * Width bytes of each row, so any row padding past the pixels is left
// untouched.
inline void applyTable(TRasterBMP &bmp, const int *t)
{
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < 3 * bmp.Width(); ++x)
            bmp.Rows(r)[x] = static_cast<std::uint8_t>(t[bmp.Rows(r)[x]]);
}

// A negative amount scales each value toward 0 and a positive one moves it toward 255 by
// amount/256 of the remaining distance. With amount -128, v = 200 gives 200 - 100 = 100; with
// amount 128, v = 55 gives 55 + floor(200 * 128 / 256) = 155. The clamp matters only when the
// amount's magnitude exceeds 256.
inline void lightness(TRasterBMP &bmp, int amount)
{
    int t[256];
    for (int v = 0; v < 256; ++v) {
        long long value;
        if (amount < 0)
            value = v - floorDiv(v * -static_cast<long long>(amount), 256);
        else
            value = v + floorDiv((255 - v) * static_cast<long long>(amount), 256);
        t[v] = value < 0 ? 0 : (value > 255 ? 255 : static_cast<int>(value));
    }
    applyTable(bmp, t);
}

inline void contrast(TRasterBMP &bmp, int amount)
{
    int t[256];
    for (int v = 0; v < 256; ++v) {
        const long long dist = v > 128 ? v - 128 : 128 - v;
        const long long q = (dist * amount) / 256; // truncated toward zero
        // 127 and 128 take the upper branch, so from 127 up values are pushed up and from 126 down
        // they are pulled down. With amount 64, v = 0 gives q = 32 and clamps to 0, while v = 200
        // gives q = 18 and becomes 218.
        const long long value = v <= 126 ? v - q : v + q;
        t[v] = value < 0 ? 0 : (value > 255 ? 255 : static_cast<int>(value));
    }
    applyTable(bmp, t);
}

// Each channel becomes a[c] + m - a[m], where m is the floor of the channel mean and a[x] =
// floor(x * amount / 256). Amount 256 leaves pixels unchanged, amount 0 turns (10, 20, 40) into
// grey 23, and amount 512 turns (30, 60, 90) into (0, 60, 120).
inline void saturation(TRasterBMP &bmp, int amount)
{
    long long a[256];
    // Indexed by the channel sum (0 to 765), and each group of three sums shares the entry for
    // their floor mean.
    long long g[768];
    for (int v = 0; v < 256; ++v)
        a[v] = floorDiv(static_cast<long long>(v) * amount, 256);
    for (int v = 0; v < 256; ++v)
        g[3 * v] = g[3 * v + 1] = g[3 * v + 2] = v - a[v];
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) {
            std::uint8_t *p = bmp.Rows(r) + 3 * x;
            const long long k = g[p[0] + p[1] + p[2]];
            for (int c = 0; c < 3; ++c) {
                const long long v = a[p[c]] + k;
                p[c] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
        }
}

// Applies 256 * centre - 16 * (sum of the 8 neighbours), divided by 128 with truncation toward
// zero and then clamped. A flat area gives 128v / 128 = v and stays unchanged, as does d = 0.
// Pixels are rewritten in place, so neighbours at row r - d and column x - d have already been
// sharpened when they are read, which makes the scan order part of the result.
inline void sharpen(TRasterBMP &bmp, int d)
{
    const int w = bmp.Width();
    const int h = bmp.Height();
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *below = bmp.Rows(clampRange(r - d, 0, h - 1));
            std::uint8_t *mid = bmp.Rows(r);
            const std::uint8_t *above = bmp.Rows(clampRange(r + d, 0, h - 1));
            const int xl = clampRange(x - d, 0, w - 1);
            const int xr = clampRange(x + d, 0, w - 1);
            int sample[3][3][3]; // row (below, mid, above), column (xl, x, xr), byte
            const std::uint8_t *rows[3] = {below, mid, above};
            const int cols[3] = {xl, x, xr};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k)
                        sample[i][j][k] = rows[i][3 * cols[j] + k];
            for (int k = 0; k < 3; ++k) {
                int s = 0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        if (i != 1 || j != 1)
                            s += sample[i][j][k];
                const int v = 256 * sample[1][1][k] - 16 * s;
                mid[3 * x + k] = static_cast<std::uint8_t>(clampByte(v / 128));
            }
        }
    }
}

// Runs x up to (w - 1) / 2 inclusive. With w = 4, pixels 0 and 1 swap with 3 and 2; with w = 5,
// the middle pixel 2 swaps with itself.
inline void mirror(TRasterBMP &bmp)
{
    const int w = bmp.Width();
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x <= (w - 1) / 2; ++x)
            for (int k = 0; k < 3; ++k)
                std::swap(bmp.Rows(r)[3 * x + k], bmp.Rows(r)[3 * (w - 1 - x) + k]);
}

} // namespace ref
