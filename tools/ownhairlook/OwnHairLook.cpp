// Writes what the own-hair tools make of a photo, to look at:
//   ownhairlook PHOTO OUTPUT-PREFIX [CHART]
// PREFIX-mask.png: the matte over the photo in green (face box in red);
// PREFIX-hidden.png: all of her hair hidden; PREFIX-<shade>.png: her hair
// recoloured to 3.0, 7.1 and 10.0 of CHART (when given).
#include "FaceDetector.h"
#include "ImageFile.h"
#include "OwnHairFill.h"
#include "OwnHairMask.h"
#include "OwnHairRecolour.h"
#include "Picture24.h"
#include "ShadeChart.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Shades each pixel toward green by up to half, a = matte / 2. With At = 254, a = 127: the outer
// two bytes are scaled by 128/255, and the middle one moves halfway to 255. (200, 100, 50) becomes
// (100, 177, 25).
void overlay(Picture24 &shown, const HairMatte &matte)
{
    for (int y = 0; y < shown.height(); ++y) {
        std::uint8_t *p = shown.scanLine(y);
        for (int x = 0; x < shown.width(); ++x, p += 3) {
            const int a = matte.At(x, y) / 2;
            p[0] = std::uint8_t((p[0] * (255 - a)) / 255);
            p[1] = std::uint8_t((p[1] * (255 - a) + 255 * a) / 255);
            p[2] = std::uint8_t((p[2] * (255 - a)) / 255);
        }
    }
}

// Draws the top and bottom edges, then the left and right ones. The far edges sit at x + width and
// y + height, and each pixel is clipped to the picture.
void box(Picture24 &shown, const FaceRect &r, std::uint32_t rgb)
{
    for (int x = int(r.x); x < int(r.x + r.width); ++x)
        for (int y : {int(r.y), int(r.y + r.height)})
            if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height())
                shown.setPixel(x, y, rgb);
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x : {int(r.x), int(r.x + r.width)})
            if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height())
                shown.setPixel(x, y, rgb);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ownhairlook PHOTO OUTPUT-PREFIX\n");
        return 2;
    }
    Picture24 photo;
    // The load status tests false on failure and carries a message to print.
    if (const ImageStatus s = ImageFile::load(argv[1], photo); !s) {
        std::fprintf(stderr, "%s: %s\n", argv[1], s.message.c_str());
        return 1;
    }
    const std::string prefix = argv[2];
    const auto face = FaceDetector::Detect(photo);
    if (!face) {
        std::fprintf(stderr, "no face\n");
        return 1;
    }
    std::printf("face %.1f %.1f %.1f %.1f eyes %d (%.1f %.1f) (%.1f %.1f)\n", face->face.x, face->face.y,
                face->face.width, face->face.height, face->eyesFound, face->leftEyeX, face->leftEyeY,
                face->rightEyeX, face->rightEyeY);
    // Only OwnHairMask::Find is timed.
    const auto start = std::chrono::steady_clock::now();
    const OwnHairMask mask = OwnHairMask::Find(photo, OwnHairSeed::FromFace(*face));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("mask: doubt %d, %.0f ms\n", int(mask.Unsure()), ms);
    Picture24 shown = photo;
    overlay(shown, mask.Matte());
    box(shown, face->face, 0xFF0000);
    ImageFile::save(prefix + "-mask.png", shown);
    // The seed is rebuilt from the same face for Hide; the second matte passed to Hide is left
    // empty.
    const OwnHairSeed seed = OwnHairSeed::FromFace(*face);
    const HairMatte hair = mask.Matte();
    ImageFile::save(prefix + "-hidden.png", OwnHairFill::Hide(photo, hair, HairMatte{}, &seed));
    if (argc > 3) {
        std::vector<std::string> errors;
        const ShadeChart chart = ShadeChart::Load(argv[3], errors);
        // Codes missing from the chart are skipped and produce no file.
        for (const char *code : {"3.0", "7.1", "10.0"})
            if (const HairShade *shade = chart.Find(code)) {
                ShadeRecipe recipe;
                recipe.shade = *shade;
                ImageFile::save(prefix + "-" + code + ".png", OwnHairRecolour::Apply(photo, hair, recipe));
            }
    }
    return 0;
}
