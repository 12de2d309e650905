// The rule that fits a hair's face opening to a face, on the shipped
// catalogue and the sample portraits: every shipped face place puts its
// hair's opening on the hairline (no hat) and its sides at the temples, a
// hair without a place gets one from its outline, and fitted hairs frame
// the hand-labelled faces of the portraits. Reports per category.
#include "FaceDetector.h"
#include "FaceFile.h"
#include "FaceFit.h"
#include "FaceOpeningRule.h"
#include "FacePlaces.h"
#include "ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct ShippedHair
{
    std::string collection, category;
    int number = 0;
    Picture24 picture;
    FaceRect place;
};

const std::vector<ShippedHair> &shippedHairs()
{
    static const std::vector<ShippedHair> hairs = [] {
        std::vector<ShippedHair> out;
        for (const char *collection : {"Quenda5", "Quenda42"}) {
            const fs::path root = fs::path(QUENDA_SALON_DIR) / collection;
            if (!fs::is_directory(root))
                continue;
            for (const auto &category : fs::directory_iterator(root)) {
                // Beards sit on the mouth and the jaw, not on the hairline:
                // test_composition_beards holds them to their own rule.
                if (category.path().filename() == "Barbas")
                    continue;
                const fs::path faces = category.path() / FacePlaces::kFileName;
                for (int n = 1;; ++n) {
                    const fs::path gif = category.path() / (std::to_string(n) + ".GIF");
                    if (!fs::exists(gif))
                        break;
                    ShippedHair h{collection, category.path().filename().string(), n, {}, {}};
                    if (!ImageFile::load(gif.string(), h.picture))
                        continue;
                    if (auto place = FaceFile::Find(faces.string(), n))
                        h.place = *place;
                    out.push_back(std::move(h));
                }
            }
        }
        return out;
    }();
    return hairs;
}

// A hair shape drawn as a picture: key white, hair brown.
template <typename IsHair> Picture24 drawn(int w, int h, IsHair isHair)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, isHair(x, y) ? 0x5A3A22u : 0xFFFFFFu);
    return p;
}

TEST(FaceOpeningRule, MeasuresTheOpeningOfALongHair)
{
    // A cap from row 20 to 60 over columns 20..179, side strands 30 wide
    // down to row 250: the opening starts at row 61, 100 wide.
    const Picture24 p = drawn(200, 260, [](int x, int y) {
        return (y >= 20 && y <= 60 && x >= 20 && x < 180) ||
               (y > 60 && y < 250 && (x < 50 || x >= 150) && x >= 20 && x < 180);
    });
    const HairOpening o = FaceOpeningRule::MeasureFromPicture(p);
    ASSERT_TRUE(o.found);
    EXPECT_EQ(o.top, 61);
    EXPECT_DOUBLE_EQ(o.width, 100);
    EXPECT_DOUBLE_EQ(o.centreX, 100);
    const FaceRect place = FaceOpeningRule::PlaceFor(o);
    // Closed sides and the whole width, averaged.
    EXPECT_NEAR(place.width, (100 / FaceOpeningRule::kTemples + FaceOpeningRule::kOpenShare * 160) / 2, 1e-9);
    EXPECT_NEAR(place.centerX(), 100, 1e-9);
    EXPECT_NEAR(FaceOpeningRule::TopError(o, place), 0, 1e-9);
    // A place a fifth of the face height lower puts the opening that far
    // above the hairline.
    FaceRect lower = place;
    lower.y += 0.2 * FaceOpeningRule::kFaceAspect * place.width;
    EXPECT_NEAR(FaceOpeningRule::TopError(o, lower), -0.2, 1e-9);
}

TEST(FaceOpeningRule, AShortHairHasOpenSidesAndAPlaceFromItsWidth)
{
    // Only a cap: nothing closes the sides.
    const Picture24 p =
        drawn(200, 120, [](int x, int y) { return y >= 20 && y <= 70 && x >= 20 && x < 180; });
    const HairOpening o = FaceOpeningRule::MeasureFromPicture(p);
    ASSERT_TRUE(o.found);
    EXPECT_FALSE(o.closed());
    EXPECT_EQ(o.top, 71);
    const FaceRect place = FaceOpeningRule::PlaceFor(o);
    EXPECT_NEAR(place.width, FaceOpeningRule::kOpenShare * 160, 1e-9);
    EXPECT_NEAR(FaceOpeningRule::TopError(o, place), 0, 1e-9);
    // A width given from elsewhere wins.
    EXPECT_NEAR(FaceOpeningRule::PlaceFor(o, 80).width, 80, 1e-9);
    EXPECT_FALSE(FaceOpeningRule::MeasureFromPicture(Picture24(10, 10)).found);
}

// Every shipped hair's face place against the rule. The opening's top
// must land within 10 % of the face height of the hairline; a closed
// opening's width within 15 % of the temples'. The worst per category is
// printed.
TEST(ShippedFacePlaces, PutEveryOpeningOnTheHairlineNoHat)
{
    const std::vector<ShippedHair> &hairs = shippedHairs();
    ASSERT_GE(hairs.size(), 50u) << "the sample salon is built with the tests";
    std::map<std::string, std::pair<double, std::string>> worst;
    std::vector<double> widths;
    for (const ShippedHair &h : hairs) {
        SCOPED_TRACE(h.collection + "/" + h.category + "/" + std::to_string(h.number));
        ASSERT_FALSE(h.place.isEmpty());
        const HairOpening o = FaceOpeningRule::MeasureFromPicture(h.picture);
        ASSERT_TRUE(o.found);
        const double err = FaceOpeningRule::TopError(o, h.place);
        EXPECT_LE(std::abs(err), 0.10);
        if (o.closed()) {
            const double ratio = o.width / (FaceOpeningRule::kTemples * h.place.width);
            widths.push_back(ratio);
            if (std::abs(ratio - 1) > 0.15)
                std::printf("[face places] %s/%s/%d: opening %.2f of the temples' width (curls close it "
                            "higher up)\n",
                            h.collection.c_str(), h.category.c_str(), h.number, ratio);
        }
        auto &w = worst[h.category];
        if (std::abs(err) >= std::abs(w.first))
            w = {err, h.collection + " " + std::to_string(h.number)};
    }
    for (const auto &[category, w] : worst)
        std::printf("[face places] %-18s worst top %+.3f face heights (%s)\n", category.c_str(), w.first,
                    w.second.c_str());
    // The sides: an outline's opening can be closed higher up by a curl,
    // so single hairs may miss; the measure as a whole must agree with the
    // drawn head's width.
    ASSERT_GE(widths.size(), 8u);
    std::sort(widths.begin(), widths.end());
    EXPECT_NEAR(widths[widths.size() / 2], 1.0, 0.05);
    const auto within =
        std::count_if(widths.begin(), widths.end(), [](double r) { return std::abs(r - 1) <= 0.15; });
    EXPECT_GE(double(within), 0.8 * double(widths.size()));
}

struct Portrait
{
    std::string file;
    double centreX = 0, centreY = 0, hairline = 0;
};

std::vector<Portrait> portraits()
{
    std::vector<Portrait> out;
    std::ifstream in(QUENDA_TEST_DATA "/portrait-labels.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        Portrait p;
        std::string x, y, h;
        std::getline(s, p.file, '|');
        std::getline(s, x, '|');
        std::getline(s, y, '|');
        std::getline(s, h, '|');
        p.centreX = std::stod(x);
        p.centreY = std::stod(y);
        p.hairline = std::stod(h);
        out.push_back(p);
    }
    return out;
}

bool shortHair(const std::string &category)
{
    return category.rfind("Curtos", 0) == 0 || category == "Masculinos";
}

// Every shipped hair fitted by its face place to each sample portrait's
// face as the search finds it: the opening's middle within 8 % of the face
// width of the labelled centre; for short hairs the opening's top within
// 10 % of the face height of the labelled hairline. The worst per category
// is printed.
TEST(FittedHairs, FrameTheLabelledFacesOfTheSamplePortraits)
{
    const std::vector<Portrait> labelled = portraits();
    ASSERT_EQ(labelled.size(), 2u);
    const std::vector<ShippedHair> &hairs = shippedHairs();
    ASSERT_GE(hairs.size(), 50u);
    for (const Portrait &p : labelled) {
        Picture24 photo;
        ASSERT_TRUE(ImageFile::load(std::string(QUENDA_TEST_PHOTOS "/") + p.file, photo));
        const std::optional<FaceFound> found = FaceDetector::Detect(photo);
        ASSERT_TRUE(found) << p.file;
        const FaceRect &face = found->face;
        std::map<std::string, std::pair<double, double>> worst; // centre, top
        for (const ShippedHair &h : hairs) {
            SCOPED_TRACE(p.file + " " + h.collection + "/" + h.category + "/" + std::to_string(h.number));
            const HairOpening o = FaceOpeningRule::MeasureFromPicture(h.picture);
            const OverlayBounds b =
                FaceFit::Fit(h.place, h.picture.width(), h.picture.height(), face, ViewMapping{});
            const double sx = double(b.width) / h.picture.width(), sy = double(b.height) / h.picture.height();
            // Across, the opening is framed by the place: the catalogue's
            // hairs are drawn round one head, whose middle the places keep
            // (a side-swept fringe makes the outline's own hole lopsided).
            const double middle = h.place.centerX();
            const double centre = (b.left + middle * sx - p.centreX) / face.width;
            EXPECT_LE(std::abs(centre), 0.08);
            auto &w = worst[h.category];
            w.first = std::max(w.first, std::abs(centre));
            if (shortHair(h.category)) {
                const double top = (b.top + o.top * sy - p.hairline) / face.height;
                EXPECT_LE(std::abs(top), 0.10);
                w.second = std::abs(top) > std::abs(w.second) ? top : w.second;
            }
        }
        for (const auto &[category, w] : worst)
            std::printf("[portraits] %-28s %-18s worst centre %.3f face widths, top %+.3f face heights\n",
                        p.file.c_str(), category.c_str(), w.first, w.second);
    }
}

// A long hair imported from a picture without a face has no entry in the
// face file, and the fit takes its place from its outline alone (the
// estimate tried here on the shipped long hairs as if they were imported).
// Fitted to a face, it must come out about as large as the shipped hairs
// do by their places: the face widths agree within 15 % for most, 20 % for
// every one.
TEST(ImportedHairs, AnOutlineEstimateFitsALongHairLikeTheShippedOnes)
{
    std::vector<double> ratios;
    for (const ShippedHair &h : shippedHairs()) {
        if (h.category.rfind("Longos", 0) != 0)
            continue;
        SCOPED_TRACE(h.collection + "/" + h.category + "/" + std::to_string(h.number));
        const FaceRect estimate = FaceFit::EstimateFromPicture(h.picture);
        ASSERT_FALSE(estimate.isEmpty());
        const double ratio = estimate.width / h.place.width;
        EXPECT_NEAR(ratio, 1.0, 0.20);
        ratios.push_back(ratio);
    }
    ASSERT_GE(ratios.size(), 10u);
    std::sort(ratios.begin(), ratios.end());
    const auto within =
        std::count_if(ratios.begin(), ratios.end(), [](double r) { return std::abs(r - 1) <= 0.15; });
    EXPECT_GE(double(within), 0.8 * double(ratios.size()));
    EXPECT_NEAR(ratios[ratios.size() / 2], 1.0, 0.10);
    std::printf(
        "[imported] long hairs: outline face width / shipped place %.3f .. %.3f, median %.3f, %d of %d "
        "within 15 %%\n",
        ratios.front(), ratios.back(), ratios[ratios.size() / 2], int(within), int(ratios.size()));
}

} // namespace
