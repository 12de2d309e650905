#include "StrandFlow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint16_t kBackground = 256;

std::uint32_t hash(std::uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

// A strand's own width, 0.7 .. 1.0 of its slot: real foils are never all
// alike, and gaps between neighbours keep them apart as strands.
float widthFactor(int slot)
{
    return 0.7f + 0.3f * float(hash(std::uint32_t(slot) * 2u + 1u) & 0xFFFFu) / 65535.0f;
}
constexpr float kMeanWidthFactor = 0.85f;

// Whether a slot's strand is lightened. Each block of kBlock slots holds
// exactly `chosen` of them, so the density is met on a small hair too: the
// slots are dealt out in one fixed shuffled order, and each block starts
// the deal at its own place.
bool isChosen(int level, int slot, int chosen)
{
    constexpr int n = StrandFlow::Stripes::kBlock;
    static constexpr std::uint8_t kOrder[n] = {7, 15, 2, 11, 18, 4, 13, 0,  9,  16,
                                               5, 12, 1, 19, 8,  3, 14, 10, 17, 6};
    const int block = slot / n;
    const std::uint32_t start =
        hash(std::uint32_t(block) * 0x9E3779B9u + std::uint32_t(level) * 0x85EBCA6Bu) % n;
    return int((kOrder[slot % n] + start) % n) < chosen;
}

// log2 within some 0.01: the exponent, and a parabola through the mantissa
// (it only picks how strands blend between widths).
constexpr int kSmoothing = 3;

float roughLog2(float v)
{
    int exponent = 0;
    const float m = std::frexp(v, &exponent); // 0.5 .. 1
    const float t = 2 * m - 1;                // 0 .. 1
    return float(exponent - 1) + t * (1.3465f - 0.3465f * t);
}

} // namespace

StrandFlow::StrandFlow(const std::vector<std::uint16_t> &lightness, int width, int height)
    : m_width(width), m_height(height)
{
    if (width <= 0 || height <= 0)
        return;
    StrandField::Grid alongX, alongY;
    std::vector<unsigned char> hair;
    StrandField::Directions(lightness, width, height, kCell, alongX, alongY, &hair);
    const int columns = alongX.columns, rows = alongX.rows;

    // Line by line down the hair: a hair cell takes the position of the
    // point one line up its strand. Outside the hair the position is the
    // cell's own, so a strand entering the hair starts where it enters.
    m_across = {columns, rows, kCell, std::vector<float>(std::size_t(columns) * rows)};
    for (int cx = 0; cx < columns; ++cx)
        m_across.values[std::size_t(cx)] = (float(cx) + 0.5f) * kCell;
    constexpr float kMostSideways = 1.0f; // cells per line
    for (int cy = 1; cy < rows; ++cy) {
        const float *above = &m_across.values[std::size_t(cy - 1) * columns];
        float *here = &m_across.values[std::size_t(cy) * columns];
        for (int cx = 0; cx < columns; ++cx) {
            const std::size_t i = std::size_t(cy) * columns + cx;
            if (!hair[i]) {
                here[cx] = (float(cx) + 0.5f) * kCell;
                continue;
            }
            const float dx = alongX.values[i], dy = alongY.values[i];
            const float shift = dy > dx * (1.0f / kMostSideways) && dy > -dx * (1.0f / kMostSideways)
                                    ? dx / dy
                                    : (dx > 0 ? kMostSideways : -kMostSideways);
            const float from = float(cx) - shift;
            if (from < 0.0f || from > float(columns - 1)) {
                // The strand comes in over the picture's side: it starts
                // there, as it would from background.
                here[cx] = (from + 0.5f) * kCell;
                continue;
            }
            const int left = std::min(int(from), columns - 1), right = std::min(left + 1, columns - 1);
            const float f = from - float(left);
            here[cx] = above[left] + (above[right] - above[left]) * f;
        }
    }

    // How fast the position changes across the strands, per pixel, as a
    // power of two, smoothed a little: strands keep their width in the
    // picture where the hair fans out.
    m_stretch = {columns, rows, kCell, std::vector<float>(std::size_t(columns) * rows, 0.0f)};
    std::vector<float> raw(m_stretch.values.size(), 0.0f);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const std::size_t i = std::size_t(cy) * columns + cx;
            if (!hair[i])
                continue;
            const int l = std::max(0, cx - 1), r = std::min(columns - 1, cx + 1);
            const int u = std::max(0, cy - 1), d = std::min(rows - 1, cy + 1);
            const float *v = m_across.values.data();
            const float gx = r > l ? (v[std::size_t(cy) * columns + r] - v[std::size_t(cy) * columns + l]) /
                                         float((r - l) * kCell)
                                   : 1.0f;
            const float gy = d > u ? (v[std::size_t(d) * columns + cx] - v[std::size_t(u) * columns + cx]) /
                                         float((d - u) * kCell)
                                   : 0.0f;
            raw[i] = std::clamp(0.5f * roughLog2(std::max(1e-6f, gx * gx + gy * gy)), -2.0f, 2.0f);
        }
    // Smoothed over some kSmoothing cells of hair each way: the width
    // levels change in broad, calm regions and not along every fold of the
    // position, which reads as marbling. A box of running sums, hair cells
    // only, across and then down.
    {
        const int r = kSmoothing;
        std::vector<float> weight(raw.size()), value(raw.size()), count(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            weight[i] = hair[i] ? 1.0f : 0.0f;
            raw[i] *= weight[i];
        }
        auto across = [&](std::vector<float> &in, std::vector<float> &out) {
            for (int cy = 0; cy < rows; ++cy) {
                const float *row = &in[std::size_t(cy) * columns];
                float *to = &out[std::size_t(cy) * columns];
                float sum = 0;
                for (int cx = 0; cx <= std::min(r, columns - 1); ++cx)
                    sum += row[cx];
                for (int cx = 0; cx < columns; ++cx) {
                    to[cx] = sum;
                    if (cx + r + 1 < columns)
                        sum += row[cx + r + 1];
                    if (cx - r >= 0)
                        sum -= row[cx - r];
                }
            }
        };
        auto down = [&](std::vector<float> &in, std::vector<float> &out) {
            std::vector<float> sum(std::size_t(columns), 0.0f);
            for (int cy = 0; cy <= std::min(r, rows - 1); ++cy)
                for (int cx = 0; cx < columns; ++cx)
                    sum[std::size_t(cx)] += in[std::size_t(cy) * columns + cx];
            for (int cy = 0; cy < rows; ++cy)
                for (int cx = 0; cx < columns; ++cx) {
                    out[std::size_t(cy) * columns + cx] = sum[std::size_t(cx)];
                    if (cy + r + 1 < rows)
                        sum[std::size_t(cx)] += in[std::size_t(cy + r + 1) * columns + cx];
                    if (cy - r >= 0)
                        sum[std::size_t(cx)] -= in[std::size_t(cy - r) * columns + cx];
                }
        };
        across(raw, value);
        down(value, raw);
        across(weight, count);
        down(count, weight);
        for (std::size_t i = 0; i < raw.size(); ++i)
            m_stretch.values[i] = weight[i] > 0.5f ? raw[i] / weight[i] : 0.0f;
    }

    // Each line's first and last hair pixel: the strands are drawn there only.
    m_rowFirst.assign(std::size_t(height), 0);
    m_rowLast.assign(std::size_t(height), -1);
    for (int y = 0; y < height; ++y) {
        const std::uint16_t *l = &lightness[std::size_t(y) * width];
        int x0 = 0, x1 = width - 1;
        while (x0 < width && l[x0] == kBackground)
            ++x0;
        while (x1 >= x0 && l[x1] == kBackground)
            --x1;
        m_rowFirst[std::size_t(y)] = x0;
        m_rowLast[std::size_t(y)] = x1;
    }

    m_column.resize(std::size_t(width));
    m_columnFrac.resize(std::size_t(width));
    for (int x = 0; x < width; ++x) {
        const float g = (float(x) + 0.5f) / float(kCell) - 0.5f;
        const int left = std::clamp(int(std::floor(g)), 0, columns - 1);
        m_column[std::size_t(x)] = left;
        m_columnFrac[std::size_t(x)] = left + 1 < columns ? std::clamp(g - float(left), 0.0f, 1.0f) : 0.0f;
    }
}

StrandFlow::Stripes StrandFlow::StripesFor(int strandWidth, int density)
{
    Stripes s;
    s.width = float(std::max(1, strandWidth));
    s.invWidth = 1.0f / s.width;
    const float share = std::clamp(density, 0, 100) / 100.0f / kMeanWidthFactor;
    s.chosen = density <= 0 ? 0 : std::clamp(int(std::lround(share * Stripes::kBlock)), 1, Stripes::kBlock);
    // Past some 85 % every slot is lit and only wider strands can cover more.
    if (s.chosen > 0)
        s.widen = std::max(1.0f, share * float(Stripes::kBlock) / float(s.chosen));
    return s;
}

float StrandFlow::Across(int x, int y) const
{
    return m_across.Sample(x, y);
}

void StrandFlow::Row(int y, const Stripes &stripes, float *out) const
{
    if (stripes.chosen <= 0 || m_across.values.empty()) {
        std::fill(out, out + m_width, 0.0f);
        return;
    }
    const int columns = m_across.columns;
    const float gy = (float(y) + 0.5f) / float(kCell) - 0.5f;
    const int top = std::clamp(int(std::floor(gy)), 0, m_across.rows - 1);
    const int bottom = std::min(top + 1, m_across.rows - 1);
    const float fy = bottom > top ? std::clamp(gy - float(top), 0.0f, 1.0f) : 0.0f;
    const float *upper = &m_across.values[std::size_t(top) * columns];
    const float *lower = &m_across.values[std::size_t(bottom) * columns];
    const float *upperStretch = &m_stretch.values[std::size_t(top) * columns];
    const float *lowerStretch = &m_stretch.values[std::size_t(bottom) * columns];
    // Sides at least a pixel soft, so thin strands do not stair-step.
    const float soft = std::max(1.0f, 0.3f * stripes.width);
    const float invSoft = 1.0f / soft;
    const float width = stripes.width, half = 0.5f * width;
    static constexpr float kHalving[9] = {16, 8, 4, 2, 1, 0.5f, 0.25f, 0.125f, 0.0625f}; // 2^-level

    auto halfWidthOf = [&](int level, int slot) {
        return slot >= 0 && isChosen(level, slot, stripes.chosen)
                   ? half * stripes.widen * widthFactor(slot * 31 + level)
                   : -1e9f;
    };
    // A strand's soft side reaches into its neighbour's slot: each pixel
    // takes the strongest of its own slot's strand and its neighbours'
    // (the far neighbour never reaches past the middle, so it needs no
    // test). Neighbouring pixels mostly share their slots, so the last two
    // slots' strands are kept.
    struct Slot
    {
        int level = 1 << 30;
        int slot = -1;
        float own = 0, left = 0, right = 0;
    };
    Slot kept[2];
    int older = 0;
    auto refill = [&](int slot, int level) -> const Slot & {
        kept[older] = {level, slot, halfWidthOf(level, slot), halfWidthOf(level, slot - 1),
                       halfWidthOf(level, slot + 1)};
        const Slot &s = kept[older];
        older ^= 1;
        return s;
    };
    auto weightAt = [&](float slots, int level) {
        const int slot = int(slots);
        const Slot &s = kept[0].slot == slot && kept[0].level == level   ? kept[0]
                        : kept[1].slot == slot && kept[1].level == level ? kept[1]
                                                                         : refill(slot, level);
        if (s.own < 0 && s.left < 0 && s.right < 0)
            return 0.0f;                                    // no strand here nor beside it
        const float within = (slots - float(slot)) * width; // 0 .. width pixels
        const float best = std::max(
            {s.own - std::fabs(within - half), s.left - (within + half), s.right - (width - within + half)});
        return std::clamp(best * invSoft + 0.5f, 0.0f, 1.0f);
    };
    const int first = m_rowFirst[std::size_t(y)], last = m_rowLast[std::size_t(y)];
    std::fill(out, out + m_width, 0.0f);
    if (last < first)
        return;
    // First the position and level of every pixel of the line, in a pass
    // without branches; `out` holds the level meanwhile.
    thread_local std::vector<float> across, line;
    across.resize(std::size_t(m_width));
    line.resize(std::size_t(2 * columns));
    {
        // The grid's two rows blended to this line once per cell.
        float *lineAcross = line.data(), *lineLevel = line.data() + columns;
        for (int c = 0; c < columns; ++c) {
            lineAcross[c] = upper[c] + (lower[c] - upper[c]) * fy;
            lineLevel[c] = upperStretch[c] + (lowerStretch[c] - upperStretch[c]) * fy;
        }
        const int *column = m_column.data();
        const float *frac = m_columnFrac.data();
        float *u = across.data();
        for (int x = first; x <= last; ++x) {
            const int c = column[x], c1 = c + 1 < columns ? c + 1 : c;
            const float f = frac[x];
            // Strands coming in over the left side start a little left
            // of 0; slots are counted from further left.
            u[x] = std::max(0.0f, 64.0f + lineAcross[c] + (lineAcross[c1] - lineAcross[c]) * f);
            out[x] = lineLevel[c] + (lineLevel[c1] - lineLevel[c]) * f;
        }
    }
    for (int x = first; x <= last; ++x) {
        // Where the strands fan out (or gather) the position changes
        // slower (faster) across them: strands of the asked width there are
        // narrower (wider) slots of it. Slots halve per level; a pixel
        // near the middle between two levels blends them.
        const float level = out[x] + 8.0f; // above 0: truncation is the floor
        const int k = int(level) - 8;
        const float t = level - float(k + 8);
        const float slotOfFirst = stripes.invWidth * kHalving[std::clamp(k, -4, 4) + 4];
        const float u = across[std::size_t(x)];
        const float lower0 = t < 1.0f ? weightAt(u * slotOfFirst, k) : 0.0f;
        const float upper1 = t > 0.0f ? weightAt(u * slotOfFirst * 0.5f, k + 1) : 0.0f;
        out[x] = lower0 + (upper1 - lower0) * t;
    }
}

StrandField::Grid StrandFlow::Highlights(const std::vector<std::uint16_t> &lightness, int width, int height,
                                         int strandWidth, int density)
{
    StrandField::Grid out{std::max(0, width), std::max(0, height), 1, {}};
    out.values.assign(std::size_t(out.columns) * out.rows, 0.0f);
    if (width <= 0 || height <= 0 || density <= 0)
        return out;
    const StrandFlow flow(lightness, width, height);
    const StrandFlow::Stripes stripes = StrandFlow::StripesFor(strandWidth, density);
    for (int y = 0; y < height; ++y)
        flow.Row(y, stripes, &out.values[std::size_t(y) * width]);
    return out;
}
