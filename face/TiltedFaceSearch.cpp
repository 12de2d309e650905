#include "TiltedFaceSearch.h"

#include "FaceSymmetry.h"
#include "PhotoResultCache.h"
#include "Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <mutex>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// Below this residual roll the upright search is trusted as it is.
constexpr double kTrustedRoll = 10;

double eyeRoll(const FaceFound &f)
{
    return std::atan2(f.rightEyeY - f.leftEyeY, f.rightEyeX - f.leftEyeX) * 180 / std::numbers::pi;
}

// A copy reduced by a whole factor (block means), as a 3-channel picture.
Picture24 reduced(const Picture24 &photo, int factor)
{
    if (factor <= 1)
        return photo;
    const int w = photo.width() / factor, h = photo.height() / factor;
    Picture24 out(w, h);
    std::vector<std::uint32_t> sums(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < factor; ++k) {
            const std::uint8_t *p = photo.scanLine(y * factor + k);
            for (int x = 0; x < w; ++x)
                for (int j = 0; j < factor; ++j, p += 3) {
                    sums[std::size_t(3 * x)] += p[0];
                    sums[std::size_t(3 * x + 1)] += p[1];
                    sums[std::size_t(3 * x + 2)] += p[2];
                }
        }
        std::uint8_t *d = out.scanLine(y);
        const std::uint32_t n = std::uint32_t(factor * factor);
        for (int i = 0; i < 3 * w; ++i)
            d[i] = std::uint8_t((sums[std::size_t(i)] + n / 2) / n);
    }
    return out;
}

// `picture` turned counter-clockwise by `degrees` about its centre, on a
// canvas of its own size: a larger one would raise the smallest face the
// search looks for, and a client's face is never in the corners. `back`
// maps the turned copy's pixels to the picture's.
Picture24 turnedBack(const Picture24 &picture, double degrees, cv::Mat &back)
{
    const cv::Point2f centre(picture.width() / 2.0f, picture.height() / 2.0f);
    const cv::Mat m = cv::getRotationMatrix2D(centre, degrees, 1.0);
    const int w = picture.width(), h = picture.height();
    cv::invertAffineTransform(m, back);
    // Picture24's rows run bottom-up; scanLine(y) addresses line y.
    cv::Mat src(picture.height(), picture.width(), CV_8UC3);
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(picture.scanLine(y), 3 * picture.width(), src.ptr<std::uint8_t>(y));
    cv::Mat dst;
    cv::warpAffine(src, dst, m, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    Picture24 out(w, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(dst.ptr<std::uint8_t>(y), 3 * w, out.scanLine(y));
    return out;
}

FaceFound mappedBack(const FaceFound &f, const cv::Mat &back, double scale)
{
    auto map = [&](double x, double y, double &ox, double &oy) {
        ox = (back.at<double>(0, 0) * x + back.at<double>(0, 1) * y + back.at<double>(0, 2)) * scale;
        oy = (back.at<double>(1, 0) * x + back.at<double>(1, 1) * y + back.at<double>(1, 2)) * scale;
    };
    FaceFound out = f;
    double cx, cy;
    map(f.face.centerX(), f.face.centerY(), cx, cy);
    out.face = {cx - f.face.width * scale / 2, cy - f.face.height * scale / 2, f.face.width * scale,
                f.face.height * scale};
    map(f.detectorBox.centerX(), f.detectorBox.centerY(), cx, cy);
    out.detectorBox = {cx - f.detectorBox.width * scale / 2, cy - f.detectorBox.height * scale / 2,
                       f.detectorBox.width * scale, f.detectorBox.height * scale};
    map(f.leftEyeX, f.leftEyeY, out.leftEyeX, out.leftEyeY);
    map(f.rightEyeX, f.rightEyeY, out.rightEyeX, out.rightEyeY);
    return out;
}

std::optional<TiltedFace> withRoll(const FaceFound &f)
{
    TiltedFace t;
    t.face = f;
    if (f.eyesFound) {
        t.roll = eyeRoll(f);
        t.rollKnown = std::abs(t.roll) <= TiltedFaceSearch::kMaxRoll;
        if (!t.rollKnown)
            t.roll = 0;
    }
    return t;
}

// The face found on `copy` (a turned-back copy of the photo, or the photo
// itself), with its roll on that copy: from the eyes when both were seen,
// else from the face's mirror symmetry.
struct Sighting
{
    FaceFound face;
    double residual = 0;
    bool rollKnown = false;
    bool bySymmetry = false;
};

Sighting sighting(const Picture24 &copy, const FaceFound &f)
{
    Sighting s{f};
    if (f.eyesFound) {
        s.residual = eyeRoll(f);
        s.rollKnown = true;
    } else if (const auto roll = FaceSymmetry::Roll(copy, f.detectorBox)) {
        s.residual = *roll;
        s.rollKnown = true;
        s.bySymmetry = true;
    }
    return s;
}

TiltedFace tilted(const FaceFound &face, double roll, bool bySymmetry)
{
    TiltedFace t;
    t.face = face;
    t.rollKnown = std::abs(roll) <= TiltedFaceSearch::kMaxRoll;
    t.roll = t.rollKnown ? roll : 0;
    t.bySymmetry = t.rollKnown && bySymmetry;
    return t;
}

std::optional<TiltedFace> search(const Picture24 &photo, const std::optional<FaceFound> &upright)
{
    if (upright && upright->eyesFound && std::abs(eyeRoll(*upright)) < kTrustedRoll)
        return withRoll(*upright);
    if (photo.isNull())
        return std::nullopt;
    // Eyes hidden (glasses, glare) on a nearly level head: its symmetry
    // tells the roll, the face stays the upright search's own.
    std::optional<Sighting> uprightSighting;
    if (upright && !upright->eyesFound) {
        uprightSighting = sighting(photo, *upright);
        if (uprightSighting->rollKnown && std::abs(uprightSighting->residual) < kTrustedRoll)
            return tilted(*upright, uprightSighting->residual, true);
    }
    const int longSide = std::max(photo.width(), photo.height());
    const int factor = std::max(1, longSide / TiltedFaceSearch::kWorkSide);
    const Picture24 small = reduced(photo, factor);
    const double scale = double(photo.width()) / small.width();
    // The most level sighting, eyes before symmetry: the eyes are the
    // sharper measure where both are seen.
    std::optional<Sighting> best;
    double bestTurn = 0;
    std::optional<TiltedFace> eyeless; // a face seen turned back, its roll not told
    for (double candidate : TiltedFaceSearch::kCandidates) {
        cv::Mat back;
        const Picture24 turned = turnedBack(small, candidate, back);
        const auto found = FaceDetector::Detect(turned);
        if (!found)
            continue;
        const Sighting s = sighting(turned, *found);
        if (!s.rollKnown || std::abs(candidate + s.residual) > TiltedFaceSearch::kMaxRoll) {
            if (!eyeless)
                eyeless = TiltedFace{mappedBack(*found, back, scale), 0, false};
            continue;
        }
        const bool better =
            !best || (best->bySymmetry && !s.bySymmetry) ||
            (best->bySymmetry == s.bySymmetry && std::abs(s.residual) < std::abs(best->residual));
        if (!better)
            continue;
        best = s;
        best->face = mappedBack(*found, back, scale);
        best->face.eyesFound = found->eyesFound;
        bestTurn = candidate;
    }
    if (best) {
        double roll = bestTurn + best->residual;
        FaceFound face = best->face;
        // The candidates are 15 degrees apart, and on a copy still turned
        // by the residual the detector's box leans with the head and sits
        // off the face's middle. With the roll known, the copy turned back
        // by exactly that is searched once more for the face's place.
        cv::Mat back;
        const Picture24 level = turnedBack(small, roll, back);
        if (const auto again = FaceDetector::Detect(level)) {
            if (again->eyesFound && std::abs(eyeRoll(*again)) < kTrustedRoll) {
                // Two readings of the eyes on two copies: their mean is
                // steadier than either (each wanders by a degree or two with
                // where the cascade's eye boxes fall).
                roll += eyeRoll(*again) / 2;
                face = mappedBack(*again, back, scale);
            } else if (!again->eyesFound && best->bySymmetry) {
                face = mappedBack(*again, back, scale);
            }
        }
        return tilted(face, roll, best->bySymmetry);
    }
    // Nothing told the roll: whatever the upright search saw, else the
    // face only a turned copy showed. A hair turned wrongly is worse than
    // an upright one.
    if (upright)
        return withRoll(*upright);
    return eyeless;
}

PhotoResultCache<TiltedFace> g_cache;

} // namespace

std::optional<TiltedFace> TiltedFaceSearch::Detect(const Picture24 &photo)
{
    try {
        return search(photo, FaceDetector::Detect(photo));
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}

std::optional<TiltedFace> TiltedFaceSearch::Find(const std::string &photoFile, const Picture24 &photo)
{
    const std::uint64_t fingerprint = FaceDetector::Fingerprint(photo);
    if (auto kept = g_cache.Take(photoFile, fingerprint))
        return *kept;
    std::optional<TiltedFace> result;
    try {
        // The upright search through its own cache: fitting after any other
        // face search of this photo costs nothing more unless it is turned.
        result = search(photo, FaceCache::Find(photoFile, photo));
    } catch (const cv::Exception &) {
        result.reset();
    }
    g_cache.Keep(photoFile, fingerprint, result);
    return result;
}

int TiltedFaceSearch::SearchCount()
{
    return g_cache.Searches();
}

void TiltedFaceSearch::Clear()
{
    g_cache.Clear();
}
