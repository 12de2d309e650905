#include "FaceSymmetry.h"

#include "Picture24.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// The face is compared on a small square copy: the symmetry of a face is
// in its large shapes (brows, eyes, rims, nose, mouth), not in its texture.
constexpr int kSide = 64;
constexpr double kStep = 0.5;
// Rows of the box compared: forehead to mouth. The chin and collar often
// are not symmetric (a turned collar, a hand).
constexpr double kFirstRow = 0.15, kLastRow = 0.85;
// Half-width compared on either side of the axis, and how far the axis may
// sit off the box's middle, in copy pixels.
constexpr int kHalfWidth = 20;
constexpr int kAxisShift = 6;

// Grey copy of the square of `side` pixels about (cx, cy), a little larger
// than the box so that turning it never reaches the edge, reduced to about
// 2 * kSide pixels a side. Each pixel is the mean of at most 3 x 3 points
// spread over its block, so a face on a 24-megapixel photo costs no more
// than one on a small one.
cv::Mat greyAround(const Picture24 &p, double cx, double cy, double side, double &scale)
{
    const int reach = int(std::ceil(side * 0.75));
    const int factor = std::max(1, int(2 * reach / (2 * kSide)));
    const int n = 2 * reach / factor;
    const int samples = std::min(factor, 3);
    cv::Mat out(n, n, CV_8UC1);
    const int x0 = int(std::lround(cx)) - reach, y0 = int(std::lround(cy)) - reach;
    for (int oy = 0; oy < n; ++oy) {
        std::uint8_t *dst = out.ptr<std::uint8_t>(oy);
        for (int ox = 0; ox < n; ++ox) {
            unsigned sum = 0;
            for (int k = 0; k < samples; ++k) {
                const int dy = (2 * k + 1) * factor / (2 * samples);
                const int y = std::clamp(y0 + oy * factor + dy, 0, p.height() - 1);
                const std::uint8_t *row = p.scanLine(y);
                for (int j = 0; j < samples; ++j) {
                    const int dx = (2 * j + 1) * factor / (2 * samples);
                    const int x = std::clamp(x0 + ox * factor + dx, 0, p.width() - 1);
                    const std::uint8_t *px = row + 3 * x;
                    sum += (29u * px[0] + 150u * px[1] + 77u * px[2]) >> 8;
                }
            }
            dst[ox] = std::uint8_t(sum / unsigned(samples * samples));
        }
    }
    scale = 1.0 / factor;
    return out;
}

// Mean difference between the copy and its mirror about the best upright
// axis near the middle.
double asymmetry(const cv::Mat &face)
{
    double best = 1e18;
    for (int shift = -kAxisShift; shift <= kAxisShift; ++shift) {
        const double axis = kSide / 2.0 + shift * 0.5;
        double sum = 0;
        int n = 0;
        for (int y = int(kSide * kFirstRow); y < int(kSide * kLastRow); ++y) {
            const float *row = face.ptr<float>(y);
            for (int d = 1; d <= kHalfWidth; ++d) {
                const int l = int(axis - d), r = int(axis + d);
                if (l < 0 || r >= kSide)
                    continue;
                sum += std::abs(row[l] - row[r]);
                ++n;
            }
        }
        if (n)
            best = std::min(best, sum / n);
    }
    return best;
}

} // namespace

std::optional<double> FaceSymmetry::Roll(const Picture24 &picture, const FaceRect &box)
{
    if (picture.isNull() || box.isEmpty())
        return std::nullopt;
    try {
        double scale = 1;
        const double side = std::max(box.width, box.height);
        const cv::Mat grey = greyAround(picture, box.centerX(), box.centerY(), side, scale);
        const cv::Point2f centre(grey.cols / 2.0f, grey.rows / 2.0f);
        const double zoom = kSide / (side * scale);
        double bestScore = 1e18, bestAngle = 0;
        const int steps = int(std::lround(kReach / kStep));
        cv::Mat turned, face;
        for (int i = -steps; i <= steps; ++i) {
            // Turning the copy counter-clockwise by the face's roll levels it.
            cv::Mat m = cv::getRotationMatrix2D(centre, i * kStep, zoom);
            m.at<double>(0, 2) += kSide / 2.0 - centre.x;
            m.at<double>(1, 2) += kSide / 2.0 - centre.y;
            cv::warpAffine(grey, turned, m, cv::Size(kSide, kSide), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            turned.convertTo(face, CV_32F);
            const double score = asymmetry(face);
            if (score < bestScore) {
                bestScore = score;
                bestAngle = i * kStep;
            }
        }
        // At the end of the range the face may be turned further still.
        if (std::abs(bestAngle) >= kReach - kStep)
            return std::nullopt;
        return bestAngle;
    } catch (const cv::Exception &) {
        return std::nullopt;
    }
}
