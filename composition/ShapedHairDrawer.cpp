/*
 * Draws a hair image through a HairWarp mapping, either onto a 24-bit picture or into a
 * premultiplied ARGB buffer. pyramidFor builds a premultiplied copy of the hair with HairSoftEdge
 * from its key colour, plus successive halvings, or takes it from a two-entry, most-recent-first
 * cache shared across threads. levelFor picks a level by scale, and prepare evaluates the exact
 * warp on a lattice of nodes. shadeRows interpolates between nodes and samples bilinearly. Draw
 * and DrawPremultiplied clip to the warped bounds and write each hit pixel, hard-edged at half
 * coverage or soft-blended.
 */
#include "ShapedHairDrawer.h"

#include "HairSoftEdge.h"
#include "HairWarp.h"
#include "ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Lattice spacing in target pixels: the bend is smooth over a control
// cell, which is always many times this.
constexpr int kStep = 16;
// At most this many pyramids stay cached; adding a third evicts the least recently used.
constexpr std::size_t kKept = 2;

struct Level
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Pyramid
{
    ShapedHairDrawer::PicturePtr source;
    bool soft = false;
    std::vector<Level> levels;
};

std::mutex g_mutex;
// Guarded by g_mutex; entries are shared_ptr, so a pyramid still being drawn survives eviction.
std::vector<std::shared_ptr<const Pyramid>> g_kept; // most recent first

// Halves each side, rounding up, and averages each 2x2 block per byte, rounding to nearest; an odd
// last column or row is paired with itself. For example, 9x5 becomes 5x3, and bytes 10, 11, 11, 12
// average to (44 + 2) / 4 = 11.
Level halved(const Level &in)
{
    Level out;
    out.width = (in.width + 1) / 2;
    out.height = (in.height + 1) / 2;
    out.pixels.resize(std::size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const std::uint32_t *r0 = in.pixels.data() + std::size_t(2 * y) * in.width;
        const std::uint32_t *r1 =
            in.pixels.data() + std::size_t(std::min(2 * y + 1, in.height - 1)) * in.width;
        for (int x = 0; x < out.width; ++x) {
            const int a = 2 * x, b = std::min(2 * x + 1, in.width - 1);
            const std::uint32_t v[4] = {r0[a], r0[b], r1[a], r1[b]};
            std::uint32_t res = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t s = 0;
                for (std::uint32_t p : v)
                    s += (p >> shift) & 0xFF;
                res |= ((s + 2) / 4) << shift;
            }
            out.pixels[std::size_t(y) * out.width + x] = res;
        }
    }
    return out;
}

std::shared_ptr<const Pyramid> pyramidFor(const ShapedHairDrawer::PicturePtr &hair, bool soft)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
            if ((*it)->source == hair && (*it)->soft == soft) {
                auto found = *it;
                g_kept.erase(it);
                g_kept.insert(g_kept.begin(), found);
                return found;
            }
    }
    auto p = std::make_shared<Pyramid>();
    p->source = hair;
    p->soft = soft;
    Level base;
    base.width = hair->width();
    base.height = hair->height();
    base.pixels.resize(std::size_t(base.width) * base.height);
    // The key colour is the bottom-left pixel.
    const std::uint32_t key = hair->pixel(0, base.height - 1);
    if (soft)
        HairSoftEdge::SoftCache(*hair, key, base.pixels.data(), base.width);
    else
        HairSoftEdge::HardCache(*hair, key, base.pixels.data(), base.width);
    p->levels.push_back(std::move(base));
    // Halving stops once either side is 8 or less: 100x40 gives 100x40, 50x20, 25x10 and 13x5.
    while (p->levels.back().width > 8 && p->levels.back().height > 8)
        p->levels.push_back(halved(p->levels.back()));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept.insert(g_kept.begin(), p);
    if (g_kept.size() > kKept)
        g_kept.pop_back();
    return p;
}

inline std::uint8_t toByte(float v)
{
    // Rounds to nearest and clamps into 0..255.
    return std::uint8_t(std::min(std::max(v + 0.5f, 0.0f), 255.0f));
}

// Premultiplied sample (a, r, g, b) of `level` at continuous position
// (sx, sy) in its pixels; false when all four taps are transparent.
inline bool sample(const Level &level, double sx, double sy, float out[4])
{
    // Pixel centres sit at half-integers, so the 0.5 shift makes sx = 2.5 fall exactly on pixel 2;
    // positions outside clamp to the edge pixels.
    const double fx0 = sx - 0.5, fy0 = sy - 0.5;
    const int ix = int(std::floor(fx0)), iy = int(std::floor(fy0));
    const float fx = float(fx0 - ix), fy = float(fy0 - iy);
    const int xa = std::clamp(ix, 0, level.width - 1), xb = std::clamp(ix + 1, 0, level.width - 1);
    const int ya = std::clamp(iy, 0, level.height - 1), yb = std::clamp(iy + 1, 0, level.height - 1);
    const std::uint32_t *ra = level.pixels.data() + std::size_t(ya) * level.width;
    const std::uint32_t *rb = level.pixels.data() + std::size_t(yb) * level.width;
    const std::uint32_t p00 = ra[xa], p10 = ra[xb], p01 = rb[xa], p11 = rb[xb];
    // Four zero words give nothing to blend, so the pixel is skipped.
    if ((p00 | p10 | p01 | p11) == 0)
        return false;
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    for (int c = 0; c < 4; ++c) {
        const int shift = 24 - 8 * c;
        out[c] = w00 * float((p00 >> shift) & 0xFF) + w10 * float((p10 >> shift) & 0xFF) +
                 w01 * float((p01 >> shift) & 0xFF) + w11 * float((p11 >> shift) & 0xFF);
    }
    return true;
}

struct Job
{
    const Level *level = nullptr;
    PhotoRect frame;
    bool flipped = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int nx = 0, ny = 0;                 // lattice nodes per row, rows
    std::vector<HairWarp::Point> nodes; // unit coordinates at the nodes
};

// The lattice of exact mappings: node (i, j) is target pixel centre
// (x0 + i * kStep + 0.5, y0 + j * kStep + 0.5).
Job prepare(const Level &level, const PhotoRect &frame, const HairWarp &warp, bool flipped, int x0, int y0,
            int x1, int y1)
{
    Job job;
    job.level = &level;
    job.frame = frame;
    job.flipped = flipped;
    job.x0 = x0, job.y0 = y0, job.x1 = x1, job.y1 = y1;
    // Nodes reach one step past the last pixel, so each span has a right and a lower node. A
    // 33-pixel width gives (32 / 16) + 2 = 4 nodes, at columns 0, 16, 32 and 48.
    job.nx = (x1 - x0 - 1) / kStep + 2;
    job.ny = (y1 - y0 - 1) / kStep + 2;
    job.nodes.resize(std::size_t(job.nx) * job.ny);
    ParallelRows::run(job.ny, std::size_t(job.nx) * job.ny * (warp.Shaped() ? 4096 : 16), [&](int b, int e) {
        for (int j = b; j < e; ++j)
            for (int i = 0; i < job.nx; ++i)
                job.nodes[std::size_t(j) * job.nx + i] =
                    warp.FromFrame({x0 + i * kStep + 0.5, y0 + j * kStep + 0.5}, frame);
    });
    return job;
}

// Calls put(x, y, a, r, g, b) with premultiplied values for every hair
// pixel of rows [begin, end) (relative to the job's top).
template <typename Put> void shadeRows(const Job &job, int begin, int end, Put put)
{
    const Level &level = *job.level;
    const int span = job.x1 - job.x0;
    std::vector<double> us(std::size_t(job.nx)), vs(std::size_t(job.nx));
    for (int row = begin; row < end; ++row) {
        // Node values are interpolated vertically once per row, then stepped linearly across each
        // 16-pixel span.
        const int j = row / kStep;
        const double fy = double(row % kStep) / kStep;
        const HairWarp::Point *n0 = job.nodes.data() + std::size_t(j) * job.nx;
        const HairWarp::Point *n1 = n0 + job.nx;
        for (int i = 0; i < job.nx; ++i) {
            us[std::size_t(i)] = n0[i].x + (n1[i].x - n0[i].x) * fy;
            vs[std::size_t(i)] = n0[i].y + (n1[i].y - n0[i].y) * fy;
        }
        const int y = job.y0 + row;
        for (int col = 0; col < span; col += kStep) {
            const int i = col / kStep;
            const double u0 = us[std::size_t(i)], v0 = vs[std::size_t(i)];
            const double du = (us[std::size_t(i) + 1] - u0) / kStep,
                         dv = (vs[std::size_t(i) + 1] - v0) / kStep;
            const int stop = std::min(span, col + kStep);
            for (int c = col; c < stop; ++c) {
                const double u = u0 + du * (c - col), v = v0 + dv * (c - col);
                // Coordinates outside the unit square fall off the hair and stay untouched.
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                float px[4];
                // Mirroring reads u from the other side as 1 - u, without changing the lattice.
                if (!sample(level, (job.flipped ? 1 - u : u) * level.width, v * level.height, px))
                    continue;
                put(job.x0 + c, y, px);
            }
        }
    }
}

const Level &levelFor(const Pyramid &p, const PhotoRect &frame)
{
    const Level &base = p.levels.front();
    // Target pixels per hair pixel; each halving doubles it. The level
    // used is the smallest one still at least as fine as the target.
    double s = std::min(frame.width / base.width, frame.height / base.height);
    std::size_t l = 0;
    while (l + 1 < p.levels.size() && s * 2 <= 1.0) {
        s *= 2;
        ++l;
    }
    return p.levels[l];
}

bool usable(const ShapedHairDrawer::PicturePtr &hair, const PhotoRect &frame)
{
    // Rejects a null or empty picture, an empty frame, and frames whose edges or sizes are
    // non-finite or 1e8 and over.
    return hair && !hair->isNull() && !frame.isEmpty() && std::isfinite(frame.left) &&
           std::isfinite(frame.top) && std::isfinite(frame.width) && std::isfinite(frame.height) &&
           std::abs(frame.left) < 1e8 && std::abs(frame.top) < 1e8 && frame.width < 1e8 && frame.height < 1e8;
}

} // namespace

PhotoRect ShapedHairDrawer::Frame(const PhotoRect &placement, double viewLeft, double viewTop, double scale)
{
    // Shifts by the view origin, then scales: a placement left of 120 with a view left of 100 at
    // scale 2 gives a left of 40.
    return {(placement.left - viewLeft) * scale, (placement.top - viewTop) * scale, placement.width * scale,
            placement.height * scale};
}

PixelRect ShapedHairDrawer::Bounds(const PhotoRect &frame, const HairGeometry &geometry)
{
    if (frame.isEmpty())
        return {};
    const PhotoRect b = HairWarp(geometry).Bounds(frame);
    const double lim = 1e9;
    // Clamped to ±1e9 so the casts to long stay in range, then padded by a pixel on every side:
    // bounds 10.2..20.7 give left 9 and width 13.
    const long x0 = long(std::floor(std::clamp(b.left, -lim, lim))) - 1;
    const long y0 = long(std::floor(std::clamp(b.top, -lim, lim))) - 1;
    const long x1 = long(std::ceil(std::clamp(b.left + b.width, -lim, lim))) + 1;
    const long y1 = long(std::ceil(std::clamp(b.top + b.height, -lim, lim))) + 1;
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

void ShapedHairDrawer::Draw(Picture24 &target, const PicturePtr &hair, const PhotoRect &frame,
                            const HairGeometry &geometry, const ShapedLook &look, const PixelRect &clip)
{
    if (target.isNull() || clip.width <= 0 || clip.height <= 0 || !usable(hair, frame))
        return;
    const PixelRect box = Bounds(frame, geometry);
    // Intersects the warped box, the clip and the target; long long keeps a far-off left plus a
    // width from overflowing.
    const int x0 = std::max({box.left, clip.left, 0}), y0 = std::max({box.top, clip.top, 0});
    const int x1 = int(std::min(
        {(long long)target.width(), (long long)box.left + box.width, (long long)clip.left + clip.width}));
    const int y1 = int(std::min(
        {(long long)target.height(), (long long)box.top + box.height, (long long)clip.top + clip.height}));
    if (x0 >= x1 || y0 >= y1)
        return;
    // The pyramid and lattice are built only once there is something to draw.
    const auto pyramid = pyramidFor(hair, look.softEdges);
    const HairWarp warp(geometry);
    const Job job = prepare(levelFor(*pyramid, frame), frame, warp, look.flipped, x0, y0, x1, y1);
    const bool soft = look.softEdges;
    ParallelRows::run(y1 - y0, std::size_t(y1 - y0) * (x1 - x0) * 4, [&](int begin, int end) {
        shadeRows(job, begin, end, [&](int x, int y, const float *px) {
            const float a = px[0];
            std::uint8_t *p = target.scanLine(y) + 3 * x;
            if (!soft) {
                // With hard edges, below half alpha is not hair; otherwise the colour is
                // un-premultiplied and written opaque. Scanline bytes run b, g, r, so px[3] comes
                // first.
                if (a < 127.5f)
                    return;
                const float inv = 255.0f / a;
                p[0] = toByte(std::min(px[3] * inv, 255.0f));
                p[1] = toByte(std::min(px[2] * inv, 255.0f));
                p[2] = toByte(std::min(px[1] * inv, 255.0f));
                return;
            }
            const std::uint32_t alpha = toByte(a);
            if (alpha == 0)
                return;
            // Soft edges blend premultiplied-over: dst = src + (dst * (255 - a) + 127) / 255. For
            // a = 128, src 100 over dst 200 gives 100 + 100 = 200. Each colour is capped at alpha
            // first.
            const std::uint32_t inv = 255 - alpha;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t c = std::min<std::uint32_t>(alpha, toByte(px[3 - k]));
                p[k] = std::uint8_t(std::min(255u, c + (p[k] * inv + 127) / 255));
            }
        });
    });
}

void ShapedHairDrawer::DrawPremultiplied(std::uint32_t *out, int stride, const PixelRect &area,
                                         const PicturePtr &hair, const PhotoRect &frame,
                                         const HairGeometry &geometry, const ShapedLook &look)
{
    if (!out || area.width <= 0 || area.height <= 0)
        return;
    // The whole area is zeroed first, so rejected input still leaves a defined, transparent
    // result.
    for (int y = 0; y < area.height; ++y)
        std::fill(out + std::size_t(y) * stride, out + std::size_t(y) * stride + area.width, 0u);
    if (!usable(hair, frame))
        return;
    const PixelRect box = Bounds(frame, geometry);
    // No clamp to 0 here: out is addressed relative to area, which may start at negative
    // coordinates.
    const int x0 = std::max(box.left, area.left), y0 = std::max(box.top, area.top);
    const int x1 = int(std::min((long long)box.left + box.width, (long long)area.left + area.width));
    const int y1 = int(std::min((long long)box.top + box.height, (long long)area.top + area.height));
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto pyramid = pyramidFor(hair, look.softEdges);
    const HairWarp warp(geometry);
    const Job job = prepare(levelFor(*pyramid, frame), frame, warp, look.flipped, x0, y0, x1, y1);
    const bool soft = look.softEdges;
    ParallelRows::run(y1 - y0, std::size_t(y1 - y0) * (x1 - x0) * 4, [&](int begin, int end) {
        shadeRows(job, begin, end, [&](int x, int y, const float *px) {
            std::uint32_t &o = out[std::size_t(y - area.top) * stride + (x - area.left)];
            if (!soft) {
                if (px[0] < 127.5f)
                    return;
                const float inv = 255.0f / px[0];
                o = 0xFF000000u | std::uint32_t(toByte(std::min(px[1] * inv, 255.0f))) << 16 |
                    std::uint32_t(toByte(std::min(px[2] * inv, 255.0f))) << 8 |
                    toByte(std::min(px[3] * inv, 255.0f));
                return;
            }
            const std::uint32_t alpha = toByte(px[0]);
            if (alpha == 0)
                return;
            // Colours are capped at alpha so the word stays a valid premultiplied value.
            o = alpha << 24 | std::min<std::uint32_t>(alpha, toByte(px[1])) << 16 |
                std::min<std::uint32_t>(alpha, toByte(px[2])) << 8 |
                std::min<std::uint32_t>(alpha, toByte(px[3]));
        });
    });
}

void ShapedHairDrawer::ClearCache()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Pyramids still held by running draws live on until those draws finish.
    g_kept.clear();
}
