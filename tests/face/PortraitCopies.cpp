/*
 * Loads the two sample photographs with their hand-measured eye and chin points and makes altered
 * copies of them. Turning, mirroring, shrinking and enlarging all go through Warped, which
 * resamples the photo through an affine map and moves the labels through the same map, so each
 * copy stays labelled. Darkened alone changes colours in place and keeps the labels as they are.
 */
#include "PortraitCopies.h"

#include "ImageFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>

namespace PortraitCopies {

double Labels::EyeDistance() const
{
    return std::hypot(rightEye.x - leftEye.x, rightEye.y - leftEye.y);
}

namespace {

Picture24 load(const char *name)
{
    Picture24 p;
    // The folder comes from the QUENDA_TEST_PHOTOS definition; a failed load fails the running
    // test but still returns whatever p holds.
    const std::string path = std::string(QUENDA_TEST_PHOTOS) + "/" + name;
    const ImageStatus status = ImageFile::load(path, p);
    EXPECT_TRUE(bool(status)) << path << ": " << status.message;
    return p;
}

} // namespace

Portrait Hopper()
{
    // Read on 6× enlargements with a pixel grid: the middle of each eye's
    // opening (corner to corner, lid to lid), the chin's lowest point.
    return {"hopper", load("grace_hopper.jpg"), {{221.5, 189.5}, {305.5, 187.5}, {270.5, 328.5}}, 0.37};
}

Portrait Collins()
{
    return {"collins",
            load("astronaut_eileen_collins.png"),
            {{201.5, 101.0}, {246.0, 102.5}, {222.5, 176.5}},
            0.28};
}

Affine Affine::Inverse() const
{
    // Inverts the 2×2 part by its adjugate over the determinant, then solves the shift so that
    // undoing Apply gives the point back; e.g. scale 2 with shift 10 inverts to scale 0.5 with
    // shift -5.
    const double det = a * e - b * d;
    Affine r;
    r.a = e / det;
    r.b = -b / det;
    r.d = -d / det;
    r.e = a / det;
    r.c = -(r.a * c + r.b * f);
    r.f = -(r.d * c + r.e * f);
    return r;
}

Portrait Warped(const Portrait &p, int width, int height, const Affine &map, const std::string &name,
                int backdrop)
{
    const Picture24 &src = p.photo;
    // Each output pixel is pulled back to a source point through the inverse, so every output
    // pixel gets a value, with no gaps.
    const Affine back = map.Inverse();
    Picture24 out(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t *d = out.scanLine(y);
        for (int x = 0; x < width; ++x, d += 3) {
            const Point s = back.Apply({double(x), double(y)});
            // With a backdrop, points more than half a pixel beyond the edge pixels get it, its
            // low byte going to the first of the three bytes; with the default -1 they fall
            // through and the clamped lookup repeats the edge.
            if (backdrop >= 0 &&
                (s.x < -0.5 || s.y < -0.5 || s.x > src.width() - 0.5 || s.y > src.height() - 0.5)) {
                d[0] = std::uint8_t(backdrop);
                d[1] = std::uint8_t(backdrop >> 8);
                d[2] = std::uint8_t(backdrop >> 16);
                continue;
            }
            const int x0 = int(std::floor(s.x)), y0 = int(std::floor(s.y));
            // fx and fy are the fractions past the top-left neighbour; e.g. s = (10.25, 4.5) gives
            // pixel (10, 4) weight 0.75·0.5 = 0.375 and pixel (11, 5) weight 0.25·0.5 = 0.125.
            const double fx = s.x - x0, fy = s.y - y0;
            auto at = [&](int xx, int yy) {
                return src.scanLine(std::clamp(yy, 0, src.height() - 1)) +
                       3 * std::clamp(xx, 0, src.width() - 1);
            };
            const std::uint8_t *p00 = at(x0, y0), *p10 = at(x0 + 1, y0), *p01 = at(x0, y0 + 1),
                               *p11 = at(x0 + 1, y0 + 1);
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::lround((1 - fx) * (1 - fy) * p00[c] + fx * (1 - fy) * p10[c] +
                                                (1 - fx) * fy * p01[c] + fx * fy * p11[c]));
        }
    }
    Portrait r{name, std::move(out), p.labels, p.headShare};
    // Labels go forward through the map itself, not through the inverse used for pixels.
    r.labels.leftEye = map.Apply(p.labels.leftEye);
    r.labels.rightEye = map.Apply(p.labels.rightEye);
    r.labels.chin = map.Apply(p.labels.chin);
    if (map.a < 0) // mirrored: the eye on the picture's left is the other one
        std::swap(r.labels.leftEye, r.labels.rightEye);
    return r;
}

Portrait Turned(const Portrait &p, double degrees)
{
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    // Pixel middles sit on whole coordinates, so the centre is (w−1)/2; the shift terms keep (cx,
    // cy) fixed under the turn.
    const double cx = (p.photo.width() - 1) / 2.0, cy = (p.photo.height() - 1) / 2.0;
    // Clockwise on the screen (y down): x' = c x − s y, y' = s x + c y.
    const Affine m{c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy};
    char name[64];
    std::snprintf(name, sizeof name, "%s turned %+.0f", p.name.c_str(), degrees);
    return Warped(p, p.photo.width(), p.photo.height(), m, name);
}

Portrait Mirrored(const Portrait &p)
{
    // x' = w−1−x sends pixel 0 to the last column and back.
    const Affine m{-1, 0, double(p.photo.width() - 1), 0, 1, 0};
    return Warped(p, p.photo.width(), p.photo.height(), m, p.name + " mirrored");
}

Portrait Shrunk(const Portrait &p, double share)
{
    // e.g. a head share of 0.37 brought to 0.25 gives k ≈ 0.68, about the centre, with the edge
    // repeated around it.
    const double k = share / p.headShare;
    const double cx = (p.photo.width() - 1) / 2.0, cy = (p.photo.height() - 1) / 2.0;
    const Affine m{k, 0, cx - k * cx, 0, k, cy - k * cy};
    Portrait r = Warped(p, p.photo.width(), p.photo.height(), m, p.name + " shrunk");
    r.headShare = share;
    return r;
}

Portrait Darkened(const Portrait &p, double factor)
{
    Portrait r = p;
    r.name = p.name + " darkened";
    r.photo = Picture24(p.photo.width(), p.photo.height());
    for (int y = 0; y < p.photo.height(); ++y) {
        const std::uint8_t *s = p.photo.scanLine(y);
        std::uint8_t *d = r.photo.scanLine(y);
        for (int i = 0; i < 3 * p.photo.width(); ++i)
            d[i] = std::uint8_t(std::lround(s[i] * factor));
    }
    return r;
}

Portrait Enlarged(const Portrait &p, int width, int height)
{
    const double kx = double(width) / p.photo.width(), ky = double(height) / p.photo.height();
    // Pixel middles: (i + ½) k − ½.
    const Affine m{kx, 0, (kx - 1) / 2, 0, ky, 0 + (ky - 1) / 2};
    char name[64];
    std::snprintf(name, sizeof name, "%s at %dx%d", p.name.c_str(), width, height);
    return Warped(p, width, height, m, name);
}

} // namespace PortraitCopies
