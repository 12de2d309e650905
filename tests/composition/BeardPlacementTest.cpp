// The shipped beards laid on the sample portraits by their points: the
// beard's mouth on the face's mouth, its width the jaw's, the mouth itself
// left to show and the chin or lip covered.
#include "BeardFit.h"
#include "CompositionRenderer.h"
#include "FaceFile.h"
#include "FacePlaces.h"
#include "ImageFile.h"
#include "LandmarkModel.h"
#include "LandmarkSearch.h"
#include "PortraitCopies.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace PortraitCopies;

namespace {

const std::string kBeards = std::string(QUENDA_SALON_DIR) + "/Quenda5/Barbas/";

struct Shipped
{
    int number;
    bool coversChin;
    bool leavesMouth; // a hole for the mouth (a moustache ends above it)
};
// 1 full, 2 goatee, 3 moustache, 4 short (salon/hairs.txt).
constexpr Shipped kShipped[] = {{1, true, true}, {2, true, true}, {3, false, false}, {4, true, true}};

int difference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

FacePoint midway(const FacePoint &a, const FacePoint &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

} // namespace

TEST(BeardPlacement, ShippedBeardsSitOnTheMouthAndTheJawOfBothPortraits)
{
    if (!LandmarkModel::Shared().Wait())
        GTEST_SKIP() << "no landmark model (libdlib-data)";
    std::string faces;
    ASSERT_TRUE(FaceFile::Read(kBeards + FacePlaces::kFileName, faces));
    for (const Portrait &p : {Hopper(), Collins()}) {
        const auto face = LandmarkSearch::Detect(p.photo);
        ASSERT_TRUE(face) << p.name;
        const FaceRect jaw = BeardFit::JawRect(*face);
        const FacePoint mouth = BeardFit::Mouth(*face);
        for (const Shipped &s : kShipped) {
            SCOPED_TRACE(p.name + ", beard " + std::to_string(s.number));
            Picture24 picture;
            std::uint32_t background = 0;
            ASSERT_TRUE(ImageFile::loadGif(kBeards + std::to_string(s.number) + ".GIF", picture, background));
            const auto place = FacePlaces::Find(faces, s.number);
            ASSERT_TRUE(place);
            const PhotoRect at = BeardFit::Fit(*place, picture.width(), picture.height(), *face);
            const FacePoint anchor = BeardFit::MouthOnPhoto(*place, picture.width(), picture.height(), at);
            EXPECT_LT(std::hypot(anchor.x - mouth.x, anchor.y - mouth.y), 0.05 * jaw.width);
            const double opening = place->width * at.width / picture.width();
            EXPECT_NEAR(opening / jaw.width, 1.0, 0.05);

            // Drawn on the portrait: what shows where.
            CompositionModel m;
            m.SetPhoto(p.name, CompositionModel::Share(p.photo));
            BeardLayer beard;
            beard.master = CompositionModel::Share(std::move(picture));
            beard.left = at.left;
            beard.top = at.top;
            beard.width = at.width;
            beard.height = at.height;
            m.SetBeard(beard);
            const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
            auto changed = [&](const FacePoint &q) {
                const int x = int(std::lround(q.x)), y = int(std::lround(q.y));
                return difference(out.pixel(x, y), p.photo.pixel(x, y)) > 24;
            };
            if (s.leavesMouth)
                EXPECT_FALSE(changed(mouth)) << "the mouth shows";
            // Between the lower lip and the chin; between the nose and the lip.
            EXPECT_EQ(changed(midway((*face)[57], face->Chin())), s.coversChin);
            EXPECT_TRUE(changed(midway((*face)[BeardFit::kNoseBase], (*face)[51]))) << "the upper lip";
        }
    }
}
