#include "OwnHairFill.h"

#include "CieLab.h"
#include "ImageFile.h"
#include "OpenCvPicture.h"
#include "OwnHairMask.h"
#include "OwnHairTestPictures.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

// A backdrop as photographed: a gentle fall of light and the camera's grain.
cv::Mat backdrop(cv::Size size, int grain)
{
    cv::Mat m(size, CV_8UC3);
    cv::RNG rng(11);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double t = double(x) / size.width, s = double(y) / size.height;
            m.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<std::uint8_t>(150 + 30 * t + rng.gaussian(grain)),
                          cv::saturate_cast<std::uint8_t>(165 - 10 * s + rng.gaussian(grain)),
                          cv::saturate_cast<std::uint8_t>(180 - 20 * t + rng.gaussian(grain)));
        }
    return m;
}

// A lock of dark hair: a blob with strands off its side, soft at the rim.
cv::Mat lock(cv::Size size)
{
    cv::Mat a = cv::Mat::zeros(size, CV_8UC1);
    cv::ellipse(a, {size.width / 2, size.height / 2}, {size.width / 6, size.height / 4}, 20, 0, 360,
                cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    for (int i = 0; i < 9; ++i)
        cv::line(a, {size.width / 2 + 5 * i, size.height / 2},
                 {size.width / 2 + size.width / 4 + 3 * i, size.height / 2 + size.height / 3},
                 cv::Scalar(255), 2, cv::LINE_AA);
    return a;
}

Picture24 toPicture(const cv::Mat &m)
{
    Picture24 p(m.cols, m.rows);
    OpenCvPicture::Store(m, p, {0, 0, m.cols, m.rows});
    return p;
}

HairMatte matteOf(const cv::Mat &a)
{
    HairMatte m{a.cols,
                a.rows,
                {0, 0, a.cols, a.rows},
                std::vector<std::uint8_t>(a.begin<std::uint8_t>(), a.end<std::uint8_t>())};
    return m;
}

struct Laid
{
    cv::Mat truth, photo, alpha;
};

Laid laidOver(cv::Size size, int grain)
{
    Laid l;
    l.truth = backdrop(size, grain);
    l.alpha = lock(size);
    l.photo = l.truth.clone();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const float a = l.alpha.at<std::uint8_t>(y, x) / 255.0f;
            const cv::Vec3f hair(30 + 10 * std::sin(x * 0.7), 40 + 10 * std::sin(x * 0.7), 60);
            l.photo.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::Vec3f(l.truth.at<cv::Vec3b>(y, x)) * (1 - a) + hair * a);
        }
    return l;
}

double psnr(const cv::Mat &a, const cv::Mat &b, const cv::Mat &where)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x)
            if (where.at<std::uint8_t>(y, x)) {
                const cv::Vec3d d = cv::Vec3d(a.at<cv::Vec3b>(y, x)) - cv::Vec3d(b.at<cv::Vec3b>(y, x));
                sum += d.dot(d) / 3;
                ++n;
            }
    return 10 * std::log10(255.0 * 255.0 / std::max(1e-9, sum / n));
}

// Mean squared step to the next pixel along a line (row or column), over the
// pixels of `where` on it.
double lineEnergy(const cv::Mat &m, const cv::Mat &where, int line, bool row)
{
    double sum = 0;
    int n = 0;
    const int length = row ? m.cols : m.rows;
    for (int i = 1; i + 1 < length; ++i) {
        const int x = row ? i : line, y = row ? line : i;
        if (!where.at<std::uint8_t>(y, x))
            continue;
        const cv::Vec3d c(m.at<cv::Vec3b>(y, x));
        const cv::Vec3d along = cv::Vec3d(m.at<cv::Vec3b>(row ? y : y + 1, row ? x + 1 : x)) - c;
        const cv::Vec3d across = cv::Vec3d(m.at<cv::Vec3b>(row ? y + 1 : y, row ? x : x + 1)) - c;
        sum += (along.dot(along) + across.dot(across)) / 3;
        ++n;
    }
    // Fewer pixels than this measure the grain, not a seam.
    return n >= 32 ? sum / n : -1;
}

struct SeamReport
{
    double worst = 0; // largest ratio of filled to true energy over every line
    int line = -1;
    bool row = true;
};

SeamReport seams(const cv::Mat &filled, const cv::Mat &truth, const cv::Mat &where)
{
    SeamReport r;
    for (bool row : {true, false})
        for (int line = 1; line + 1 < (row ? filled.rows : filled.cols); ++line) {
            const double e = lineEnergy(filled, where, line, row), t = lineEnergy(truth, where, line, row);
            if (e < 0 || t <= 0)
                continue;
            if (e / t > r.worst) {
                r.worst = e / t;
                r.line = line;
                r.row = row;
            }
        }
    return r;
}

} // namespace

// The lock taken off a backdrop comes back as the backdrop: close to it,
// with its grain and without a seam, at a small size and one filled through
// the reduced smooth layer.
TEST(OwnHairFill, ALockLaidOverABackdropGivesTheBackdropBack)
{
    for (const cv::Size size : {cv::Size(400, 300), cv::Size(1600, 1200)}) {
        for (int grain : {0, 3}) {
            const Laid l = laidOver(size, grain);
            const Picture24 hidden =
                OwnHairFill::Hide(toPicture(l.photo), matteOf(l.alpha), HairMatte{}, nullptr);
            const cv::Mat result = OpenCvPicture::Region(hidden, {0, 0, size.width, size.height});
            if (const char *show = std::getenv("QUENDA_OWNHAIR_SHOW")) {
                cv::Mat both;
                cv::hconcat(l.photo, result, both);
                ImageFile::save(std::string(show) + "/fill-" + std::to_string(size.width) + "-" +
                                    std::to_string(grain) + ".png",
                                toPicture(both));
            }
            cv::Mat where = l.alpha > 0;
            cv::dilate(where, where, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
            const double p = psnr(result, l.truth, where);
            const SeamReport s = seams(result, l.truth, where);
            std::printf("%dx%d grain %d: PSNR %.1f dB, worst line energy %.2f x the backdrop's (%s %d)\n",
                        size.width, size.height, grain, p, s.worst, s.row ? "row" : "column", s.line);
            EXPECT_GE(p, 30.0) << size.width << " grain " << grain;
            if (grain > 0)
                EXPECT_LE(s.worst, 1.2) << size.width;
            cv::Mat outside;
            cv::dilate(where, outside, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
            EXPECT_EQ(cv::norm(result, l.photo, cv::NORM_INF, outside == 0), 0) << "outside the hair";
        }
    }
}

// Where the new hair covers hers, nothing is changed, and what shows of hers
// outside goes.
TEST(OwnHairFill, OnlyWhatShowsOutsideTheNewHairGoes)
{
    const Laid l = laidOver({400, 300}, 2);
    HairMatte covered = matteOf(cv::Mat::zeros(300, 400, CV_8UC1));
    cv::Mat c(300, 400, CV_8UC1, covered.alpha.data());
    c(cv::Rect(0, 0, 200, 300)).setTo(255);
    const Picture24 hidden = OwnHairFill::Hide(toPicture(l.photo), matteOf(l.alpha), covered, nullptr);
    const cv::Mat result = OpenCvPicture::Region(hidden, {0, 0, 400, 300});
    EXPECT_EQ(cv::norm(result(cv::Rect(0, 0, 190, 300)), l.photo(cv::Rect(0, 0, 190, 300)), cv::NORM_INF), 0);
    cv::Mat right = l.alpha > 200;
    right(cv::Rect(0, 0, 210, 300)).setTo(0);
    EXPECT_GE(psnr(result, l.truth, right), 30.0);
}

// Above the brows and at the temples the skin carries on; beyond the skull
// the wall does.
TEST(OwnHairFill, ForeheadFromSkinAndSurroundFromTheWall)
{
    cv::Mat truth(480, 400, CV_8UC3, cv::Scalar(200, 200, 200));
    const cv::Scalar skin(150, 175, 225);
    cv::ellipse(truth, {200, 210}, {84, 130}, 0, 0, 360, skin, cv::FILLED);
    cv::Mat alpha = cv::Mat::zeros(truth.size(), CV_8UC1);
    cv::ellipse(alpha, {200, 150}, {110, 105}, 0, 180, 360, cv::Scalar(255), cv::FILLED);
    cv::rectangle(alpha, cv::Rect(90, 150, 220, 20), cv::Scalar(255), cv::FILLED);
    cv::Mat photo = truth.clone();
    photo.setTo(cv::Scalar(40, 50, 70), alpha);
    OwnHairSeed seed;
    seed.face = {130, 175, 140, 140};
    const Picture24 hidden = OwnHairFill::Hide(toPicture(photo), matteOf(alpha), HairMatte{}, &seed);
    const cv::Mat r = OpenCvPicture::Region(hidden, {0, 0, 400, 480});
    auto near = [&](cv::Point p, cv::Scalar want) {
        const cv::Vec3b v = r.at<cv::Vec3b>(p);
        return std::abs(v[0] - want[0]) + std::abs(v[1] - want[1]) + std::abs(v[2] - want[2]);
    };
    EXPECT_LE(near({200, 120}, skin), 24) << "forehead";
    EXPECT_LE(near({140, 160}, skin), 24) << "temple";
    EXPECT_LE(near({200, 55}, cv::Scalar(200, 200, 200)), 24) << "above the crown";
    EXPECT_LE(near({98, 120}, cv::Scalar(200, 200, 200)), 24) << "beside the head";
}

// Eileen Collins's hair hidden: where it lay over her temples her own skin
// goes on, not a paler one made with the wall and the collar that show
// beside her jaw inside the skull's outline; nor do the rims of her hair
// stay as a line round it.
TEST(OwnHairFill, HerTemplesTakeHerSkinNotTheWallBesideHerJaw)
{
    using namespace ownhairtest;
    const std::string file = "astronaut_eileen_collins.png";
    const Picture24 photo = loadPortrait(file);
    ASSERT_FALSE(photo.isNull());
    const cv::Size size(photo.width(), photo.height());
    // The face as the face search finds it on this portrait, and her hair
    // as the search finds it from there.
    OwnHairSeed seed;
    seed.face = {179.87, 91.52, 88.77, 76.30};
    seed.eyesKnown = true;
    seed.leftEye = {202.5, 101.5};
    seed.rightEye = {246.0, 103.0};
    const OwnHairMask found = OwnHairMask::Find(photo, seed);
    ASSERT_TRUE(found.IsSure());
    const HairMatte &hair = found.Found();
    cv::Mat alpha(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            alpha.at<std::uint8_t>(y, x) = hair.At(x, y);
    const Picture24 hidden = OwnHairFill::Hide(photo, hair, HairMatte{}, &seed);
    const std::vector<std::uint8_t> skull = OwnHairFill::SkullZone(seed, {0, 0, size.width, size.height});

    // Her skin between the eyes and the chin, and the wall beside her head,
    // each by its median colour.
    std::vector<double> skin[3], wall[3];
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            if (alpha.at<std::uint8_t>(y, x) != 0)
                continue;
            const FacePoint h = seed.ToHead(x + 0.5, y + 0.5);
            const double du = h.x / 0.28, dv = (h.y - 0.08) / 0.39;
            const LabColour c = CieLab::FromRgb(photo.pixel(x, y));
            auto *into = du * du + dv * dv <= 1                                                  ? skin
                         : std::abs(h.x) > 0.8 && std::abs(h.x) < 1.2 && h.y > -0.8 && h.y < 0.2 ? wall
                                                                                                 : nullptr;
            if (into) {
                into[0].push_back(c.L);
                into[1].push_back(c.a);
                into[2].push_back(c.b);
            }
        }
    auto median = [](std::vector<double> *v) {
        for (int i = 0; i < 3; ++i)
            std::nth_element(v[i].begin(), v[i].begin() + long(v[i].size() / 2), v[i].end());
        return LabColour{v[0][v[0].size() / 2], v[1][v[1].size() / 2], v[2][v[2].size() / 2]};
    };
    ASSERT_GT(skin[0].size(), 500u);
    ASSERT_GT(wall[0].size(), 500u);
    const LabColour skinColour = median(skin), wallColour = median(wall);
    // Where her hair lay beside her temples, each filled pixel is to look
    // like her skin or like the wall, not a pale mix of the two.
    double neither = 0, band = 0, rims = 0, rimCount = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const FacePoint h = seed.ToHead(x + 0.5, y + 0.5);
            const int a = alpha.at<std::uint8_t>(y, x);
            if (a >= 128 && std::abs(h.x) >= 0.4 && std::abs(h.x) <= 0.65 && h.y > -0.5 && h.y < 0.2) {
                const LabColour c = CieLab::FromRgb(hidden.pixel(x, y));
                band += 1;
                neither += std::min(CieLab::DeltaE2000(c, skinColour), CieLab::DeltaE2000(c, wallColour)) > 8;
            }
            // The rim of her hair: as dark as the hair it edged?
            if (a > 0 && a < 128) {
                rimCount += 1;
                rims += CieLab::FromRgb(hidden.pixel(x, y)).L < 45;
            }
        }
    ASSERT_GT(band, 300);
    std::printf("beside the temples: %.0f px, %.1f %% neither her skin nor the wall (dE2000 > 8); "
                "rim pixels left dark: %.1f %%\n",
                band, 100 * neither / band, 100 * rims / rimCount);
    EXPECT_LE(neither / band, 0.1);
    EXPECT_LE(rims / rimCount, 0.02);
}

TEST(OwnHairFill, RefusesWhatItCannotFill)
{
    Picture24 area(20, 10);
    Picture24 out;
    EXPECT_FALSE(OwnHairFill::Fill(area, std::vector<std::uint8_t>(200, 0), {}, out)); // nothing to fill
    EXPECT_FALSE(
        OwnHairFill::Fill(area, std::vector<std::uint8_t>(200, 255), {}, out)); // nothing to fill from
    EXPECT_FALSE(OwnHairFill::Fill(area, std::vector<std::uint8_t>(199, 255), {}, out)); // wrong size
    EXPECT_FALSE(
        OwnHairFill::Fill(area, std::vector<std::uint8_t>(200, 0), std::vector<std::uint8_t>(3), out));
    EXPECT_TRUE(out.isNull());
    const Picture24 photo(30, 30);
    EXPECT_EQ(OwnHairFill::Hide(photo, HairMatte{}, HairMatte{}, nullptr), photo);
    HairMatte wrong{10, 10, {0, 0, 10, 10}, std::vector<std::uint8_t>(100, 255)};
    EXPECT_EQ(OwnHairFill::Hide(photo, wrong, HairMatte{}, nullptr), photo);
}
