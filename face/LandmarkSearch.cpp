#include "LandmarkSearch.h"

#include "LandmarkDetector.h"
#include "LandmarkModel.h"
#include "PhotoResultCache.h"
#include "Picture24.h"
#include "TiltedFaceSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <list>
#include <memory>
#include <mutex>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// Detections the gradient detector scores at or above this are trusted as
// they are; below it (down to kWeakest) they are kept as weak ones.
constexpr double kSure = 0.2;
constexpr double kWeakest = -0.6;
// The older cascade's box is a little larger than the detector's and sits
// higher (it takes in the forehead): measured on the sample portraits.
constexpr double kCascadeBoxScale = 0.86;
constexpr double kCascadeBoxDown = 0.10;
// Degrees the eyes may lean on the face's copy before it is turned again.
constexpr double kSettled = 3;
// Margin of the face's copy around the box, per box side.
constexpr double kChipMargin = 0.6;

// The boxes the points are read in: the detector's, and nudged by a few
// hundredths of its side and scale.
struct Nudge
{
    double dx, dy, scale;
};
constexpr Nudge kNudges[] = {{0, 0, 1}, {0.03, 0, 1}, {0, 0.03, 0.95}};

// Each point's partner in the face's mirror image.
constexpr int kMirror[FaceLandmarks::kCount] = {16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,
                                                4,  3,  2,  1,  0,                              // jaw
                                                26, 25, 24, 23, 22, 21, 20, 19, 18, 17,         // brows
                                                27, 28, 29, 30, 35, 34, 33, 32, 31,             // nose
                                                45, 44, 43, 42, 47, 46, 39, 38, 37, 36, 41, 40, // eyes
                                                54, 53, 52, 51, 50, 49, 48, 59, 58, 57, 56, 55, // outer lips
                                                64, 63, 62, 61, 60, 67, 66, 65};                // inner lips

struct Grey
{
    cv::Mat pixels; // top-down, one byte a pixel
    int left = 0, top = 0, factor = 1;
    // The picture point under copy pixel (i, j): the middle of its block.
    double toPictureX(double i) const { return left + i * factor + (factor - 1) / 2.0; }
    double toPictureY(double j) const { return top + j * factor + (factor - 1) / 2.0; }
};

// A grey copy of a region reduced by a whole factor, each pixel the mean of
// `rows` rows of its block (all of them when `rows` is 0): reading two rows
// a block keeps the search copy of a 24-megapixel photo to a fifth of its
// pixels, while the face's copy, read finely, takes every row.
Grey greyReduced(const Picture24 &photo, int left, int top, int width, int height, int factor, int rows)
{
    Grey g;
    g.left = left;
    g.top = top;
    g.factor = factor;
    const int ow = width / factor, oh = height / factor;
    if (ow <= 0 || oh <= 0)
        return g;
    g.pixels.create(oh, ow, CV_8UC1);
    const int perBlock = rows <= 0 ? factor : std::min(factor, rows);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(ow));
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int s = 0; s < perBlock; ++s) {
            const int y =
                top + oy * factor + (perBlock == factor ? s : (2 * s + 1) * factor / (2 * perBlock));
            const std::uint8_t *p = photo.scanLine(y) + 3 * left;
            for (int ox = 0; ox < ow; ++ox) {
                std::uint32_t sum = 0;
                for (int k = 0; k < factor; ++k, p += 3)
                    sum += 29u * p[0] + 150u * p[1] + 77u * p[2];
                sums[static_cast<std::size_t>(ox)] += sum;
            }
        }
        std::uint8_t *dst = g.pixels.ptr<std::uint8_t>(oy);
        const std::uint32_t divisor = 256u * static_cast<std::uint32_t>(factor * perBlock);
        for (int ox = 0; ox < ow; ++ox)
            dst[ox] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(ox)] + divisor / 2) / divisor);
    }
    return g;
}

using Detector = dlib::frontal_face_detector;

// One per thread, copied from the model's: the detector keeps its
// scanner's buffers while it runs.
thread_local const LandmarkDetector *t_prototype = nullptr;
Detector &detector()
{
    thread_local std::unique_ptr<Detector> d;
    thread_local const LandmarkDetector *from = nullptr;
    if (!d || from != t_prototype) {
        d = std::make_unique<Detector>(t_prototype->detector);
        from = t_prototype;
    }
    return *d;
}

// A face seen by a detector: its box's centre and side in picture pixels,
// and the roll, in degrees clockwise on the screen, its points are first
// read at.
struct Sighting
{
    double cx = 0, cy = 0, side = 0;
    double turn = 0;
    double score = 0; // the detector's confidence
    bool byDetector = true;
    double confidence = 0; // 0..1, as FaceLandmarks keeps it
};

// The detector's faces on the search copy turned back by `turn`, surest
// first.
std::vector<Sighting> detectTurned(const Grey &search, double turn)
{
    cv::Mat img = search.pixels;
    cv::Mat back = cv::Mat::eye(2, 3, CV_64F);
    if (turn != 0) {
        const cv::Point2f centre(img.cols / 2.0f, img.rows / 2.0f);
        // OpenCV's positive angle turns counter-clockwise on the screen:
        // a head rolled clockwise by `turn` comes out level.
        const cv::Mat m = cv::getRotationMatrix2D(centre, turn, 1.0);
        cv::invertAffineTransform(m, back);
        cv::Mat turned;
        cv::warpAffine(img, turned, m, img.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        img = turned;
    }
    std::vector<dlib::rect_detection> found;
    detector()(dlib::cv_image<unsigned char>(img), found, kWeakest);
    std::vector<Sighting> seen;
    for (const dlib::rect_detection &d : found) {
        const dlib::rectangle &r = d.rect;
        const double x = (r.left() + r.right() + 1) / 2.0 - 0.5, y = (r.top() + r.bottom() + 1) / 2.0 - 0.5;
        Sighting s;
        // The points are first read on a copy turned back by the lean the
        // filter that fired tells: read level, a head leaning 40 degrees
        // can give points that lean the wrong way and settle there.
        s.turn = turn + t_prototype->Lean(d.weight_index);
        const double bx = back.at<double>(0, 0) * x + back.at<double>(0, 1) * y + back.at<double>(0, 2);
        const double by = back.at<double>(1, 0) * x + back.at<double>(1, 1) * y + back.at<double>(1, 2);
        s.cx = search.toPictureX(bx);
        s.cy = search.toPictureY(by);
        s.side = double(r.width()) * search.factor;
        s.score = d.detection_confidence;
        s.confidence = std::clamp(0.5 + d.detection_confidence / 2, 0.0, 1.0);
        seen.push_back(s);
    }
    return seen;
}

// The model's eye outline sits low under heavy glasses' rims and wanders
// with the lids; the iris, the darkest part of an open eye, tells where the
// eye is too. The six outline points of the eye starting at `first` move
// together half way to the weighted middle of the darkest pixels between
// the eye's corners, by at most a tenth of the eye's width.
void centreOnIris(const cv::Mat &chip, std::array<double, 2 * FaceLandmarks::kCount> &pts, int first)
{
    double left = 1e9, right = -1e9, cx = 0, cy = 0;
    for (int i = first; i < first + 6; ++i) {
        const double x = pts[std::size_t(2 * i)], y = pts[std::size_t(2 * i + 1)];
        left = std::min(left, x);
        right = std::max(right, x);
        cx += x / 6;
        cy += y / 6;
    }
    const double w = right - left;
    if (!(w >= 6))
        return;
    const int x0 = std::max(0, int(std::lround(left + 0.15 * w)));
    const int x1 = std::min(chip.cols - 1, int(std::lround(right - 0.15 * w)));
    const int y0 = std::max(0, int(std::lround(cy - 0.30 * w)));
    const int y1 = std::min(chip.rows - 1, int(std::lround(cy + 0.25 * w)));
    if (x1 <= x0 || y1 <= y0)
        return;
    std::vector<std::uint8_t> values;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            values.push_back(chip.at<std::uint8_t>(y, x));
    // The darkest fifth of the area, weighted by how much darker it is.
    auto nth = values.begin() + std::ptrdiff_t(values.size() / 5);
    std::nth_element(values.begin(), nth, values.end());
    const double threshold = *nth;
    double weight = 0, sx = 0, sy = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = threshold - chip.at<std::uint8_t>(y, x);
            if (d > 0) {
                weight += d;
                sx += d * x;
                sy += d * y;
            }
        }
    if (weight <= 0)
        return;
    // Half way: the iris has its own lean (towards the upper lashes, or a
    // glint), and the two errors are not the same.
    const double most = 0.1 * w;
    const double dx = std::clamp((sx / weight - cx) / 2, -most, most);
    const double dy = std::clamp((sy / weight - cy) / 2, -most, most);
    for (int i = first; i < first + 6; ++i) {
        pts[std::size_t(2 * i)] += dx;
        pts[std::size_t(2 * i + 1)] += dy;
    }
}

// The grey region around a face box that any turn of the face's copy reads,
// reduced so the box is about kChipFace pixels across. Two rows of each
// block are enough at such a reduction and keep a 24-megapixel photo's
// face to a few milliseconds.
Grey faceRegion(const Picture24 &photo, double cx, double cy, double side)
{
    const double reach = side * (0.5 + kChipMargin) * std::numbers::sqrt2;
    const int left = std::clamp(int(std::floor(cx - reach)), 0, photo.width() - 1);
    const int top = std::clamp(int(std::floor(cy - reach)), 0, photo.height() - 1);
    const int right = std::clamp(int(std::ceil(cx + reach)), left + 1, photo.width());
    const int bottom = std::clamp(int(std::ceil(cy + reach)), top + 1, photo.height());
    const int factor = std::max(1, int(side / LandmarkSearch::kChipFace));
    return greyReduced(photo, left, top, right - left, bottom - top, factor, factor >= 4 ? 2 : 0);
}

// The 68 points read on an upright copy of the face: the box centred on
// (cx, cy), `side` wide, turned back by `roll`. `fine` reads it with every
// nudge of the box and the mirror image; without, once (enough to tell the
// roll).
FaceLandmarks readPoints(const Grey &region, const dlib::shape_predictor &predictor, double cx, double cy,
                         double side, double roll, bool fine)
{
    FaceLandmarks out;
    if (region.pixels.empty())
        return out;
    // Chip pixel (u, v) -> region pixel: about the face's centre, turned by
    // the roll and scaled to the chip.
    const double scale = LandmarkSearch::kChipFace / side; // chip pixels per picture pixel
    const int chipSide = int(std::ceil(LandmarkSearch::kChipFace * (1 + 2 * kChipMargin)));
    const double a = roll * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    // Picture offset (dx, dy) from the centre for chip offset (du, dv):
    // the chip is the face turned back by the roll.
    const double k = 1.0 / scale / region.factor;
    const double rcx = (cx - region.left - (region.factor - 1) / 2.0) / region.factor;
    const double rcy = (cy - region.top - (region.factor - 1) / 2.0) / region.factor;
    const double half = (chipSide - 1) / 2.0;
    cv::Mat chipToRegion = (cv::Mat_<double>(2, 3) << c * k, -s * k, rcx - (c * half - s * half) * k, s * k,
                            c * k, rcy - (s * half + c * half) * k);
    cv::Mat chip;
    cv::warpAffine(region.pixels, chip, chipToRegion, cv::Size(chipSide, chipSide),
                   cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    // The model's answer is in whole chip pixels and wanders with the box:
    // the points are the mean of its readings of the chip and of its mirror
    // image, each with the box nudged about, which halves their spread and
    // evens out the model's lean to one side.
    const double k0 = LandmarkSearch::kChipFace;
    const cv::Mat mirrored = [&] {
        cv::Mat m;
        cv::flip(chip, m, 1);
        return m;
    }();
    const dlib::cv_image<unsigned char> views[2] = {dlib::cv_image<unsigned char>(chip),
                                                    dlib::cv_image<unsigned char>(mirrored)};
    std::array<double, 2 * FaceLandmarks::kCount> sum{};
    int readings = 0;
    const int nudges = fine ? int(std::size(kNudges)) : 1;
    for (int k = 0; k < nudges; ++k)
        for (int flip = 0; flip < (fine ? 2 : 1); ++flip) {
            const Nudge &n = kNudges[k];
            const double size = k0 * n.scale;
            const double bx = half - size / 2 + (flip ? -n.dx : n.dx) * k0, by = half - size / 2 + n.dy * k0;
            const dlib::rectangle box(std::lround(bx), std::lround(by), std::lround(bx + size) - 1,
                                      std::lround(by + size) - 1);
            const dlib::full_object_detection shape = predictor(views[flip], box);
            if (shape.num_parts() != FaceLandmarks::kCount)
                continue;
            for (int i = 0; i < FaceLandmarks::kCount; ++i) {
                const dlib::point p = shape.part(static_cast<unsigned long>(flip ? kMirror[i] : i));
                sum[std::size_t(2 * i)] += flip ? chipSide - 1 - p.x() : p.x();
                sum[std::size_t(2 * i + 1)] += p.y();
            }
            ++readings;
        }
    if (readings == 0)
        return out;
    std::array<double, 2 * FaceLandmarks::kCount> chipPoints{};
    for (int i = 0; i < 2 * FaceLandmarks::kCount; ++i)
        chipPoints[std::size_t(i)] = sum[std::size_t(i)] / readings;
    centreOnIris(chip, chipPoints, 36);
    centreOnIris(chip, chipPoints, 42);
    for (int i = 0; i < FaceLandmarks::kCount; ++i) {
        const double u = chipPoints[std::size_t(2 * i)], v = chipPoints[std::size_t(2 * i + 1)];
        const double rx = chipToRegion.at<double>(0, 0) * u + chipToRegion.at<double>(0, 1) * v +
                          chipToRegion.at<double>(0, 2);
        const double ry = chipToRegion.at<double>(1, 0) * u + chipToRegion.at<double>(1, 1) * v +
                          chipToRegion.at<double>(1, 2);
        out.points[std::size_t(i)] = {region.toPictureX(rx), region.toPictureY(ry)};
    }
    out.box = {cx - side / 2, cy - side / 2, side, side};
    out.roll = roll;
    return out;
}

// Points read, then read again turned by the roll their eyes show, until the
// roll settles: the model reads a level face best.
FaceLandmarks settle(const Picture24 &photo, const dlib::shape_predictor &predictor, const Sighting &s)
{
    const Grey region = faceRegion(photo, s.cx, s.cy, s.side);
    double roll = s.turn;
    FaceLandmarks f = readPoints(region, predictor, s.cx, s.cy, s.side, roll, false);
    // Within a few degrees of level the model reads the face as it is; a
    // copy turned by the roll the eyes show is read only beyond that.
    for (int pass = 0; pass < 3; ++pass) {
        const double seen = f.EyeRoll();
        if (std::abs(seen - roll) < kSettled)
            break;
        roll = seen;
        // The box stays where the detector put it: its place is tied to the
        // face, not to how the face is turned.
        f = readPoints(region, predictor, s.cx, s.cy, s.side, roll, false);
    }
    f = readPoints(region, predictor, s.cx, s.cy, s.side, roll, true);
    f.roll = f.EyeRoll();
    f.byDetector = s.byDetector;
    // A shape whose eyes are implausibly placed in its box is a poor read.
    const double eyeShare = f.EyeDistance() / s.side;
    double confidence = s.confidence;
    if (eyeShare < 0.25 || eyeShare > 0.65)
        confidence *= 0.5;
    f.confidence = confidence;
    return f;
}

std::optional<Sighting> cascadeSighting(const Picture24 &photo)
{
    const auto t = TiltedFaceSearch::Detect(photo);
    if (!t)
        return std::nullopt;
    const FaceRect &b = t->face.detectorBox;
    Sighting s;
    s.cx = b.centerX();
    s.cy = b.centerY() + kCascadeBoxDown * b.height;
    s.side = kCascadeBoxScale * b.width;
    s.turn = t->rollKnown ? t->roll : 0;
    s.byDetector = false;
    // Both eyes seen: as good as a weak detection; a box alone is a guess.
    s.confidence = t->face.eyesFound ? 0.4 : 0.2;
    return s;
}

std::vector<FaceLandmarks> detect(const Picture24 &photo, const dlib::shape_predictor &predictor)
{
    const int longSide = std::max(photo.width(), photo.height());
    const int factor =
        std::max(1, (longSide + LandmarkSearch::kDetectSide - 1) / LandmarkSearch::kDetectSide);
    const Grey search = greyReduced(photo, 0, 0, photo.width(), photo.height(), factor, 2);
    if (search.pixels.cols < 40 || search.pixels.rows < 40)
        return {};
    // Every face the detector is sure of on the photo as it is, largest
    // first: the client is nearest the camera, and the stylist may pick
    // another.
    std::vector<Sighting> sure;
    std::optional<Sighting> best;
    for (const Sighting &s : detectTurned(search, 0)) {
        if (!best || s.score > best->score)
            best = s;
        if (s.score >= kSure)
            sure.push_back(s);
    }
    std::stable_sort(sure.begin(), sure.end(),
                     [](const Sighting &a, const Sighting &b) { return a.side > b.side; });
    if (sure.size() > LandmarkSearch::kMostFaces)
        sure.resize(LandmarkSearch::kMostFaces);
    if (sure.empty()) {
        for (double turn : LandmarkSearch::kTurns) {
            const auto seen = detectTurned(search, turn);
            if (!seen.empty() && (!best || seen.front().score > best->score))
                best = seen.front();
            if (best && best->score >= kSure)
                break;
        }
        if (!best || best->score < kSure) {
            // The older search, with its eyes and its own turned copies, may
            // see the face better.
            if (const auto c = cascadeSighting(photo); c && (!best || c->confidence > best->confidence))
                best = c;
        }
        if (best)
            sure.push_back(*best);
    }
    std::vector<FaceLandmarks> faces;
    for (const Sighting &s : sure)
        faces.push_back(settle(photo, predictor, s));
    return faces;
}

PhotoResultCache<std::vector<FaceLandmarks>> g_cache;

} // namespace

std::vector<FaceLandmarks> LandmarkSearch::DetectAll(const Picture24 &photo, LandmarkModel &model)
{
    if (photo.isNull())
        return {};
    const dlib::shape_predictor *predictor = model.Wait();
    if (!predictor)
        return {};
    t_prototype = model.Detector();
    try {
        return detect(photo, *predictor);
    } catch (const std::exception &) {
        return {};
    }
}

std::optional<FaceLandmarks> LandmarkSearch::Detect(const Picture24 &photo, LandmarkModel &model)
{
    std::vector<FaceLandmarks> faces = DetectAll(photo, model);
    if (faces.empty())
        return std::nullopt;
    return faces.front();
}

std::optional<FaceLandmarks> LandmarkSearch::Detect(const Picture24 &photo)
{
    return Detect(photo, LandmarkModel::Shared());
}

std::vector<FaceLandmarks> LandmarkSearch::FindAll(const std::string &photoFile, const Picture24 &photo)
{
    const std::uint64_t fingerprint = FaceDetector::Fingerprint(photo);
    if (auto kept = g_cache.Take(photoFile, fingerprint))
        return kept->value_or(std::vector<FaceLandmarks>{});
    if (!LandmarkModel::Shared().Wait())
        return {};
    std::vector<FaceLandmarks> faces = DetectAll(photo, LandmarkModel::Shared());
    g_cache.Keep(photoFile, fingerprint, faces);
    return faces;
}

std::optional<FaceLandmarks> LandmarkSearch::Find(const std::string &photoFile, const Picture24 &photo,
                                                  int index)
{
    const std::vector<FaceLandmarks> faces = FindAll(photoFile, photo);
    if (faces.empty())
        return std::nullopt;
    // A face chosen on a photo that now shows fewer falls back to the
    // largest.
    return faces[index >= 0 && std::size_t(index) < faces.size() ? std::size_t(index) : 0];
}

int LandmarkSearch::SearchCount()
{
    return g_cache.Searches();
}

void LandmarkSearch::Clear()
{
    g_cache.Clear();
}
