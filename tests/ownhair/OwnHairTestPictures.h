#pragma once

// Pictures and labels the own-hair tests share: the sample portraits, the
// hand-drawn outlines of their hair and face, and copies turned, scaled and
// darkened with the outlines moved alike.
#include "ImageFile.h"
#include "OpenCvPicture.h"
#include "Picture24.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace ownhairtest {

using Outline = std::vector<cv::Point2d>;

struct Labels
{
    std::vector<Outline> hair;
    std::vector<Outline> face;
};

inline std::map<std::string, Labels> readLabels()
{
    std::map<std::string, Labels> all;
    std::ifstream in(QUENDA_OWNHAIR_DATA "/own-hair-labels.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto a = line.find('|'), b = line.find('|', a + 1);
        const std::string file = line.substr(0, a), part = line.substr(a + 1, b - a - 1);
        std::istringstream points(line.substr(b + 1));
        Outline outline;
        std::string pair;
        while (points >> pair) {
            const auto comma = pair.find(',');
            outline.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
        }
        (part == "hair" ? all[file].hair : all[file].face).push_back(outline);
    }
    return all;
}

inline Picture24 loadPortrait(const std::string &file)
{
    Picture24 photo;
    ImageFile::load(std::string(QUENDA_TEST_PHOTOS) + "/" + file, photo);
    return photo;
}

/** The outlines filled (255 inside), with the fractions of their corners. */
inline cv::Mat fill(const std::vector<Outline> &outlines, cv::Size size)
{
    cv::Mat m = cv::Mat::zeros(size, CV_8UC1);
    constexpr int kShift = 4;
    std::vector<std::vector<cv::Point>> polys;
    for (const Outline &o : outlines) {
        std::vector<cv::Point> p;
        for (const cv::Point2d &q : o)
            p.emplace_back(int(std::lround((q.x - 0.5) * 16)), int(std::lround((q.y - 0.5) * 16)));
        polys.push_back(p);
    }
    cv::fillPoly(m, polys, cv::Scalar(255), cv::LINE_8, kShift);
    return m;
}

/** A copy of a portrait and its labels under one change. */
struct Variant
{
    std::string name;
    Picture24 photo;
    Labels labels;
    double scale = 1; ///< of the outlines' pixels: their care is good to a pixel or two of the original
};

inline Picture24 fromMat(const cv::Mat &m)
{
    Picture24 p(m.cols, m.rows);
    OpenCvPicture::Store(m, p, cv::Rect(0, 0, m.cols, m.rows));
    return p;
}

inline Labels moved(const Labels &l, const cv::Mat &affine)
{
    auto move = [&](const std::vector<Outline> &in) {
        std::vector<Outline> out;
        for (const Outline &o : in) {
            Outline t;
            for (const cv::Point2d &p : o)
                t.emplace_back(
                    affine.at<double>(0, 0) * p.x + affine.at<double>(0, 1) * p.y + affine.at<double>(0, 2),
                    affine.at<double>(1, 0) * p.x + affine.at<double>(1, 1) * p.y + affine.at<double>(1, 2));
            out.push_back(t);
        }
        return out;
    };
    return {move(l.hair), move(l.face)};
}

/** The portrait turned by `degrees` (clockwise on the screen) about its
 *  centre, its edges carried on outwards. Pixel centres are at +0.5. */
inline Variant turned(const Picture24 &photo, const Labels &labels, double degrees)
{
    const cv::Mat src = OpenCvPicture::Region(photo, cv::Rect(0, 0, photo.width(), photo.height()));
    const cv::Point2f centre(photo.width() / 2.0f, photo.height() / 2.0f);
    const cv::Mat affine = cv::getRotationMatrix2D(centre, -degrees, 1.0);
    cv::Mat out;
    cv::warpAffine(src, out, affine, src.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return {"turned " + std::to_string(int(degrees)), fromMat(out), moved(labels, affine)};
}

inline Variant scaled(const Picture24 &photo, const Labels &labels, double factor)
{
    const cv::Mat src = OpenCvPicture::Region(photo, cv::Rect(0, 0, photo.width(), photo.height()));
    cv::Mat out;
    cv::resize(src, out, cv::Size(), factor, factor, factor > 1 ? cv::INTER_CUBIC : cv::INTER_AREA);
    cv::Mat affine =
        (cv::Mat_<double>(2, 3) << double(out.cols) / src.cols, 0, 0, 0, double(out.rows) / src.rows, 0);
    char name[32];
    std::snprintf(name, sizeof name, "scaled %.1f", factor);
    return {name, fromMat(out), moved(labels, affine), factor};
}

/** Every channel's linear light times `factor`: the same scene in less light. */
inline Variant darkened(const Picture24 &photo, const Labels &labels, double factor)
{
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        const double lin = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        const double d = lin * factor;
        const double e = d <= 0.0031308 ? 12.92 * d : 1.055 * std::pow(d, 1 / 2.4) - 0.055;
        table[v] = std::uint8_t(std::lround(e * 255));
    }
    Picture24 out = photo;
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t *p = out.scanLine(y);
        for (int x = 0; x < 3 * out.width(); ++x)
            p[x] = table[p[x]];
    }
    return {"darkened", out, labels};
}

} // namespace ownhairtest
