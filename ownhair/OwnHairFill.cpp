#include "OwnHairFill.h"

#include "OpenCvPicture.h"
#include "SkinTone.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// The skull in the head's frame (face widths, v down from the face's
// centre): as wide as the face at the temples, up to the crown.
constexpr double kSkullV = -0.2, kSkullA = 0.54, kSkullB = 0.86;
// The skin and background sources meet over this much of the outline.
constexpr double kSkullSoftness = 0.06;
// Gaps smaller than this are not split into levels further.
constexpr int kTopSide = 4;
// Tries per search ring for a texture patch; rings widen four times.
constexpr int kTries = 16;
constexpr int kRings = 5;
// Texture beyond this many levels from the smooth layer is an edge.
constexpr int kMostDetail = 14;
// Her skin's colours are read between the eyes and the chin, inside the
// cheeks (face widths, v down from the face's centre); a pixel further
// from them than this many spreads is no skin to fill from.
struct CheekOval
{
    double u, v, a, b;
};
constexpr CheekOval kCheeks{0, 0.08, 0.28, 0.39};
constexpr double kSkinSource = 3.0;

// Smooth colour over the gap: premultiplied colour and known weight
// averaged down a pyramid, then each level filled from the one above.
bool pushPull(const cv::Mat &colour, const cv::Mat &known, cv::Mat &out)
{
    cv::Mat w;
    known.convertTo(w, CV_32F, 1.0 / 255);
    cv::Mat c;
    colour.convertTo(c, CV_32FC3);
    cv::Mat w3;
    cv::merge(std::vector<cv::Mat>{w, w, w}, w3);
    std::vector<cv::Mat> a{c.mul(w3)}, weights{w};
    while (std::min(a.back().rows, a.back().cols) > kTopSide) {
        cv::Mat da, dw;
        cv::pyrDown(a.back(), da);
        cv::pyrDown(weights.back(), dw);
        a.push_back(da);
        weights.push_back(dw);
    }
    cv::Mat filled;
    {
        const cv::Mat &top = a.back(), &tw = weights.back();
        double most = 0;
        cv::minMaxLoc(tw, nullptr, &most);
        if (most <= 1e-6)
            return false;
        // At the top every cell takes the weighted mean of its neighbours
        // so a cell with no known pixel under it still gets a colour.
        cv::Mat sa, sw;
        cv::blur(top, sa, {3, 3}, {-1, -1}, cv::BORDER_REFLECT);
        cv::blur(tw, sw, {3, 3}, {-1, -1}, cv::BORDER_REFLECT);
        const cv::Scalar meanColour = cv::sum(top) / std::max(1e-6, cv::sum(tw)[0]);
        filled = cv::Mat(top.size(), CV_32FC3);
        for (int y = 0; y < top.rows; ++y)
            for (int x = 0; x < top.cols; ++x) {
                const float s = sw.at<float>(y, x);
                const cv::Vec3f v = sa.at<cv::Vec3f>(y, x);
                filled.at<cv::Vec3f>(y, x) =
                    s > 1e-4f ? v / s
                              : cv::Vec3f(float(meanColour[0]), float(meanColour[1]), float(meanColour[2]));
            }
    }
    for (int level = int(a.size()) - 2; level >= 0; --level) {
        cv::Mat up;
        cv::pyrUp(filled, up, a[std::size_t(level)].size());
        const cv::Mat &wl = weights[std::size_t(level)];
        cv::Mat next(up.size(), CV_32FC3);
        for (int y = 0; y < up.rows; ++y) {
            const cv::Vec3f *u = up.ptr<cv::Vec3f>(y);
            const cv::Vec3f *al = a[std::size_t(level)].ptr<cv::Vec3f>(y);
            const float *ww = wl.ptr<float>(y);
            cv::Vec3f *n = next.ptr<cv::Vec3f>(y);
            for (int x = 0; x < up.cols; ++x) {
                const float k = std::min(1.0f, ww[x]);
                n[x] = al[x] + (1.0f - k) * u[x];
            }
        }
        filled = next;
    }
    out = filled;
    return true;
}

// Within the skull's outline, what is not her hair is not all skin: beside
// the jaw and under the ears the wall and the collar show. Taken for skin,
// they would pale the temples the skin is spread over; they are taken for
// the background instead, which they are.
void skinSourcesOnly(const Picture24 &area, const std::vector<std::uint8_t> &unknown, const OwnHairSeed &seed,
                     const PixelRect &box, std::vector<std::uint8_t> &zone)
{
    if (zone.empty())
        return;
    const cv::Mat image = OpenCvPicture::Region(area, cv::Rect(0, 0, box.width, box.height));
    cv::Mat middle(box.height, box.width, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < box.height; ++y) {
        std::uint8_t *m = middle.ptr(y);
        const std::uint8_t *g = unknown.data() + std::size_t(y) * std::size_t(box.width);
        for (int x = 0; x < box.width; ++x) {
            if (g[x])
                continue;
            const FacePoint h = seed.ToHead(box.left + x + 0.5, box.top + y + 0.5);
            const double du = (h.x - kCheeks.u) / kCheeks.a, dv = (h.y - kCheeks.v) / kCheeks.b;
            m[x] = du * du + dv * dv <= 1 ? 255 : 0;
        }
    }
    const SkinTone tone = SkinTone::Measure(image, middle);
    if (!tone.Known())
        return;
    for (int y = 0; y < box.height; ++y) {
        std::uint8_t *z = zone.data() + std::size_t(y) * std::size_t(box.width);
        const std::uint8_t *g = unknown.data() + std::size_t(y) * std::size_t(box.width);
        const std::uint8_t *px = image.ptr(y);
        for (int x = 0; x < box.width; ++x)
            if (z[x] && !g[x] && tone.Distance(px + 3 * x) > kSkinSource)
                z[x] = 0;
    }
}

} // namespace

bool OwnHairFill::Fill(const Picture24 &area, const std::vector<std::uint8_t> &unknown,
                       const std::vector<std::uint8_t> &skin, Picture24 &out)
{
    const int w = area.width(), h = area.height();
    if (area.isNull() || unknown.size() != std::size_t(w) * std::size_t(h))
        return false;
    if (!skin.empty() && skin.size() != unknown.size())
        return false;
    try {
        const cv::Mat hole(h, w, CV_8UC1, const_cast<std::uint8_t *>(unknown.data()));
        const int gap = cv::countNonZero(hole);
        if (gap == 0 || gap == w * h)
            return false;
        const cv::Mat image = OpenCvPicture::Region(area, cv::Rect(0, 0, w, h));
        const cv::Mat known = hole == 0;
        const cv::Mat skinMap =
            skin.empty() ? cv::Mat() : cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t *>(skin.data()));

        // The smooth layer lives on a reduced grid and is read bilinearly.
        const double scale = std::min(1.0, std::sqrt(kBasePixels / (double(w) * h)));
        const cv::Size work(std::max(1, int(std::lround(w * scale))),
                            std::max(1, int(std::lround(h * scale))));
        const double sx = double(work.width) / w, sy = double(work.height) / h;
        // Each source (the skin, the background; or one for all) reduced
        // to the grid in one pass over the pixels: the mean colour of its
        // known pixels under each reduced pixel and the share they cover,
        // so no gap pixel leaks into the rim's reduced pixels.
        const int kinds = skinMap.empty() ? 1 : 2;
        std::vector<int> cellX(std::size_t(w) + 1), firstRow(std::size_t(work.height) + 1);
        for (int x = 0; x < w; ++x)
            cellX[std::size_t(x)] = std::min(int(x * sx), work.width - 1);
        {
            int j = 0;
            for (int y = 0; y < h; ++y)
                while (j <= std::min(int(y * sy), work.height - 1))
                    firstRow[std::size_t(j++)] = y;
            while (j <= work.height)
                firstRow[std::size_t(j++)] = h;
        }
        std::vector<cv::Mat> colours(static_cast<std::size_t>(kinds)),
            shares(static_cast<std::size_t>(kinds));
        for (int k = 0; k < kinds; ++k) {
            colours[std::size_t(k)] = cv::Mat(work, CV_8UC3, cv::Scalar(0, 0, 0));
            shares[std::size_t(k)] = cv::Mat(work, CV_8UC1, cv::Scalar(0));
        }
        cv::parallel_for_(cv::Range(0, work.height), [&](const cv::Range &cells) {
            std::vector<double> sum(std::size_t(work.width) * 4 * std::size_t(kinds));
            std::vector<int> area(std::size_t(work.width));
            for (int j = cells.start; j < cells.end; ++j) {
                std::fill(sum.begin(), sum.end(), 0.0);
                std::fill(area.begin(), area.end(), 0);
                for (int y = firstRow[std::size_t(j)]; y < firstRow[std::size_t(j) + 1]; ++y) {
                    const std::uint8_t *px = image.ptr(y);
                    const std::uint8_t *g = hole.ptr(y);
                    const std::uint8_t *sk = skinMap.empty() ? nullptr : skinMap.ptr(y);
                    for (int x = 0; x < w; ++x) {
                        const int i = cellX[std::size_t(x)];
                        ++area[std::size_t(i)];
                        if (g[x])
                            continue;
                        const int k = sk && sk[x] >= 128 ? 1 : 0;
                        double *a = sum.data() + (std::size_t(i) * std::size_t(kinds) + std::size_t(k)) * 4;
                        a[0] += px[3 * x];
                        a[1] += px[3 * x + 1];
                        a[2] += px[3 * x + 2];
                        a[3] += 1;
                    }
                }
                for (int k = 0; k < kinds; ++k) {
                    const int into = k; // the background first, the skin second
                    cv::Vec3b *c = colours[std::size_t(into)].ptr<cv::Vec3b>(j);
                    std::uint8_t *r = shares[std::size_t(into)].ptr(j);
                    for (int i = 0; i < work.width; ++i) {
                        const double *a =
                            sum.data() + (std::size_t(i) * std::size_t(kinds) + std::size_t(k)) * 4;
                        if (a[3] <= 0 || area[std::size_t(i)] == 0)
                            continue;
                        c[i] = cv::Vec3b(cv::saturate_cast<std::uint8_t>(a[0] / a[3]),
                                         cv::saturate_cast<std::uint8_t>(a[1] / a[3]),
                                         cv::saturate_cast<std::uint8_t>(a[2] / a[3]));
                        r[i] = cv::saturate_cast<std::uint8_t>(255.0 * a[3] / area[std::size_t(i)]);
                    }
                }
            }
        });
        cv::Mat base;
        if (skinMap.empty()) {
            if (!pushPull(colours[0], shares[0], base))
                return false;
        } else {
            cv::Mat fromSkin, fromBack;
            const bool haveSkin = pushPull(colours[1], shares[1], fromSkin);
            const bool haveBack = pushPull(colours[0], shares[0], fromBack);
            if (!haveSkin && !haveBack)
                return false;
            if (!haveSkin)
                base = fromBack;
            else if (!haveBack)
                base = fromSkin;
            else {
                cv::Mat t, t3;
                cv::resize(skinMap, t, work, 0, 0, cv::INTER_AREA);
                t.convertTo(t, CV_32F, 1.0 / 255);
                cv::merge(std::vector<cv::Mat>{t, t, t}, t3);
                base = fromSkin.mul(t3) + fromBack.mul(cv::Scalar(1, 1, 1) - t3);
            }
        }
        auto baseAt = [&](int x, int y) {
            const float gx = std::clamp(float((x + 0.5) * sx - 0.5), 0.0f, float(work.width - 1));
            const float gy = std::clamp(float((y + 0.5) * sy - 0.5), 0.0f, float(work.height - 1));
            const int x0 = int(gx), y0 = int(gy);
            const int x1 = std::min(x0 + 1, work.width - 1), y1 = std::min(y0 + 1, work.height - 1);
            const float fx = gx - float(x0), fy = gy - float(y0);
            const cv::Vec3f top = base.at<cv::Vec3f>(y0, x0) * (1 - fx) + base.at<cv::Vec3f>(y0, x1) * fx;
            const cv::Vec3f bottom = base.at<cv::Vec3f>(y1, x0) * (1 - fx) + base.at<cv::Vec3f>(y1, x1) * fx;
            return top * (1 - fy) + bottom * fy;
        };

        // A small area's smooth layer is all but the photo itself: its
        // texture is measured against a blur of a couple of pixels instead.
        // Texture patches, as wide as a few reduced pixels and no narrower
        // than the mottle of a backdrop.
        const int step = std::max(12, int(std::lround(3 / scale)));
        // Both are read at every filled pixel, so they are laid out at full
        // size once (the reduced grid's pixel centres kept).
        cv::Mat baseFull, baseBytes;
        base.convertTo(baseBytes, CV_8UC3);
        cv::resize(baseBytes, baseFull, image.size(), 0, 0, cv::INTER_LINEAR);
        cv::Mat smoothFull;
        if (scale > 0.5)
            cv::GaussianBlur(image, smoothFull, {0, 0}, step / 3.0);
        else
            smoothFull = baseFull;

        // The fine texture: a known pixel less the smooth layer there, taken
        // in patches as wide as a few reduced pixels, overlapping by half
        // with weights that add up to one.
        const int side = 2 * step;
        cv::Mat knownSum;
        cv::integral(known / 255, knownSum, CV_32S);
        auto allKnown = [&](int x, int y) {
            if (x < 0 || y < 0 || x + side > w || y + side > h)
                return false;
            const int n = knownSum.at<int>(y + side, x + side) - knownSum.at<int>(y, x + side) -
                          knownSum.at<int>(y + side, x) + knownSum.at<int>(y, x);
            return n == side * side;
        };
        std::vector<float> taper(static_cast<std::size_t>(side));
        for (int i = 0; i < side; ++i) {
            const double v = std::sin(3.14159265358979 * (i + 0.5) / side);
            taper[std::size_t(i)] = float(v * v);
        }
        // Window (i, j) covers pixels from (i - 1) x step and (j - 1) x step.
        const int across = w / step + 2, down = h / step + 2;
        const auto skinAt = [&](int x, int y) {
            if (skinMap.empty())
                return true;
            return skinMap.at<std::uint8_t>(std::clamp(y, 0, h - 1), std::clamp(x, 0, w - 1)) >= 128;
        };
        std::vector<cv::Point> sources(std::size_t(across) * std::size_t(down), cv::Point(-1, -1));
        cv::parallel_for_(cv::Range(0, across * down), [&](const cv::Range &range) {
            for (int i = range.start; i < range.end; ++i) {
                const int wx = (i % across - 1) * step, wy = (i / across - 1) * step;
                const int x0 = std::max(0, wx), y0 = std::max(0, wy);
                const int x1 = std::min(w, wx + side), y1 = std::min(h, wy + side);
                if (x1 <= x0 || y1 <= y0)
                    continue;
                const int n = (x1 - x0) * (y1 - y0) - (knownSum.at<int>(y1, x1) - knownSum.at<int>(y0, x1) -
                                                       knownSum.at<int>(y1, x0) + knownSum.at<int>(y0, x0));
                if (n == 0)
                    continue;
                cv::RNG rng(std::uint64_t(0x9E3779B97F4A7C15ull ^ (std::uint64_t(wx + 65536) << 20) ^
                                          std::uint64_t(wy + 65536)));
                const cv::Vec3f want = baseAt(wx + step, wy + step);
                const bool wantSkin = skinAt(wx + step, wy + step);
                double best = 1e30;
                cv::Point found(-1, -1);
                for (int ring = 0, reach = 2 * side; ring < kRings && found.x < 0; ++ring, reach *= 4)
                    for (int t = 0; t < kTries; ++t) {
                        const int px = wx + rng.uniform(-reach, reach + 1);
                        const int py = wy + rng.uniform(-reach, reach + 1);
                        if (!allKnown(px, py))
                            continue;
                        if (!skinMap.empty() && skinAt(px + step, py + step) != wantSkin)
                            continue;
                        const cv::Vec3f d = baseAt(px + step, py + step) - want;
                        const double cost =
                            d.dot(d) + 0.001 * (double(px - wx) * (px - wx) + double(py - wy) * (py - wy));
                        if (cost < best) {
                            best = cost;
                            found = {px, py};
                        }
                    }
                sources[std::size_t(i)] = found;
            }
        });

        Picture24 result = area;
        result.detach(); // both threads write into it
        cv::parallel_for_(cv::Range(0, h), [&](const cv::Range &rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const std::uint8_t *g = hole.ptr(y);
                std::uint8_t *px = result.scanLine(y);
                const int j = y / step + 1; // the lower of the two windows down
                for (int x = 0; x < w; ++x) {
                    if (!g[x])
                        continue;
                    cv::Vec3f v = cv::Vec3f(baseFull.at<cv::Vec3b>(y, x));
                    const int i = x / step + 1;
                    for (int dj = -1; dj <= 0; ++dj)
                        for (int di = -1; di <= 0; ++di) {
                            const int wi = i + di, wj = j + dj;
                            if (wi < 0 || wj < 0 || wi >= across || wj >= down)
                                continue;
                            const cv::Point src =
                                sources[std::size_t(wj) * std::size_t(across) + std::size_t(wi)];
                            if (src.x < 0)
                                continue;
                            const int ox = x - (wi - 1) * step, oy = y - (wj - 1) * step;
                            const int qx = src.x + ox, qy = src.y + oy;
                            const cv::Vec3b a = image.at<cv::Vec3b>(qy, qx),
                                            b = smoothFull.at<cv::Vec3b>(qy, qx);
                            // Grain and mottle, not the edges of what lies
                            // there (an eye, a tooth's shine).
                            const cv::Vec3f detail(float(std::clamp(a[0] - b[0], -kMostDetail, kMostDetail)),
                                                   float(std::clamp(a[1] - b[1], -kMostDetail, kMostDetail)),
                                                   float(std::clamp(a[2] - b[2], -kMostDetail, kMostDetail)));
                            v += taper[std::size_t(ox)] * taper[std::size_t(oy)] * detail;
                        }
                    for (int c = 0; c < 3; ++c)
                        px[3 * x + c] = cv::saturate_cast<std::uint8_t>(v[c]);
                }
            }
        });
        out = std::move(result);
        return true;
    } catch (const cv::Exception &) {
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::vector<std::uint8_t> OwnHairFill::SkullZone(const OwnHairSeed &seed, const PixelRect &box)
{
    std::vector<std::uint8_t> zone(std::size_t(std::max(0, box.width)) *
                                   std::size_t(std::max(0, box.height)));
    if (zone.empty() || !seed.IsUsable())
        return zone;
    // The head's frame is the photo's turned and scaled: each step along
    // a line of pixels moves the same amount in it.
    const FacePoint origin = seed.ToHead(box.left + 0.5, box.top + 0.5);
    const FacePoint right = seed.ToHead(box.left + 1.5, box.top + 0.5);
    const FacePoint down = seed.ToHead(box.left + 0.5, box.top + 1.5);
    // In units of the outline's half axes, so a line is a few products.
    const float ux = float((right.x - origin.x) / kSkullA), vx = float((right.y - origin.y) / kSkullB);
    const float uy = float((down.x - origin.x) / kSkullA), vy = float((down.y - origin.y) / kSkullB);
    const float u0 = float(origin.x / kSkullA), v0 = float((origin.y - kSkullV) / kSkullB);
    const float k = float(kSkullA / kSkullSoftness);
    cv::parallel_for_(cv::Range(0, box.height), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            std::uint8_t *line = zone.data() + std::size_t(y) * std::size_t(box.width);
            const float ur = u0 + float(y) * uy, vr = v0 + float(y) * vy;
            for (int x = 0; x < box.width; ++x) {
                const float du = ur + float(x) * ux, dv = vr + float(x) * vx;
                // Distance outside the outline, roughly in face widths.
                const float t = std::clamp(0.5f - (std::sqrt(du * du + dv * dv) - 1) * k, 0.0f, 1.0f);
                line[x] = std::uint8_t(255 * t + 0.5f);
            }
        }
    });
    return zone;
}

Picture24 OwnHairFill::Hide(const Picture24 &photo, const HairMatte &hair, const HairMatte &covered,
                            const OwnHairSeed *seed)
{
    const HidePatch patch = Hiding(photo, hair, covered, seed);
    if (patch.IsEmpty())
        return photo;
    Picture24 out = photo;
    LayOver(patch, out);
    return out;
}

void OwnHairFill::LayOver(const HidePatch &patch, Picture24 &target, int left, int top)
{
    if (patch.IsEmpty() || target.isNull())
        return;
    const int x0 = std::max(patch.box.left, left), y0 = std::max(patch.box.top, top);
    const int x1 = std::min(patch.box.left + patch.box.width, left + target.width());
    const int y1 = std::min(patch.box.top + patch.box.height, top + target.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    target.detach();
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t *k = patch.weight.data() +
                                std::size_t(y - patch.box.top) * std::size_t(patch.box.width) +
                                std::size_t(x0 - patch.box.left);
        const std::uint8_t *f = patch.pixels.scanLine(y - patch.box.top) + 3 * (x0 - patch.box.left);
        std::uint8_t *o = target.scanLine(y - top) + 3 * (x0 - left);
        for (int i = 0; i < x1 - x0; ++i) {
            const int t = k[i];
            if (t == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                const int a = o[3 * i + c], b = f[3 * i + c];
                o[3 * i + c] = std::uint8_t(a + ((b - a) * t + (b >= a ? 127 : -127)) / 255);
            }
        }
    }
}

HidePatch OwnHairFill::Hiding(const Picture24 &photo, const HairMatte &hair, const HairMatte &covered,
                              const OwnHairSeed *seed)
{
    if (photo.isNull() || hair.IsEmpty() || hair.photoWidth != photo.width() ||
        hair.photoHeight != photo.height())
        return {};
    // Room around the hair to fill from.
    const int margin = std::max(16, std::max(hair.box.width, hair.box.height) / 6);
    const int left = std::max(0, hair.box.left - margin), top = std::max(0, hair.box.top - margin);
    const int right = std::min(photo.width(), hair.box.left + hair.box.width + margin);
    const int bottom = std::min(photo.height(), hair.box.top + hair.box.height + margin);
    const PixelRect box{left, top, right - left, bottom - top};
    if (box.width <= 0 || box.height <= 0)
        return {};

    // Her hair's rim carries its colour a pixel or two beyond the matte.
    const int spread = std::max(1, std::max(photo.width(), photo.height()) / 1000);
    cv::Mat gap(box.height, box.width, CV_8UC1);
    std::vector<float> weight(std::size_t(box.width) * std::size_t(box.height), 0.0f);
    std::atomic<bool> seen{false};
    cv::parallel_for_(cv::Range(0, box.height), [&](const cv::Range &rows) {
        bool some = false;
        for (int y = rows.start; y < rows.end; ++y) {
            std::uint8_t *g = gap.ptr(y);
            float *wl = weight.data() + std::size_t(y) * std::size_t(box.width);
            const int py = box.top + y;
            const bool inHair = py >= hair.box.top && py < hair.box.top + hair.box.height;
            for (int x = 0; x < box.width; ++x) {
                const int px = box.left + x;
                const int a = inHair && px >= hair.box.left && px < hair.box.left + hair.box.width
                                  ? hair.Line(py)[px - hair.box.left]
                                  : 0;
                g[x] = a > 0 ? 255 : 0;
                if (a == 0) {
                    wl[x] = 0;
                    continue;
                }
                const int c = covered.IsEmpty() ? 0 : covered.At(px, py);
                // Her hair goes wholly where it shows at all, and is kept
                // only well inside the new hair, whose rim lets the photo
                // through.
                const float her = std::clamp(a / 96.0f, 0.0f, 1.0f);
                const float under = std::clamp((c - 160) / 95.0f, 0.0f, 1.0f);
                wl[x] = her * (1 - under);
                some = some || wl[x] > 0;
            }
        }
        if (some)
            seen = true;
    });
    const bool any = seen;
    if (!any)
        return {};
    cv::dilate(gap, gap, cv::getStructuringElement(cv::MORPH_RECT, {4 * spread + 1, 4 * spread + 1}));
    std::vector<std::uint8_t> unknown(gap.total());
    std::memcpy(unknown.data(), gap.data, unknown.size());
    std::vector<std::uint8_t> zone = seed ? SkullZone(*seed, box) : std::vector<std::uint8_t>();

    Picture24 area(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        std::copy_n(photo.scanLine(box.top + y) + 3 * box.left, 3 * box.width, area.scanLine(y));
    if (seed)
        skinSourcesOnly(area, unknown, *seed, box, zone);
    Picture24 filled;
    if (!Fill(area, unknown, zone, filled))
        return {};

    // The dilated rim is filled as well: take it in with the matte's soft
    // edge spread over it.
    cv::Mat soft(box.height, box.width, CV_32F, weight.data());
    cv::Mat rim = gap.clone();
    const cv::Mat round = cv::getStructuringElement(cv::MORPH_RECT, {2 * spread + 1, 2 * spread + 1});
    cv::dilate(soft, soft, round);
    cv::GaussianBlur(soft, soft, {0, 0}, std::max(0.5, spread * 0.5));
    HidePatch patch;
    patch.box = box;
    patch.pixels = std::move(filled);
    patch.weight.assign(std::size_t(box.width) * std::size_t(box.height), 0);
    for (int y = 0; y < box.height; ++y) {
        const float *k = soft.ptr<float>(y);
        const std::uint8_t *g = rim.ptr(y);
        std::uint8_t *w = patch.weight.data() + std::size_t(y) * std::size_t(box.width);
        for (int x = 0; x < box.width; ++x)
            if (g[x] && k[x] > 0)
                w[x] = std::uint8_t(255 * std::min(1.0f, k[x]) + 0.5f);
    }
    return patch;
}
