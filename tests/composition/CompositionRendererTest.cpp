#include "CompositionRenderer.h"

#include "HairSoftEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t kKey = 0x00FF00; // the hair's background

Picture24 photoPicture(int w, int h)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::uint32_t((x * 3) & 0xFF) << 16 | std::uint32_t((y * 5) & 0xFF) << 8 | 0x40);
    return p;
}

// A hair: key background (bottom-left pixel included) around a block of
// distinct colours, so a wrong or mirrored sample shows.
Picture24 hairPicture(int w, int h)
{
    Picture24 p(w, h);
    p.fill(0, 255, 0);
    for (int y = 1; y < h - 2; ++y)
        for (int x = 2; x < w - 1; ++x)
            p.setPixel(x, y, 0x800000u | std::uint32_t(x * 9) << 8 | std::uint32_t(y * 11 & 0xFF));
    return p;
}

CompositionModel model(const Picture24 &photo, const Picture24 &hair, PhotoRect at, bool soft = false)
{
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    m.SetHair({"Quenda5", "0", 1, "1.GIF"}, CompositionModel::Share(hair));
    m.SetPlacement(at);
    m.SetHairVisible(true);
    m.SetSoftEdges(soft);
    return m;
}

Picture24 crop(const Picture24 &p, int x0, int y0, int w, int h)
{
    Picture24 out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, p.pixel(x0 + x, y0 + y));
    return out;
}

int channelDiff(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

TEST(CompositionRenderer, NaturalSizeHairIsCopiedOverThePhoto)
{
    const Picture24 photo = photoPicture(40, 30);
    const Picture24 hair = hairPicture(12, 9);
    const CompositionModel m = model(photo, hair, {5, 7, 12, 9});
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    ASSERT_EQ(out.width(), 40);
    ASSERT_EQ(out.height(), 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool onHair = x >= 5 && x < 17 && y >= 7 && y < 16 && hair.pixel(x - 5, y - 7) != kKey;
            ASSERT_EQ(out.pixel(x, y), onHair ? hair.pixel(x - 5, y - 7) : photo.pixel(x, y))
                << x << "," << y;
        }
}

TEST(CompositionRenderer, FlipMirrorsTheHairInPlace)
{
    const Picture24 photo = photoPicture(30, 20);
    const Picture24 hair = hairPicture(10, 8);
    CompositionModel m = model(photo, hair, {3, 4, 10, 8});
    m.SetFlipped(true);
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const std::uint32_t h = hair.pixel(9 - x, y);
            EXPECT_EQ(out.pixel(3 + x, 4 + y), h == kKey ? photo.pixel(3 + x, 4 + y) : h);
        }
}

TEST(CompositionRenderer, HiddenHairAndTheOriginalLeaveThePhotoAlone)
{
    const Picture24 photo = photoPicture(20, 20);
    CompositionModel m = model(photo, hairPicture(8, 8), {2, 2, 8, 8});
    Picture24 edited = photo;
    edited.fill(10, 20, 30);
    m.SetPhotoEdits(CompositionModel::Share(edited));
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    EXPECT_EQ(CompositionRenderer::RenderOriginal(m, whole), photo);
    m.SetHairVisible(false);
    EXPECT_EQ(CompositionRenderer::Render(m, whole), edited);
}

TEST(CompositionRenderer, HairBeyondThePhotoIsClipped)
{
    const Picture24 photo = photoPicture(16, 12);
    const Picture24 hair = hairPicture(10, 10);
    for (const PhotoRect at : {PhotoRect{-6, -5, 10, 10}, PhotoRect{12, 8, 10, 10},
                               PhotoRect{-100, 0, 10, 10}, PhotoRect{-40, -40, 100, 100}}) {
        const CompositionModel m = model(photo, hair, at);
        const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
        ASSERT_EQ(out.width(), 16);
        if (at.width == 10 && at.left > -50) {
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) {
                    const int hx = x - int(at.left), hy = y - int(at.top);
                    const bool in = hx >= 0 && hx < 10 && hy >= 0 && hy < 10 && hair.pixel(hx, hy) != kKey;
                    ASSERT_EQ(out.pixel(x, y), in ? hair.pixel(hx, hy) : photo.pixel(x, y));
                }
        }
    }
}

TEST(CompositionRenderer, AViewOfThePhotoIsTheSameCropOfTheWholeDrawing)
{
    const Picture24 photo = photoPicture(64, 48);
    const Picture24 hair = hairPicture(20, 16);
    for (const bool soft : {false, true}) {
        const CompositionModel m = model(photo, hair, {10.5, 6.25, 37.5, 30}, soft);
        const Picture24 whole = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
        const Picture24 part = CompositionRenderer::Render(m, RenderView{17, 9, 1, 30, 25});
        EXPECT_EQ(part, crop(whole, 17, 9, 30, 25)) << soft;
    }
}

TEST(CompositionRenderer, HairLandsOnTheRectangleTheViewMapsItTo)
{
    // Zoom 37 % scrolled by (11, 4) zoomed pixels: the overlay's client
    // rectangle maps to photo pixels and back to the same whole pixels.
    const double k = 100.0 / 37;
    const RenderView view{11 * k, 4 * k, 0.37, 200, 150};
    const PhotoRect placed{(50 + 11) * k, (20 + 4) * k, 73 * k, 61 * k};
    EXPECT_EQ(CompositionRenderer::HairRect(placed, view), (TargetRect{50, 20, 73, 61}));
    EXPECT_EQ(CompositionRenderer::HairRect(placed, CompositionRenderer::WholePhoto(model(
                                                        photoPicture(4, 4), hairPicture(4, 4), placed))),
              (TargetRect{165, 65, 197, 165}));
}

TEST(CompositionRenderer, NearestIndexSamplesPixelCentres)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CompositionRenderer::NearestIndex(i, 9, 9), i);
    EXPECT_EQ(CompositionRenderer::NearestIndex(0, 3, 6), 0);
    EXPECT_EQ(CompositionRenderer::NearestIndex(1, 3, 6), 0);
    EXPECT_EQ(CompositionRenderer::NearestIndex(2, 3, 6), 1);
    EXPECT_EQ(CompositionRenderer::NearestIndex(5, 3, 6), 2);
    EXPECT_EQ(CompositionRenderer::NearestIndex(0, 1000, 1), 499);
    EXPECT_EQ(CompositionRenderer::NearestIndex(1, 10, 5), 2);
}

// A horizontal red ramp 20 pixels wide over a green key (its bottom row
// and first column), blue constant: a block or a blend shows at once.
Picture24 rampHair()
{
    Picture24 hair(20, 6);
    hair.fill(0, 255, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 1; x < 20; ++x)
            hair.setPixel(x, y, std::uint32_t(x * 12) << 16 | 0x000040u);
    return hair;
}

TEST(CompositionRenderer, AnEnlargedHairIsResampledSmoothlyFromItsOwnPixels)
{
    // A horizontal ramp 20 pixels wide drawn 10 times as large with soft
    // edges: neighbouring target pixels inside differ by a fraction of one
    // source step, never by a whole step (which would be a block).
    const Picture24 hair = rampHair();
    Picture24 photo(300, 100);
    photo.fill(0, 0, 0);
    const CompositionModel m = model(photo, hair, {0, 0, 200, 60}, true);
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    int worst = 0;
    for (int x = 30; x < 180; ++x)
        worst = std::max(worst, channelDiff(out.pixel(x, 20), out.pixel(x + 1, 20)));
    EXPECT_LE(worst, 3);
    EXPECT_NEAR(int(out.pixel(105, 20) >> 16), 10.5 * 12 - 6, 8);
}

TEST(CompositionRenderer, WithoutSoftEdgesTheOutlineIsHardAndTheInsideSmooth)
{
    // The ramp again, with a hard outline: inside no blocks, and every
    // pixel either the photo or hair (its blue is the hair's own, never a
    // blend with the black photo or the green key).
    const Picture24 hair = rampHair();
    Picture24 photo(300, 100);
    photo.fill(0, 0, 0);
    const CompositionModel m = model(photo, hair, {0, 0, 200, 60}, false);
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    int worst = 0;
    for (int x = 30; x < 180; ++x)
        worst = std::max(worst, channelDiff(out.pixel(x, 20), out.pixel(x + 1, 20)));
    EXPECT_LE(worst, 3);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = out.pixel(x, y);
            ASSERT_TRUE(p == 0 || (p & 0xFFFFu) == 0x40u) << x << "," << y << " " << std::hex << p;
        }
    // The outline lies where the hair's half-cover line does: the key's
    // last row is the bottom tenth, the first column the left twentieth.
    EXPECT_EQ(out.pixel(100, 48) & 0xFFFFu, 0x40u);
    EXPECT_EQ(out.pixel(100, 56), 0u);
    EXPECT_EQ(out.pixel(3, 20), 0u);
    EXPECT_EQ(out.pixel(12, 20) & 0xFFFFu, 0x40u);
}

TEST(CompositionRenderer, AScreenViewSamplesTheNearestPixel)
{
    const Picture24 photo = photoPicture(60, 60);
    const Picture24 hair = hairPicture(10, 8);
    const CompositionModel m = model(photo, hair, {4, 5, 10, 8});
    RenderView view{0, 0, 3, 180, 180, true}; // three times as large
    const Picture24 out = CompositionRenderer::Render(m, view);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t h = hair.pixel(CompositionRenderer::NearestIndex(x, 10, 30),
                                               CompositionRenderer::NearestIndex(y, 8, 24));
            if (h != kKey)
                ASSERT_EQ(out.pixel(12 + x, 15 + y), h) << x << "," << y;
        }
}

TEST(CompositionRenderer, SoftEdgesKeepTheHairsInsideAndFeatherItsOutline)
{
    Picture24 hair(20, 20);
    hair.fill(0, 255, 0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            hair.setPixel(x, y, 0xC00000);
    Picture24 photo(40, 40);
    photo.fill(0, 0, 255);
    const CompositionModel m = model(photo, hair, {10, 10, 20, 20}, true);
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    EXPECT_EQ(out.pixel(20, 20), 0xC00000u);
    EXPECT_EQ(out.pixel(12, 12), 0x0000FFu);
    const std::uint32_t edge = out.pixel(14, 20); // just outside the block
    EXPECT_NE(edge, 0x0000FFu);
    EXPECT_NE(edge, 0xC00000u);
    EXPECT_EQ(edge & 0x00FF00u, 0u) << "the key colour must not bleed in";
}

TEST(CompositionRenderer, ReducedPhotoKeepsItsLevelToTheBorder)
{
    Picture24 photo(101, 77);
    photo.fill(200, 100, 50);
    CompositionModel m;
    m.SetPhoto("f.jpg", CompositionModel::Share(photo));
    const RenderView cell = CompositionRenderer::Fitted(m, 40, 40);
    EXPECT_EQ(cell.width, 40);
    EXPECT_EQ(cell.height, 30);
    const Picture24 out = CompositionRenderer::Render(m, cell);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), 0xC86432u) << x << "," << y;
}

TEST(CompositionRenderer, ReusesTheTargetsMemory)
{
    const Picture24 photo = photoPicture(50, 40);
    const CompositionModel m = model(photo, hairPicture(10, 10), {3, 3, 10, 10});
    Picture24 out(50, 40);
    const std::uint8_t *before = out.bits();
    CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m), out);
    EXPECT_EQ(out.bits(), before);
    EXPECT_EQ(out, CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m)));
}

TEST(CompositionRenderer, EmptyModelsAndViewsDrawNothingHarmful)
{
    const CompositionModel empty;
    EXPECT_TRUE(CompositionRenderer::Render(empty, CompositionRenderer::WholePhoto(empty)).isNull());
    const Picture24 blank = CompositionRenderer::Render(empty, RenderView{0, 0, 1, 4, 3});
    EXPECT_EQ(blank.pixel(2, 2), 0xFFFFFFu);
    const CompositionModel m = model(photoPicture(10, 10), hairPicture(6, 6), {0, 0, 6, 6});
    EXPECT_TRUE(CompositionRenderer::Render(m, RenderView{0, 0, 0, 10, 10}).pixel(0, 0) == 0xFFFFFFu);
    EXPECT_TRUE(CompositionRenderer::Render(m, RenderView{0, 0, 1, 0, 10}).isNull());
}

} // namespace

// Pictures share their pixels until written: drawing on a copy of a photo
// (two threads writing its rows) leaves the photo, and every other copy of
// it, as they were.
TEST(CompositionRenderer, DrawingOnACopyLeavesTheSharedPhotoAlone)
{
    const Picture24 photo = photoPicture(300, 200);
    const Picture24 hair = hairPicture(40, 30);
    const Picture24 other = photo;
    for (const bool soft : {false, true})
        for (const bool nearest : {false, true}) {
            Picture24 target = photo;
            ASSERT_TRUE(target.sharesPixelsWith(photo));
            CompositionRenderer::DrawHair(target, hair, TargetRect{10, 12, 120, 90},
                                          HairLook{false, soft, nearest});
            EXPECT_FALSE(target.sharesPixelsWith(photo));
            EXPECT_NE(target.pixel(60, 50), photo.pixel(60, 50));
        }
    Picture24 target = hair;
    CompositionRenderer::DrawPhoto(target, photo, RenderView{5, 7, 1, 40, 30, false});
    EXPECT_EQ(target.pixel(0, 0), photo.pixel(5, 7));
    EXPECT_EQ(hair, hairPicture(40, 30));
    EXPECT_EQ(photo, photoPicture(300, 200));
    EXPECT_TRUE(other.sharesPixelsWith(photo));
}

namespace {

// The resampling spelt out in double precision, pixel by pixel: a tent as
// wide as the scale on each axis, cut at the hair's ends and normalised,
// over the premultiplied cache; what the renderer's whole-number sums must
// match to within one level.
struct ReferenceTaps
{
    std::vector<int> index;
    std::vector<double> weight;
};

ReferenceTaps referenceTaps(int target, int drawn, int source)
{
    const double scale = double(drawn) / source;
    const double centre = (target + 0.5) / scale - 0.5, radius = std::max(1.0, 1.0 / scale);
    ReferenceTaps t;
    double sum = 0;
    for (int j = std::max(0, int(std::ceil(centre - radius)));
         j <= std::min(source - 1, int(centre + radius)); ++j)
        if (const double w = 1.0 - std::abs(j - centre) / radius; w > 0) {
            t.index.push_back(j);
            t.weight.push_back(w);
            sum += w;
        }
    if (sum == 0) {
        t.index = {std::clamp(int(std::lround(centre)), 0, source - 1)};
        t.weight = {1.0};
        return t;
    }
    for (double &w : t.weight)
        w /= sum;
    return t;
}

// The worst channel difference between DrawHair and the reference over
// the target; pixels whose hard outline lies within a hair's breadth of
// half cover count either way.
int worstAgainstReference(const Picture24 &photo, const Picture24 &hair, const TargetRect &rect,
                          const HairLook &look, const TargetRect &clip)
{
    Picture24 drawn = photo;
    CompositionRenderer::DrawHair(drawn, hair, rect, look, clip);
    const int sw = hair.width(), sh = hair.height();
    std::vector<std::uint32_t> cache(std::size_t(sw) * sh);
    const std::uint32_t key = hair.pixel(0, sh - 1);
    if (look.softEdges)
        HairSoftEdge::SoftCache(hair, key, cache.data(), sw);
    else
        HairSoftEdge::HardCache(hair, key, cache.data(), sw);
    int worst = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            std::uint32_t want = photo.pixel(x, y);
            const bool inside = x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
                                y < rect.top + rect.height && x >= clip.left && x < clip.left + clip.width &&
                                y >= clip.top && y < clip.top + clip.height;
            if (inside) {
                const ReferenceTaps tx = referenceTaps(x - rect.left, rect.width, sw);
                const ReferenceTaps ty = referenceTaps(y - rect.top, rect.height, sh);
                double sum[4] = {};
                for (std::size_t j = 0; j < ty.index.size(); ++j)
                    for (std::size_t i = 0; i < tx.index.size(); ++i) {
                        const int c = look.flipped ? sw - 1 - tx.index[i] : tx.index[i];
                        const std::uint32_t v = cache[std::size_t(ty.index[j]) * sw + c];
                        for (int s = 0; s < 4; ++s)
                            sum[s] += ty.weight[j] * tx.weight[i] * double((v >> (8 * s)) & 0xFF);
                    }
                const double alpha = sum[3];
                if (!look.softEdges && std::abs(alpha - 127.5) < 0.05)
                    continue;
                std::uint32_t mixed = 0;
                for (int s = 0; s < 3; ++s) {
                    const int under = int((want >> (8 * s)) & 0xFF);
                    double v = under;
                    if (!look.softEdges && alpha >= 127.5)
                        v = std::min(255.0, sum[s] * 255.0 / alpha);
                    else if (look.softEdges)
                        v = std::min(alpha, sum[s]) + under * (255.0 - alpha) / 255.0;
                    mixed |= std::uint32_t(std::clamp(std::lround(v), 0L, 255L)) << (8 * s);
                }
                want = mixed;
            }
            worst = std::max(worst, channelDiff(drawn.pixel(x, y), want));
        }
    return worst;
}

} // namespace

TEST(CompositionRenderer, ResampledHairMatchesTheExactSumsToWithinALevel)
{
    // Enlarged, reduced, stretched on one axis only, mirrored, clipped by
    // the target and by a clip rectangle, with soft edges and without.
    const Picture24 photo = photoPicture(90, 70);
    Picture24 hair = hairPicture(23, 31);
    for (int y = 10; y < 14; ++y) // a hole of key inside the hair
        for (int x = 6; x < 11; ++x)
            hair.setPixel(x, y, kKey);
    const TargetRect whole{0, 0, 90, 70};
    struct Case
    {
        TargetRect rect;
        TargetRect clip;
    } cases[] = {
        {{5, 3, 37, 50}, whole},           // 1.6 times
        {{40, 20, 9, 13}, whole},          // under half
        {{-7, 10, 70, 31}, whole},         // three times wide, its own height, cut on the left
        {{60, 40, 41, 45}, whole},         // cut on the right and the bottom
        {{5, 3, 37, 50}, {20, 8, 15, 30}}, // drawn only inside a clip
    };
    for (const bool soft : {false, true})
        for (const bool flipped : {false, true})
            for (const Case &c : cases)
                EXPECT_LE(worstAgainstReference(photo, hair, c.rect, HairLook{flipped, soft, false}, c.clip),
                          1)
                    << "soft " << soft << " flipped " << flipped << " at " << c.rect.left << "," << c.rect.top
                    << " " << c.rect.width << "x" << c.rect.height;
}
