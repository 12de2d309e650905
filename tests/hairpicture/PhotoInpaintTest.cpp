#include "PhotoInpaint.h"

#include "ClientHairLayer.h"
#include "HairBorderMask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Skin-like colour with a slow gradient, so a fill that copies from the
// wrong place or leaves a hole shows.
std::uint32_t skin(int x, int y)
{
    const int r = 200 - x / 8, g = 150 - y / 10, b = 120;
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

Picture24 portraitWithStrand(int w, int h, int strandX, int strandWidth)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::abs(x - strandX) * 2 < strandWidth ? 0x201008u : skin(x, y));
    return p;
}

int channelDiff(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

BrushStroke vertical(double x, double y0, double y1, double radius)
{
    return BrushStroke{{{x, y0}, {x, (y0 + y1) / 2}, {x, y1}}, radius};
}

TEST(PhotoInpaintCover, CoversPixelsWithinTheRadiusOfThePathOnly)
{
    const BrushStroke s{{{20.5, 10.5}, {60.5, 10.5}}, 4};
    const PixelRect box{0, 0, 80, 30};
    const std::vector<std::uint8_t> c = PhotoInpaint::Cover(s, box);
    ASSERT_EQ(c.size(), 80u * 30u);
    auto at = [&](int x, int y) { return c[std::size_t(y) * 80 + std::size_t(x)]; };
    // Along the segment, its round ends, and just outside.
    EXPECT_EQ(at(40, 10), 1);
    EXPECT_EQ(at(40, 13), 1);
    EXPECT_EQ(at(40, 7), 1);
    EXPECT_EQ(at(40, 16), 0);
    EXPECT_EQ(at(40, 4), 0);
    EXPECT_EQ(at(17, 10), 1);
    EXPECT_EQ(at(63, 10), 1);
    EXPECT_EQ(at(66, 10), 0);
    EXPECT_EQ(at(14, 10), 0);
    // The corners beyond the round end stay out.
    EXPECT_EQ(at(17, 13), 0);
}

TEST(PhotoInpaintCover, ABoxOffTheOriginShiftsTheCover)
{
    const BrushStroke s{{{105.5, 205.5}}, 3};
    const std::vector<std::uint8_t> c = PhotoInpaint::Cover(s, PixelRect{100, 200, 12, 12});
    EXPECT_EQ(c[5 * 12 + 5], 1);
    EXPECT_EQ(c[5 * 12 + 11], 0);
    EXPECT_EQ(c[0], 0);
}

TEST(PhotoInpaintNeighbourhood, ReachesBeyondTheStrokeAndStopsAtThePhoto)
{
    const BrushStroke s = vertical(50, 40, 60, 5);
    const PixelRect n = PhotoInpaint::Neighbourhood(s, 200, 200);
    EXPECT_LT(n.left, 45);
    EXPECT_GT(n.left + n.width, 55);
    EXPECT_LT(n.top, 35);
    EXPECT_GT(n.top + n.height, 65);
    // Near a corner the box is cut to the photo.
    const PixelRect corner = PhotoInpaint::Neighbourhood(BrushStroke{{{1, 1}}, 5}, 200, 200);
    EXPECT_EQ(corner.left, 0);
    EXPECT_EQ(corner.top, 0);
    EXPECT_GT(corner.width, 6);
}

TEST(PhotoInpaintNeighbourhood, NoBoxForStrokesThatAreNotUsable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{}, 5}, 100, 100).width, 0);
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{10, 10}}, 0}, 100, 100).width, 0);
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{10, 10}}, nan}, 100, 100).width, 0);
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{nan, 10}}, 5}, 100, 100).width, 0);
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{10, 10}}, 1e9}, 100, 100).width, 0);
    // Wholly off the photo.
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{-500, -500}}, 5}, 100, 100).width, 0);
    EXPECT_EQ(PhotoInpaint::Neighbourhood(BrushStroke{{{10, 10}}, 5}, 0, 0).width, 0);
}

TEST(PhotoInpaintFill, ADarkStrandBrushedOverTakesTheSkinAroundIt)
{
    const Picture24 photo = portraitWithStrand(160, 120, 80, 6);
    for (PhotoInpaint::Method m :
         {PhotoInpaint::Method::Telea, PhotoInpaint::Method::NavierStokes, PhotoInpaint::Method::Patches}) {
        const BrushStroke s = vertical(80.5, 20, 100, 6);
        const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
        Picture24 area(box.width, box.height);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                area.setPixel(x, y, photo.pixel(box.left + x, box.top + y));
        InpaintPatch patch;
        ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, patch, m));
        EXPECT_EQ(patch.box, box);
        int worst = 0;
        for (int y = 30; y <= 90; ++y)
            for (int x = 77; x <= 83; ++x) {
                ASSERT_TRUE(patch.Covers(x, y));
                worst =
                    std::max(worst, channelDiff(patch.pixels.pixel(x - box.left, y - box.top), skin(x, y)));
            }
        EXPECT_LE(worst, 12) << "method " << int(m);
        // What the brush did not cover keeps the photo's pixels exactly.
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                if (!patch.Covers(box.left + x, box.top + y))
                    ASSERT_EQ(patch.pixels.pixel(x, y), area.pixel(x, y));
    }
}

TEST(PhotoInpaintFill, AWideStrokeIsFilledAtAReducedSizeAndStillMatches)
{
    // Large enough to take the reduced path, on a smooth gradient with a
    // dark band through it.
    const Picture24 photo = portraitWithStrand(900, 700, 450, 80);
    const BrushStroke s = vertical(450.5, 100, 600, 70);
    const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
    Picture24 area(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            area.setPixel(x, y, photo.pixel(box.left + x, box.top + y));
    InpaintPatch patch;
    ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, patch));
    double sum = 0;
    int n = 0;
    for (int y = 150; y <= 550; y += 5)
        for (int x = 415; x <= 485; x += 5) {
            ASSERT_TRUE(patch.Covers(x, y));
            const std::uint32_t v = patch.pixels.pixel(x - box.left, y - box.top);
            // Nothing of the dark band may survive.
            ASSERT_GT(int(v >> 16 & 0xFF), 120) << x << "," << y;
            sum += channelDiff(v, skin(x, y));
            ++n;
        }
    EXPECT_LE(sum / n, 14);
}

// A wall with the camera's grain and a dark lock down it, brushed over with
// a usual brush: the wall comes back with its grain, with no straight edge
// along the stroke, no smeared rows across it and no band beside it (the
// mean squared step between neighbours along any line through the stroke
// no more than the wall's own, give or take a fifth).
TEST(PhotoInpaintFill, TheBrushGivesTheWallBackWithItsGrainAndNoSeam)
{
    const int w = 300, h = 240;
    Picture24 wall(w, h), photo(w, h);
    std::uint32_t state = 12345;
    auto grain = [&state] {
        int sum = 0;
        for (int i = 0; i < 4; ++i) {
            state = state * 1664525u + 1013904223u;
            sum += int(state >> 29); // 0..7
        }
        return sum - 14; // about -14 .. 14, spread some 4.6
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = grain();
            const int r = std::clamp(190 - x / 10 + g, 0, 255), gg = std::clamp(180 - y / 12 + g, 0, 255),
                      b = std::clamp(165 + g, 0, 255);
            wall.setPixel(x, y, std::uint32_t(r) << 16 | std::uint32_t(gg) << 8 | std::uint32_t(b));
            const bool lock = std::abs(x - 150 - int(8 * std::sin(y * 0.05))) < 14;
            photo.setPixel(x, y, lock ? 0x2A1E16u + std::uint32_t(std::abs(g)) : wall.pixel(x, y));
        }
    const BrushStroke s = vertical(150.5 + 0, 30, 210, 25);
    const PixelRect box = PhotoInpaint::Neighbourhood(s, w, h);
    Picture24 area(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            area.setPixel(x, y, photo.pixel(box.left + x, box.top + y));
    InpaintPatch patch;
    ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, patch));
    auto shown = [&](int x, int y) {
        return x >= box.left && y >= box.top && x < box.left + box.width && y < box.top + box.height
                   ? patch.pixels.pixel(x - box.left, y - box.top)
                   : photo.pixel(x, y);
    };
    auto step = [](std::uint32_t a, std::uint32_t b) {
        double sum = 0;
        for (int c = 0; c < 24; c += 8) {
            const double d = int((a >> c) & 0xFF) - int((b >> c) & 0xFF);
            sum += d * d;
        }
        return sum / 3;
    };
    // Rows across the stroke, from the wall on one side to the other.
    double worstRow = 0, sumDiff = 0;
    int n = 0;
    for (int y = 45; y <= 195; ++y) {
        double filled = 0, truth = 0;
        for (int x = 120; x < 181; ++x) {
            filled += step(shown(x, y), shown(x + 1, y)) + step(shown(x, y), shown(x, y + 1));
            truth +=
                step(wall.pixel(x, y), wall.pixel(x + 1, y)) + step(wall.pixel(x, y), wall.pixel(x, y + 1));
            sumDiff += channelDiff(shown(x, y), wall.pixel(x, y));
            ++n;
        }
        worstRow = std::max(worstRow, filled / truth);
    }
    // Columns along it: a straight edge or a band shows there.
    double worstColumn = 0;
    for (int x = 118; x <= 182; ++x) {
        double filled = 0, truth = 0;
        for (int y = 45; y <= 195; ++y) {
            filled += step(shown(x, y), shown(x + 1, y)) + step(shown(x, y), shown(x, y + 1));
            truth +=
                step(wall.pixel(x, y), wall.pixel(x + 1, y)) + step(wall.pixel(x, y), wall.pixel(x, y + 1));
        }
        worstColumn = std::max(worstColumn, filled / truth);
    }
    std::printf("worst row %.2f, worst column %.2f, mean difference %.1f\n", worstRow, worstColumn,
                sumDiff / n);
    EXPECT_LE(worstRow, 1.2);
    EXPECT_LE(worstColumn, 1.2);
    EXPECT_LE(sumDiff / n, 12);
}

TEST(PhotoInpaintFill, RefusesAMismatchedAreaOrAStrokeThatMissesIt)
{
    const Picture24 area = portraitWithStrand(40, 40, 20, 4);
    InpaintPatch patch;
    EXPECT_FALSE(PhotoInpaint::Fill(area, PixelRect{0, 0, 30, 40}, BrushStroke{{{10, 10}}, 3}, patch));
    EXPECT_FALSE(PhotoInpaint::Fill(area, PixelRect{0, 0, 40, 40}, BrushStroke{{{500, 500}}, 3}, patch));
    // Covering every pixel leaves nothing to fill from.
    EXPECT_FALSE(PhotoInpaint::Fill(area, PixelRect{0, 0, 40, 40}, BrushStroke{{{20, 20}}, 100}, patch));
    EXPECT_TRUE(patch.pixels.isNull());
}

// ---- the layer of strokes

TEST(ClientHairLayer, StrokesAddUndoAndLeaveThePhotoAlone)
{
    const Picture24 photo = portraitWithStrand(200, 150, 100, 8);
    const Picture24 before = photo;
    ClientHairLayer layer;
    EXPECT_TRUE(layer.IsEmpty());
    ASSERT_TRUE(layer.AddStroke(photo, vertical(100.5, 20, 130, 7)));
    EXPECT_EQ(photo, before);
    ASSERT_EQ(layer.Patches().size(), 1u);
    ASSERT_TRUE(layer.Patches()[0]);

    Picture24 shown = photo;
    layer.ApplyTo(shown);
    EXPECT_LE(channelDiff(shown.pixel(100, 75), skin(100, 75)), 12);
    EXPECT_EQ(shown.pixel(10, 10), photo.pixel(10, 10));

    // Off the photo: refused, nothing added.
    EXPECT_FALSE(layer.AddStroke(photo, BrushStroke{{{-300, -300}}, 5}));
    EXPECT_FALSE(layer.AddStroke(Picture24(), vertical(10, 10, 20, 3)));
    EXPECT_EQ(layer.Strokes().size(), 1u);

    EXPECT_TRUE(layer.UndoStroke());
    EXPECT_TRUE(layer.IsEmpty());
    EXPECT_FALSE(layer.UndoStroke());
    Picture24 again = photo;
    layer.ApplyTo(again);
    EXPECT_EQ(again, photo);
}

TEST(ClientHairLayer, ALaterStrokeFillsFromWhatTheEarlierOneLeft)
{
    // The second stroke lies just beside the strand the first one hid:
    // filled from the photo as the first stroke left it, it takes in no
    // dark; filled from the bare photo, it would.
    const Picture24 photo = portraitWithStrand(240, 160, 100, 8);
    const BrushStroke beside = vertical(110.5, 20, 140, 5);
    auto worstBeside = [&](const ClientHairLayer &layer) {
        Picture24 shown = photo;
        layer.ApplyTo(shown);
        int worst = 0;
        for (int y = 40; y <= 120; ++y)
            for (int x = 106; x <= 115; ++x)
                worst = std::max(worst, channelDiff(shown.pixel(x, y), skin(x, y)));
        return worst;
    };
    ClientHairLayer alone;
    ASSERT_TRUE(alone.AddStroke(photo, beside));
    EXPECT_GT(worstBeside(alone), 20);

    ClientHairLayer layer;
    ASSERT_TRUE(layer.AddStroke(photo, vertical(100.5, 10, 150, 6)));
    ASSERT_TRUE(layer.AddStroke(photo, beside));
    EXPECT_LE(worstBeside(layer), 12);

    // Region gives the same pixels as the whole photo with the layer.
    Picture24 shown = photo;
    layer.ApplyTo(shown);
    const PixelRect box{90, 30, 40, 50};
    const Picture24 part = layer.Region(photo, box);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            ASSERT_EQ(part.pixel(x, y), shown.pixel(box.left + x, box.top + y));
}

TEST(ClientHairLayer, ReplayOverAnotherPhotoFillsFromIt)
{
    const Picture24 photo = portraitWithStrand(200, 150, 100, 8);
    ClientHairLayer layer;
    ASSERT_TRUE(layer.AddStroke(photo, vertical(100.5, 20, 130, 7)));
    const ClientHairLayer same = layer;
    // The same photo again gives the same fills.
    layer.Replay(photo);
    EXPECT_EQ(layer, same);
    EXPECT_EQ(layer.Patches()[0]->pixels, same.Patches()[0]->pixels);
    // A darker photo (an edit beneath) gives darker fills.
    Picture24 darker = photo;
    for (int y = 0; y < darker.height(); ++y)
        for (int x = 0; x < darker.width(); ++x)
            darker.setPixel(x, y, (darker.pixel(x, y) >> 1) & 0x7F7F7Fu);
    layer.Replay(darker);
    Picture24 shown = darker;
    layer.ApplyTo(shown);
    EXPECT_LE(channelDiff(shown.pixel(100, 75), (skin(100, 75) >> 1) & 0x7F7F7Fu), 8);
    // Strokes read back without fills are filled by a replay.
    ClientHairLayer read;
    read.AddStrokeUnfilled(vertical(100.5, 20, 130, 7));
    EXPECT_FALSE(read.Patches()[0]);
    read.Replay(photo);
    ASSERT_TRUE(read.Patches()[0]);
    EXPECT_EQ(read.Patches()[0]->pixels, same.Patches()[0]->pixels);
}

TEST(ClientHairLayer, BoundsCoverEveryFill)
{
    const Picture24 photo = portraitWithStrand(300, 200, 100, 8);
    ClientHairLayer layer;
    EXPECT_EQ(layer.Bounds(), PixelRect{});
    ASSERT_TRUE(layer.AddStroke(photo, BrushStroke{{{50, 50}}, 5}));
    ASSERT_TRUE(layer.AddStroke(photo, BrushStroke{{{250, 150}}, 5}));
    const PixelRect b = layer.Bounds();
    EXPECT_LE(b.left, 45);
    EXPECT_LE(b.top, 45);
    EXPECT_GE(b.left + b.width, 255);
    EXPECT_GE(b.top + b.height, 155);
}

} // namespace

namespace {

// A light wall with a slow gradient and a little grain, and dark hair with
// strands of several shades over the right part from `hairFrom` on.
std::uint32_t wall(int x, int y)
{
    const int grain = int((unsigned(x) * 73856093u ^ unsigned(y) * 19349663u) % 7u) - 3;
    const int r = 205 - x / 10 + grain, g = 190 - y / 12 + grain, b = 170 + grain;
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

std::uint32_t hairAt(int x, int y)
{
    const int shade = 30 + int((unsigned(x) * 7u + unsigned(y) / 3u) % 5u) * 6;
    return std::uint32_t(shade + 12) << 16 | std::uint32_t(shade + 4) << 8 | std::uint32_t(shade);
}

Picture24 wallWithHair(int w, int h, int hairFrom)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, x >= hairFrom ? hairAt(x, y) : wall(x, y));
    return p;
}

Picture24 areaOf(const Picture24 &photo, const PixelRect &box)
{
    Picture24 area(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            area.setPixel(x, y, photo.pixel(box.left + x, box.top + y));
    return area;
}

int luma(std::uint32_t c)
{
    return (77 * int(c >> 16 & 0xFF) + 150 * int(c >> 8 & 0xFF) + 29 * int(c & 0xFF)) >> 8;
}

struct FillError
{
    double meanDiff = 0;  ///< mean absolute difference per channel from the wall behind
    double darkening = 0; ///< mean lightness lost against the wall behind
    double hairShare = 0; ///< share of filled pixels nearer the hair than the wall
};

FillError fillError(const InpaintPatch &patch)
{
    FillError e;
    int n = 0;
    for (int y = patch.box.top; y < patch.box.top + patch.box.height; ++y)
        for (int x = patch.box.left; x < patch.box.left + patch.box.width; ++x) {
            if (!patch.Covers(x, y))
                continue;
            const std::uint32_t got = patch.pixels.pixel(x - patch.box.left, y - patch.box.top);
            const std::uint32_t behind = wall(x, y);
            for (int s = 0; s < 24; s += 8)
                e.meanDiff += std::abs(int(got >> s & 0xFF) - int(behind >> s & 0xFF));
            e.darkening += std::max(0, luma(behind) - luma(got));
            e.hairShare += channelDiff(got, hairAt(x, y)) < channelDiff(got, behind) ? 1 : 0;
            ++n;
        }
    e.meanDiff /= 3.0 * n;
    e.darkening /= n;
    e.hairShare /= n;
    return e;
}

} // namespace

// A stroke over the edge of the hair, the rest of the hair showing beside
// it: the fill must be the wall, not a smear of the hair left beside it.
TEST(PhotoInpaintHairBorder, AStrokeEndingNextToHairFillsFromTheWall)
{
    const int hairFrom = 200;
    const Picture24 photo = wallWithHair(400, 300, hairFrom);
    for (PhotoInpaint::Method m : {PhotoInpaint::Method::NavierStokes, PhotoInpaint::Method::Telea}) {
        for (double radius : {12.0, 25.0}) {
            // Covers the wall left of the hair and the hair's first pixels.
            const BrushStroke s = vertical(hairFrom + radius / 2, 40, 260, radius);
            const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
            const Picture24 area = areaOf(photo, box);
            InpaintPatch asItIs, keptOut;
            ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, asItIs, m, PhotoInpaint::Border::AsItIs));
            ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, keptOut, m, PhotoInpaint::Border::HairKeptOut));
            ASSERT_EQ(asItIs.cover, keptOut.cover);
            const FillError before = fillError(asItIs);
            const FillError after = fillError(keptOut);
            std::printf("method %d radius %.0f: mean difference %.1f -> %.1f, darkening %.1f -> %.1f, "
                        "hair-like share %.3f -> %.3f\n",
                        int(m), radius, before.meanDiff, after.meanDiff, before.darkening, after.darkening,
                        before.hairShare, after.hairShare);
            // The smear was there before, so the comparison means something.
            EXPECT_GT(before.darkening, 15) << int(m) << " " << radius;
            EXPECT_LE(after.meanDiff, 8) << int(m) << " " << radius;
            EXPECT_LE(after.darkening, 6) << int(m) << " " << radius;
            EXPECT_LE(after.hairShare, 0.01) << int(m) << " " << radius;
            // What the brush did not cover keeps the photo's pixels exactly.
            for (int y = 0; y < box.height; ++y)
                for (int x = 0; x < box.width; ++x)
                    if (!keptOut.Covers(box.left + x, box.top + y))
                        ASSERT_EQ(keptOut.pixels.pixel(x, y), area.pixel(x, y));
        }
    }
}

// A wide stroke takes the reduced path: the hair beside it is kept out there too.
TEST(PhotoInpaintHairBorder, AWideStrokeNextToHairFillsFromTheWall)
{
    const int hairFrom = 450;
    const Picture24 photo = wallWithHair(900, 700, hairFrom);
    const BrushStroke s = vertical(hairFrom + 45, 100, 600, 70);
    const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
    const Picture24 area = areaOf(photo, box);
    InpaintPatch asItIs, keptOut;
    ASSERT_TRUE(
        PhotoInpaint::Fill(area, box, s, asItIs, PhotoInpaint::kDefaultMethod, PhotoInpaint::Border::AsItIs));
    ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, keptOut, PhotoInpaint::kDefaultMethod,
                                   PhotoInpaint::Border::HairKeptOut));
    const FillError before = fillError(asItIs);
    const FillError after = fillError(keptOut);
    std::printf(
        "wide stroke: mean difference %.1f -> %.1f, darkening %.1f -> %.1f, hair-like share %.3f -> %.3f\n",
        before.meanDiff, after.meanDiff, before.darkening, after.darkening, before.hairShare,
        after.hairShare);
    EXPECT_GT(before.darkening, 15);
    EXPECT_LE(after.meanDiff, 10);
    EXPECT_LE(after.darkening, 8);
}

// Without a second colour around the stroke there is nothing to keep out:
// the fill is the same either way.
TEST(PhotoInpaintHairBorder, APlainSurroundingFillsAsBefore)
{
    const Picture24 photo = wallWithHair(200, 160, 1000);
    const BrushStroke s = vertical(100.5, 40, 120, 10);
    const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
    const Picture24 area = areaOf(photo, box);
    InpaintPatch asItIs, keptOut;
    ASSERT_TRUE(
        PhotoInpaint::Fill(area, box, s, asItIs, PhotoInpaint::kDefaultMethod, PhotoInpaint::Border::AsItIs));
    ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, keptOut, PhotoInpaint::kDefaultMethod,
                                   PhotoInpaint::Border::HairKeptOut));
    EXPECT_EQ(asItIs.pixels, keptOut.pixels);
}

// The layer fills each stroke by the stroke's own choice, so a consultation
// holding both kinds fills each again the same way.
TEST(ClientHairLayer, EachStrokeFillsByItsOwnChoiceOfSparingTheHair)
{
    const int hairFrom = 200;
    const Picture24 photo = wallWithHair(400, 300, hairFrom);
    BrushStroke plain = vertical(hairFrom + 6, 40, 260, 12);
    BrushStroke spared = plain;
    spared.keepHairOut = true;
    const PixelRect box = PhotoInpaint::Neighbourhood(plain, photo.width(), photo.height());
    InpaintPatch asItIs, keptOut;
    ASSERT_TRUE(PhotoInpaint::Fill(areaOf(photo, box), box, plain, asItIs, PhotoInpaint::kDefaultMethod,
                                   PhotoInpaint::Border::AsItIs));
    ASSERT_TRUE(PhotoInpaint::Fill(areaOf(photo, box), box, plain, keptOut, PhotoInpaint::kDefaultMethod,
                                   PhotoInpaint::Border::HairKeptOut));
    ASSERT_NE(asItIs.pixels, keptOut.pixels);

    ClientHairLayer layer;
    ASSERT_TRUE(layer.AddStroke(photo, plain));
    EXPECT_EQ(layer.Patches().back()->pixels, asItIs.pixels);
    layer.Clear();
    ASSERT_TRUE(layer.AddStroke(photo, spared));
    EXPECT_EQ(layer.Patches().back()->pixels, keptOut.pixels);
    layer.Replay(photo);
    EXPECT_EQ(layer.Patches().back()->pixels, keptOut.pixels);
}

// A stroke mostly over the light side beside the dark one gives no sign
// that the light side is hair: the fill comes from all around, as before.
TEST(PhotoInpaintHairBorder, AStrokeMostlyOverTheLightSideIsFilledAsBefore)
{
    const int hairFrom = 200;
    const Picture24 photo = wallWithHair(400, 300, hairFrom);
    const BrushStroke s = vertical(hairFrom - 12.5, 40, 260, 25);
    const PixelRect box = PhotoInpaint::Neighbourhood(s, photo.width(), photo.height());
    const Picture24 area = areaOf(photo, box);
    InpaintPatch asItIs, keptOut;
    ASSERT_TRUE(
        PhotoInpaint::Fill(area, box, s, asItIs, PhotoInpaint::kDefaultMethod, PhotoInpaint::Border::AsItIs));
    ASSERT_TRUE(PhotoInpaint::Fill(area, box, s, keptOut, PhotoInpaint::kDefaultMethod,
                                   PhotoInpaint::Border::HairKeptOut));
    EXPECT_EQ(asItIs.pixels, keptOut.pixels);
}

TEST(HairBorderMask, TakesInOnlyTheLikePixelsJoinedToTheCover)
{
    // Wall; a dark band over x 20..39; a dark blob apart from it; the cover
    // over x 18..29, mostly band.
    const int w = 60, h = 40;
    std::vector<std::uint8_t> bgr(std::size_t(w * h * 3));
    std::vector<std::uint8_t> mask(std::size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = (x >= 20 && x < 40) || (x >= 50 && x < 56 && y >= 10 && y < 16);
            std::uint8_t *p = &bgr[std::size_t((y * w + x) * 3)];
            p[0] = dark ? 30 : 180;
            p[1] = dark ? 35 : 190;
            p[2] = dark ? 45 : 205;
            if (x >= 18 && x <= 29 && y >= 5 && y < 35)
                mask[std::size_t(y * w + x)] = 1;
        }
    std::vector<std::uint8_t> grown = mask;
    const std::size_t n = HairBorderMask::Grow(bgr.data(), std::size_t(w * 3), w, h, grown.data(), 6);
    // The band (outside the cover), and nothing else.
    EXPECT_EQ(n, std::size_t(20 * h - 10 * 30));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t before = mask[std::size_t(y * w + x)], after = grown[std::size_t(y * w + x)];
            if (before) {
                EXPECT_EQ(after, before);
            } else {
                const bool band = x >= 20 && x < 40;
                EXPECT_EQ(after, band ? 255 : 0) << x << "," << y;
            }
        }

    // Colours too close together are not told apart.
    for (std::size_t i = 0; i < bgr.size(); i += 3)
        if (bgr[i] == 30)
            bgr[i] = 175, bgr[i + 1] = 185, bgr[i + 2] = 195;
    grown = mask;
    EXPECT_EQ(HairBorderMask::Grow(bgr.data(), std::size_t(w * 3), w, h, grown.data(), 6), 0u);
    EXPECT_EQ(grown, mask);
    // Bad arguments change nothing.
    EXPECT_EQ(HairBorderMask::Grow(nullptr, 0, w, h, grown.data(), 6), 0u);
    EXPECT_EQ(HairBorderMask::Grow(bgr.data(), std::size_t(w * 3), 0, h, grown.data(), 6), 0u);
}
