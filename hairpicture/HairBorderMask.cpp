#include "HairBorderMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

using Colour = std::array<double, 3>;

double distance2(const std::uint8_t *p, const Colour &c)
{
    const double b = p[0] - c[0], g = p[1] - c[1], r = p[2] - c[2];
    return b * b + g * g + r * r;
}

// Two colour groups by k-means from the darkest and the lightest sample,
// so the same pixels always give the same groups.
std::array<Colour, 2> twoGroups(const std::vector<const std::uint8_t *> &samples)
{
    auto luma = [](const std::uint8_t *p) { return 29 * p[0] + 150 * p[1] + 77 * p[2]; };
    const auto [darkest, lightest] =
        std::minmax_element(samples.begin(), samples.end(),
                            [&](const std::uint8_t *a, const std::uint8_t *b) { return luma(a) < luma(b); });
    std::array<Colour, 2> c{Colour{double((*darkest)[0]), double((*darkest)[1]), double((*darkest)[2])},
                            Colour{double((*lightest)[0]), double((*lightest)[1]), double((*lightest)[2])}};
    for (int round = 0; round < 12; ++round) {
        std::array<Colour, 2> sum{};
        std::array<double, 2> n{};
        for (const std::uint8_t *p : samples) {
            const int k = distance2(p, c[0]) <= distance2(p, c[1]) ? 0 : 1;
            for (int ch = 0; ch < 3; ++ch)
                sum[k][ch] += p[ch];
            ++n[k];
        }
        bool moved = false;
        for (int k = 0; k < 2; ++k) {
            if (n[k] == 0)
                continue;
            for (int ch = 0; ch < 3; ++ch) {
                const double m = sum[k][ch] / n[k];
                moved = moved || std::abs(m - c[k][ch]) > 0.25;
                c[k][ch] = m;
            }
        }
        if (!moved)
            break;
    }
    return c;
}

} // namespace

std::size_t HairBorderMask::Grow(const std::uint8_t *bgr, std::size_t stride, int width, int height,
                                 std::uint8_t *mask, int ring)
{
    if (bgr == nullptr || mask == nullptr || width <= 0 || height <= 0 || ring <= 0)
        return 0;
    const cv::Mat unknown(height, width, CV_8UC1, mask);
    cv::Mat around;
    cv::dilate(unknown, around,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * ring + 1, 2 * ring + 1)));

    // Every pixel around the cover and under it, each list thinned to a few
    // thousand: the groups need no more.
    std::vector<const std::uint8_t *> under, surrounding;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = bgr + std::size_t(y) * stride;
        const std::uint8_t *m = mask + std::size_t(y) * std::size_t(width);
        const std::uint8_t *a = around.ptr(y);
        for (int x = 0; x < width; ++x) {
            if (m[x])
                under.push_back(row + 3 * x);
            else if (a[x])
                surrounding.push_back(row + 3 * x);
        }
    }
    if (under.empty() || surrounding.empty())
        return 0;
    auto thinned = [](const std::vector<const std::uint8_t *> &all) {
        constexpr std::size_t kMost = 4000;
        if (all.size() <= kMost)
            return all;
        std::vector<const std::uint8_t *> some;
        some.reserve(kMost);
        const double step = double(all.size()) / double(kMost);
        for (std::size_t i = 0; i < kMost; ++i)
            some.push_back(all[std::size_t(double(i) * step)]);
        return some;
    };
    std::vector<const std::uint8_t *> samples = thinned(surrounding);
    const std::vector<const std::uint8_t *> underSome = thinned(under);
    samples.insert(samples.end(), underSome.begin(), underSome.end());
    const std::array<Colour, 2> groups = twoGroups(samples);
    const double contrast2 = [&] {
        double d = 0;
        for (int ch = 0; ch < 3; ++ch)
            d += (groups[0][ch] - groups[1][ch]) * (groups[0][ch] - groups[1][ch]);
        return d;
    }();
    if (contrast2 < kMinContrast * kMinContrast)
        return 0;
    auto groupOf = [&](const std::uint8_t *p) {
        return distance2(p, groups[0]) <= distance2(p, groups[1]) ? 0 : 1;
    };

    // The group the brush went over more than the surroundings show it is
    // what the stroke hides.
    std::array<double, 2> underCount{}, aroundCount{};
    for (const std::uint8_t *p : under)
        ++underCount[std::size_t(groupOf(p))];
    for (const std::uint8_t *p : surrounding)
        ++aroundCount[std::size_t(groupOf(p))];
    // The brush mostly went over it, and over it clearly more than the
    // surroundings show it: a stroke that covered about as much of each
    // group as lies around it gives no sign which one it hides.
    int hidden = -1;
    for (int k = 0; k < 2; ++k) {
        const double underShare = underCount[std::size_t(k)] / double(under.size());
        const double aroundShare = aroundCount[std::size_t(k)] / double(surrounding.size());
        if (underShare >= kMinUnderShare && underShare - aroundShare >= kMinShareGap)
            hidden = k;
    }
    if (hidden < 0)
        return 0;
    // Counts alone cannot tell a stroke over hair beside more hair from one
    // over the background beside more background; what is kept out must
    // look like hair against the rest: dark, and clearly darker.
    auto luma = [](const Colour &c) { return (29 * c[0] + 150 * c[1] + 77 * c[2]) / 256; };
    if (luma(groups[std::size_t(hidden)]) > kMaxHiddenLuma ||
        luma(groups[std::size_t(1 - hidden)]) - luma(groups[std::size_t(hidden)]) < kMinLumaGap)
        return 0;
    const double keptShare = aroundCount[std::size_t(1 - hidden)] / double(surrounding.size());
    if (keptShare < kMinKeptShare)
        return 0;

    // Known pixels of the hidden group, and which of them join the cover.
    cv::Mat candidate(height, width, CV_8UC1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = bgr + std::size_t(y) * stride;
        const std::uint8_t *m = mask + std::size_t(y) * std::size_t(width);
        std::uint8_t *c = candidate.ptr(y);
        for (int x = 0; x < width; ++x)
            c[x] = (m[x] || groupOf(row + 3 * x) == hidden) ? 1 : 0;
    }
    cv::Mat labels;
    const int count = cv::connectedComponents(candidate, labels, 8, CV_32S);
    std::vector<std::uint8_t> joined(std::size_t(std::max(count, 1)), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *m = mask + std::size_t(y) * std::size_t(width);
        const int *l = labels.ptr<int>(y);
        for (int x = 0; x < width; ++x)
            if (m[x])
                joined[std::size_t(l[x])] = 1;
    }
    std::size_t grown = 0;
    std::size_t knownLeft = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *m = mask + std::size_t(y) * std::size_t(width);
        const std::uint8_t *c = candidate.ptr(y);
        const int *l = labels.ptr<int>(y);
        for (int x = 0; x < width; ++x) {
            if (m[x])
                continue;
            if (c[x] && joined[std::size_t(l[x])])
                ++grown;
            else
                ++knownLeft;
        }
    }
    // The fill needs something to come from.
    if (grown == 0 || knownLeft == 0 || double(knownLeft) < kMinKeptShare * double(surrounding.size()))
        return 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t *m = mask + std::size_t(y) * std::size_t(width);
        const std::uint8_t *c = candidate.ptr(y);
        const int *l = labels.ptr<int>(y);
        for (int x = 0; x < width; ++x)
            if (!m[x] && c[x] && joined[std::size_t(l[x])])
                m[x] = 255;
    }
    return grown;
}
