#include "OwnHairMask.h"

#include "OpenCvPicture.h"
#include "Picture24.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

namespace {

// Regions of the head in its own frame (face widths from the face box's
// centre, v down). The skin oval sits between the eyes and the chin, inside
// the cheeks; the head oval reaches over the crown and past the ears.
struct Oval
{
    double u, v, a, b;
    double Reach(const FacePoint &p) const
    {
        const double du = (p.x - u) / a, dv = (p.y - v) / b;
        return du * du + dv * dv;
    }
};
constexpr Oval kSkin{0, 0.08, 0.36, 0.5};
constexpr Oval kHead{0, -0.22, 0.86, 1.02};
// What the search looks at around the face, face widths: long hair falls
// past the chin, big hair stands out beside the head.
constexpr double kCropSide = 1.55, kCropTop = 1.9, kCropBottom = 2.1;
// Photo border taken for background, share of the photo's shorter side.
constexpr double kBorderShare = 0.015;
constexpr int kCutIterations = 3;
// Less hair than this share of the face box is no head of hair.
constexpr double kLeastHair = 0.18;
// Colour distance (in spreads of her skin's colours) within which a pixel
// around the face is taken for skin at first.
constexpr double kSkinDistance = 3.0;
// How far above the brows a forehead reaches, face widths.
constexpr double kForehead = 0.3;
// The crown's band: face widths above the brows, and half its width.
constexpr double kCrownTop = 0.65, kCrownBottom = 0.3, kCrownHalfWidth = 0.3;
// Less of it found to be hair than this: bald, or a hat.
constexpr double kLeastCrown = 0.6;
// The band where hair meets the face: how far over the brows it reaches,
// and where the eyes lie below the brows (face widths); less of it found to
// be hair than kLeastHairline: a hat.
constexpr double kHairlineReach = 0.3, kEyesBelowBrows = 0.15;
constexpr double kLeastHairline = 0.25;
// The face box's side margin that hair may cover (face widths).
constexpr double kCheekMargin = 0.1;
// Colour distance within which a pixel of the face box is bare skin.
constexpr double kBareSkin = 2.5;
// Hair whose colours the surround shares this much is not told apart.
constexpr double kMostOverlap = 0.55;
constexpr int kTile = 128;

struct Frame
{
    const OwnHairSeed &seed;
    cv::Rect crop; // photo pixels
    double scale;  // work pixels per photo pixel
    FacePoint Head(int x, int y) const
    {
        return seed.ToHead(crop.x + (x + 0.5) / scale, crop.y + (y + 0.5) / scale);
    }
};

cv::Rect headCrop(const OwnHairSeed &seed, int width, int height)
{
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const auto &[u, v] : std::array<std::pair<double, double>, 4>{{{-kCropSide, -kCropTop},
                                                                        {kCropSide, -kCropTop},
                                                                        {-kCropSide, kCropBottom},
                                                                        {kCropSide, kCropBottom}}}) {
        const FacePoint p = seed.FromHead(u, v);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const int left = int(std::clamp(std::floor(x0), 0.0, double(width)));
    const int top = int(std::clamp(std::floor(y0), 0.0, double(height)));
    const int right = int(std::clamp(std::ceil(x1), 0.0, double(width)));
    const int bottom = int(std::clamp(std::ceil(y1), 0.0, double(height)));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The colours of her skin, from the middle of the face (the darkest and
// lightest pixels, eyes, brows, teeth, left out).
struct SkinColours
{
    cv::Vec3d mean;
    cv::Matx33d inverse;
    bool known = false;

    double Distance(const std::uint8_t *bgr) const
    {
        const cv::Vec3d d(bgr[0] - mean[0], bgr[1] - mean[1], bgr[2] - mean[2]);
        return std::sqrt((d.t() * (inverse * d))(0));
    }
};

SkinColours skinColours(const cv::Mat &work, const Frame &f)
{
    std::vector<cv::Vec3d> samples;
    std::vector<int> light;
    for (int y = 0; y < work.rows; ++y)
        for (int x = 0; x < work.cols; ++x)
            if (kSkin.Reach(f.Head(x, y)) <= 0.6) {
                const std::uint8_t *p = work.ptr(y) + 3 * x;
                samples.emplace_back(p[0], p[1], p[2]);
                light.push_back(p[0] + 2 * p[1] + p[2]);
            }
    SkinColours s;
    if (samples.size() < 30)
        return s;
    std::vector<int> sorted = light;
    std::sort(sorted.begin(), sorted.end());
    const int low = sorted[sorted.size() / 5], high = sorted[sorted.size() * 19 / 20];
    cv::Vec3d sum(0, 0, 0);
    cv::Matx33d square = cv::Matx33d::zeros();
    double n = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (light[i] >= low && light[i] <= high) {
            sum += samples[i];
            square += samples[i] * samples[i].t();
            n += 1;
        }
    if (n < 20)
        return s;
    s.mean = sum / n;
    cv::Matx33d covariance = square * (1.0 / n) - s.mean * s.mean.t();
    // Never tighter than a few levels each way: a flat-lit face would
    // otherwise take every other shade for not skin.
    for (int i = 0; i < 3; ++i)
        covariance(i, i) += 16;
    s.inverse = covariance.inv();
    s.known = true;
    return s;
}

// The starting labels of the graph cut.
cv::Mat trimap(const Frame &f, const cv::Mat &work, const SkinColours &skin, int photoWidth, int photoHeight)
{
    const cv::Size size = work.size();
    const double brows = f.seed.ToHead(f.seed.face.centerX(), f.seed.face.y).y;
    cv::Mat mask(size, CV_8UC1);
    const double border = std::max(2.0, kBorderShare * std::min(photoWidth, photoHeight));
    std::vector<cv::Point> hull;
    if (f.seed.landmarks.size() == std::size_t(OwnHairSeed::kLandmarks)) {
        // Jaw and brows close the face; everything inside is skin, eyes and
        // mouth. The brows are lifted a little: hair never starts on them.
        std::vector<cv::Point> points;
        for (int i = 0; i < 27; ++i) {
            const FacePoint &p = f.seed.landmarks[std::size_t(i)];
            const double lift = i >= 17 ? 0.03 * f.seed.Unit() : 0;
            points.emplace_back(int(std::lround((p.x - f.crop.x) * f.scale)),
                                int(std::lround((p.y - lift - f.crop.y) * f.scale)));
        }
        cv::convexHull(points, hull);
    }
    for (int y = 0; y < size.height; ++y) {
        std::uint8_t *m = mask.ptr(y);
        const double py = f.crop.y + (y + 0.5) / f.scale;
        for (int x = 0; x < size.width; ++x) {
            const double px = f.crop.x + (x + 0.5) / f.scale;
            const FacePoint h = f.Head(x, y);
            std::uint8_t label = cv::GC_PR_BGD;
            if (px < border || py < border || px > photoWidth - border || py > photoHeight - border)
                label = cv::GC_BGD;
            else if (kSkin.Reach(h) <= 1)
                label = cv::GC_BGD;
            else if (kHead.Reach(h) <= 1 && h.y < 0.55) {
                // Skin-coloured pixels around the face start out as skin: a
                // forehead, an ear, a bare temple. The cut turns them into
                // hair if the rest of the hair says so.
                const bool skinLike = skin.known && skin.Distance(work.ptr(y) + 3 * x) < kSkinDistance;
                label = skinLike || (h.y > brows - kForehead && std::abs(h.x) < 0.4) ? cv::GC_PR_BGD
                                                                                     : cv::GC_PR_FGD;
                if (skinLike && h.y > brows - kForehead && std::abs(h.x) < 0.45)
                    label = cv::GC_BGD;
            }
            m[x] = label;
        }
    }
    if (!hull.empty())
        cv::fillConvexPoly(mask, hull, cv::Scalar(cv::GC_BGD));
    return mask;
}

// The hair joined to the head: pieces of like colour elsewhere in the
// picture (a flag, a curtain) are not hers. Small holes inside are.
cv::Mat keepHead(const cv::Mat &hair, const Frame &f)
{
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(hair, labels, stats, centroids, 8, CV_32S);
    std::vector<char> keep(std::size_t(n), 0);
    for (int y = 0; y < hair.rows; ++y) {
        const int *l = labels.ptr<int>(y);
        for (int x = 0; x < hair.cols; ++x)
            if (l[x] > 0 && !keep[std::size_t(l[x])]) {
                const FacePoint h = f.Head(x, y);
                if (kHead.Reach(h) <= 1 && kSkin.Reach(h) > 1 && h.y < 0.3)
                    keep[std::size_t(l[x])] = 1;
            }
    }
    cv::Mat out(hair.size(), CV_8UC1);
    for (int y = 0; y < hair.rows; ++y) {
        const int *l = labels.ptr<int>(y);
        std::uint8_t *o = out.ptr(y);
        for (int x = 0; x < hair.cols; ++x)
            o[x] = keep[std::size_t(l[x])] ? 255 : 0;
    }
    cv::Mat holes = 255 - out;
    const int m = cv::connectedComponentsWithStats(holes, labels, stats, centroids, 4, CV_32S);
    const int smallHole = std::max(4, int(0.002 * hair.total()));
    for (int i = 1; i < m; ++i) {
        const int *s = stats.ptr<int>(i);
        const bool touches = s[cv::CC_STAT_LEFT] == 0 || s[cv::CC_STAT_TOP] == 0 ||
                             s[cv::CC_STAT_LEFT] + s[cv::CC_STAT_WIDTH] == hair.cols ||
                             s[cv::CC_STAT_TOP] + s[cv::CC_STAT_HEIGHT] == hair.rows;
        if (!touches && s[cv::CC_STAT_AREA] <= smallHole)
            out.setTo(255, labels == i);
    }
    return out;
}

// Share of the band over the forehead (where the crown's hair lies on any
// haircut) that was found to be hair: skin there is a bald head, and a hat
// sits there instead of hair.
double crownShare(const cv::Mat &hair, const Frame &f)
{
    const double top = f.seed.ToHead(f.seed.face.centerX(), f.seed.face.y).y;
    int inBand = 0, found = 0;
    for (int y = 0; y < hair.rows; ++y)
        for (int x = 0; x < hair.cols; ++x) {
            const FacePoint h = f.Head(x, y);
            if (std::abs(h.x) < kCrownHalfWidth && h.y > top - kCrownTop && h.y < top - kCrownBottom) {
                ++inBand;
                found += hair.at<std::uint8_t>(y, x) != 0;
            }
        }
    return inBand ? double(found) / inBand : 0;
}

// Share of the band around the top of the face (over the brows, and beside
// the face down to the eyes) found to be hair. Hair, however short, reaches
// the face there; what is found only higher up, with no hair between it and
// the face, is a hat or a cap.
double hairlineShare(const cv::Mat &hair, const Frame &f)
{
    const double top = f.seed.ToHead(f.seed.face.centerX(), f.seed.face.y).y;
    const double eyes = top + kEyesBelowBrows;
    int inBand = 0, found = 0;
    for (int y = 0; y < hair.rows; ++y)
        for (int x = 0; x < hair.cols; ++x) {
            const FacePoint h = f.Head(x, y);
            const double side = std::abs(h.x);
            const bool over = side < 0.55 && h.y > top - kHairlineReach && h.y < top;
            const bool beside = side >= 0.5 && side < 0.7 && h.y >= top && h.y < eyes;
            if (over || beside) {
                ++inBand;
                found += hair.at<std::uint8_t>(y, x) != 0;
            }
        }
    return inBand ? double(found) / inBand : 0;
}

// Share of their colours hair and surround have in common (0 .. 1).
double colourOverlap(const cv::Mat &work, const cv::Mat &hair, const cv::Mat &surround)
{
    std::array<double, 512> h{}, s{};
    double nh = 0, ns = 0;
    for (int y = 0; y < work.rows; ++y) {
        const std::uint8_t *p = work.ptr(y), *a = hair.ptr(y), *b = surround.ptr(y);
        for (int x = 0; x < work.cols; ++x, p += 3) {
            const int bin = (p[0] >> 5) | ((p[1] >> 5) << 3) | ((p[2] >> 5) << 6);
            if (a[x]) {
                h[std::size_t(bin)] += 1;
                nh += 1;
            } else if (b[x]) {
                s[std::size_t(bin)] += 1;
                ns += 1;
            }
        }
    }
    if (nh == 0 || ns == 0)
        return 0;
    double common = 0;
    for (std::size_t i = 0; i < h.size(); ++i)
        common += std::min(h[i] / nh, s[i] / ns);
    return common;
}

bool usable(const BrushStroke &stroke)
{
    if (stroke.points.empty() || !std::isfinite(stroke.radius) || stroke.radius <= 0 || stroke.radius > 2000)
        return false;
    return std::all_of(stroke.points.begin(), stroke.points.end(), [](const StrokePoint &p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < 1e7 && std::abs(p.y) < 1e7;
    });
}

PixelRect unite(const PixelRect &a, const PixelRect &b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

PixelRect strokeBounds(const BrushStroke &stroke, int width, int height)
{
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const StrokePoint &p : stroke.points) {
        x0 = std::min(x0, p.x - stroke.radius - 1);
        x1 = std::max(x1, p.x + stroke.radius + 1);
        y0 = std::min(y0, p.y - stroke.radius - 1);
        y1 = std::max(y1, p.y + stroke.radius + 1);
    }
    const int left = int(std::clamp(std::floor(x0), 0.0, double(width)));
    const int top = int(std::clamp(std::floor(y0), 0.0, double(height)));
    const int right = int(std::clamp(std::ceil(x1), 0.0, double(width)));
    const int bottom = int(std::clamp(std::ceil(y1), 0.0, double(height)));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

} // namespace

OwnHairMask::OwnHairMask(int photoWidth, int photoHeight, Doubt doubt)
    : m_width(std::max(0, photoWidth)), m_height(std::max(0, photoHeight)), m_doubt(doubt)
{
    m_found.photoWidth = m_width;
    m_found.photoHeight = m_height;
}

OwnHairMask OwnHairMask::FromFound(HairMatte found)
{
    OwnHairMask mask(found.photoWidth, found.photoHeight, found.IsEmpty() ? Doubt::TooLittle : Doubt::None);
    if (!found.IsEmpty())
        mask.m_found = std::move(found);
    return mask;
}

OwnHairMask OwnHairMask::Find(const Picture24 &photo, const OwnHairSeed &seed)
{
    OwnHairMask result(photo.width(), photo.height(), Doubt::NoFace);
    if (photo.isNull() || !seed.IsUsable())
        return result;
    const double cx = seed.face.centerX(), cy = seed.face.centerY();
    if (cx < 0 || cy < 0 || cx >= photo.width() || cy >= photo.height())
        return result;
    try {
        const cv::Rect crop = headCrop(seed, photo.width(), photo.height());
        if (crop.width < 8 || crop.height < 8)
            return result;
        const double scale = std::min(1.0, std::sqrt(kWorkPixels / (double(crop.width) * crop.height)));
        const cv::Size workSize(std::max(8, int(std::lround(crop.width * scale))),
                                std::max(8, int(std::lround(crop.height * scale))));
        const Frame frame{seed, crop, workSize.width / double(crop.width)};
        const cv::Mat work = OpenCvPicture::Reduced(photo, crop, workSize);

        const SkinColours skin = skinColours(work, frame);
        cv::Mat labels = trimap(frame, work, skin, photo.width(), photo.height());
        cv::Mat bgdModel, fgdModel;
        cv::grabCut(work, labels, cv::Rect(), bgdModel, fgdModel, kCutIterations, cv::GC_INIT_WITH_MASK);
        cv::Mat hair = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
        cv::morphologyEx(hair, hair, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
        hair = keepHead(hair, frame);

        const double faceArea = seed.face.width * seed.face.height * frame.scale * frame.scale;
        if (cv::countNonZero(hair) < kLeastHair * faceArea || crownShare(hair, frame) < kLeastCrown ||
            hairlineShare(hair, frame) < kLeastHairline) {
            result.m_doubt = Doubt::TooLittle;
            return result;
        }
        // The surround: what the cut left outside the head, skin not counted.
        const cv::Mat surround = ~hair;
        cv::Mat face(workSize, CV_8UC1);
        for (int y = 0; y < workSize.height; ++y)
            for (int x = 0; x < workSize.width; ++x)
                face.at<std::uint8_t>(y, x) = kSkin.Reach(frame.Head(x, y)) <= 1.6 ? 255 : 0;
        const double overlap = colourOverlap(work, hair, surround & ~face);
        if (overlap > kMostOverlap) {
            result.m_doubt = Doubt::LikeSurround;
            return result;
        }

        // The edge at full size: the cut's outline, enlarged, filtered with
        // the photo as guide, only in tiles the outline passes through.
        HairMatte matte;
        matte.photoWidth = photo.width();
        matte.photoHeight = photo.height();
        matte.box = {crop.x, crop.y, crop.width, crop.height};
        matte.alpha.assign(std::size_t(crop.width) * std::size_t(crop.height), 0);
        cv::Mat alpha(crop.height, crop.width, CV_8UC1, matte.alpha.data());
        const int radius = std::max(2, int(std::lround(1.5 / frame.scale)));
        const double eps = 1e-3 * 255.0 * 255.0;
        const int tilesAcross = (crop.width + kTile - 1) / kTile,
                  tilesDown = (crop.height + kTile - 1) / kTile;
        cv::parallel_for_(cv::Range(0, tilesAcross * tilesDown), [&](const cv::Range &range) {
            for (int i = range.start; i < range.end; ++i) {
                const int tx = (i % tilesAcross) * kTile, ty = (i / tilesAcross) * kTile;
                const cv::Rect t(tx, ty, std::min(kTile, crop.width - tx), std::min(kTile, crop.height - ty));
                // The cut's pixels under the tile, one more each way: all
                // hair or none leaves nothing to refine.
                const cv::Rect under =
                    cv::Rect(int(std::floor(t.x * frame.scale)) - 1, int(std::floor(t.y * frame.scale)) - 1,
                             int(std::ceil(t.width * frame.scale)) + 3,
                             int(std::ceil(t.height * frame.scale)) + 3) &
                    cv::Rect(0, 0, hair.cols, hair.rows);
                double lo = 0, hi = 0;
                cv::minMaxLoc(hair(under), &lo, &hi);
                if (hi == 0)
                    continue;
                if (lo == 255) {
                    alpha(t).setTo(255);
                    continue;
                }
                const cv::Rect w =
                    ((t + cv::Size(4 * radius, 4 * radius)) - cv::Point(2 * radius, 2 * radius)) &
                    cv::Rect(0, 0, crop.width, crop.height);
                // The cut enlarged to the tile: pixel centres mapped exactly.
                const cv::Matx23d toWork(frame.scale, 0, (w.x + 0.5) * frame.scale - 0.5, 0, frame.scale,
                                         (w.y + 0.5) * frame.scale - 0.5);
                cv::Mat cut, src, out;
                cv::warpAffine(hair, cut, toWork, w.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                               cv::BORDER_REPLICATE);
                cut.convertTo(src, CV_32F, 1.0 / 255);
                const cv::Mat guide =
                    OpenCvPicture::Region(photo, cv::Rect(crop.x + w.x, crop.y + w.y, w.width, w.height));
                cv::ximgproc::guidedFilter(guide, src, out, radius, eps);
                out(t - w.tl()).convertTo(alpha(t), CV_8U, 255);
            }
        });
        // Certain skin stays uncovered whatever the filter spread onto it,
        // and near-certain values are made certain so the rest stays clean.
        for (int y = 0; y < crop.height; ++y) {
            std::uint8_t *a = alpha.ptr(y);
            for (int x = 0; x < crop.width; ++x) {
                if (a[x] < 10)
                    a[x] = 0;
                else if (a[x] > 245)
                    a[x] = 255;
            }
        }
        const cv::Rect faceBox =
            cv::Rect(int(seed.face.x - seed.face.width), int(seed.face.y - seed.face.height),
                     int(3 * seed.face.width), int(3 * seed.face.height)) &
            cv::Rect(crop.x, crop.y, crop.width, crop.height);
        // Below the eyes, the face box (less a margin at its sides, where
        // hair may lie over the cheeks' rim) holds no hair either.
        const double brows = seed.ToHead(seed.face.centerX(), seed.face.y).y;
        const double chin = seed.ToHead(seed.face.centerX(), seed.face.y + seed.face.height).y;
        const double roll = seed.Roll(), c = std::cos(roll) / seed.Unit(), sn = std::sin(roll) / seed.Unit();
        for (int y = faceBox.y; y < faceBox.y + faceBox.height; ++y) {
            std::uint8_t *a = alpha.ptr(y - crop.y);
            const double dy = y + 0.5 - seed.face.centerY();
            const std::uint8_t *photoLine = photo.scanLine(y);
            for (int x = faceBox.x; x < faceBox.x + faceBox.width; ++x) {
                const double dx = x + 0.5 - seed.face.centerX();
                const FacePoint h{dx * c + dy * sn, -dx * sn + dy * c};
                const bool face =
                    std::abs(h.x) < 0.5 - kCheekMargin && h.y > brows + kEyesBelowBrows && h.y < chin;
                // Within the face box, what has her skin's colour is skin:
                // the filter's spread from the fringe's tips stops there.
                const bool bare = std::abs(h.x) < 0.5 && h.y > brows - kForehead && h.y < chin &&
                                  skin.known && skin.Distance(photoLine + 3 * x) < kBareSkin;
                if (face || bare || kSkin.Reach(h) <= 1)
                    a[x - crop.x] = 0;
            }
        }
        result.m_found = std::move(matte);
        result.m_doubt = Doubt::None;
    } catch (const cv::Exception &) {
        result.m_doubt = Doubt::NoFace;
        result.m_found = HairMatte{photo.width(), photo.height(), {}, {}};
    } catch (const std::bad_alloc &) {
        result.m_doubt = Doubt::NoFace;
        result.m_found = HairMatte{photo.width(), photo.height(), {}, {}};
    }
    return result;
}

bool OwnHairMask::AddCorrection(const HairCorrection &correction)
{
    if (!usable(correction.stroke))
        return false;
    m_corrections.push_back(correction);
    return true;
}

bool OwnHairMask::UndoCorrection()
{
    if (m_corrections.empty())
        return false;
    m_corrections.pop_back();
    return true;
}

HairMatte OwnHairMask::Matte() const
{
    HairMatte out;
    out.photoWidth = m_width;
    out.photoHeight = m_height;
    PixelRect box = IsSure() ? m_found.box : PixelRect{};
    for (const HairCorrection &c : m_corrections)
        if (c.add)
            box = unite(box, strokeBounds(c.stroke, m_width, m_height));
    if (box.width <= 0 || box.height <= 0)
        return out;
    out.box = box;
    out.alpha.assign(std::size_t(box.width) * std::size_t(box.height), 0);
    if (IsSure() && !m_found.IsEmpty())
        for (int y = m_found.box.top; y < m_found.box.top + m_found.box.height; ++y)
            std::copy_n(m_found.Line(y), m_found.box.width, out.Line(y) + (m_found.box.left - box.left));
    cv::Mat all(box.height, box.width, CV_8UC1, out.alpha.data());
    for (const HairCorrection &c : m_corrections) {
        const PixelRect b = strokeBounds(c.stroke, m_width, m_height);
        const cv::Rect r = cv::Rect(b.left - box.left, b.top - box.top, b.width, b.height) &
                           cv::Rect(0, 0, box.width, box.height);
        if (r.empty())
            continue;
        cv::Mat cover = cv::Mat::zeros(r.size(), CV_8UC1);
        constexpr int kShift = 4;
        auto at = [&](double x, double y) {
            return cv::Point(int(std::lround((x - 0.5 - box.left - r.x) * (1 << kShift))),
                             int(std::lround((y - 0.5 - box.top - r.y) * (1 << kShift))));
        };
        const int radius = int(std::lround(c.stroke.radius * (1 << kShift)));
        const auto &pts = c.stroke.points;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            cv::circle(cover, at(pts[i].x, pts[i].y), radius, cv::Scalar(255), cv::FILLED, cv::LINE_AA,
                       kShift);
            if (i == 0)
                continue;
            const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y, len = std::hypot(dx, dy);
            if (len <= 0)
                continue;
            const double nx = -dy / len * c.stroke.radius, ny = dx / len * c.stroke.radius;
            const cv::Point quad[4] = {at(pts[i - 1].x + nx, pts[i - 1].y + ny),
                                       at(pts[i].x + nx, pts[i].y + ny), at(pts[i].x - nx, pts[i].y - ny),
                                       at(pts[i - 1].x - nx, pts[i - 1].y - ny)};
            cv::fillConvexPoly(cover, quad, 4, cv::Scalar(255), cv::LINE_AA, kShift);
        }
        cv::Mat target = all(r);
        if (c.add)
            cv::max(target, cover, target);
        else
            cv::min(target, 255 - cover, target);
    }
    return out;
}
