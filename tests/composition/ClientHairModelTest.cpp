#include "CompositionRenderer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Skin with a dark strand down the middle: what the client's own hair
// looks like to the brush.
Picture24 portrait(int w, int h)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y,
                       std::abs(x - w / 2) < 4
                           ? 0x201008u
                           : std::uint32_t(200 - x / 4) << 16 | std::uint32_t(150 - y / 4) << 8 | 120u);
    return p;
}

BrushStroke overStrand(int w, int h)
{
    return BrushStroke{{{w / 2 + 0.0, 10}, {w / 2 + 0.0, h - 10.0}}, 7};
}

CompositionModel brushed(const Picture24 &photo)
{
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    ClientHairLayer layer;
    EXPECT_TRUE(layer.AddStroke(photo, overStrand(photo.width(), photo.height())));
    m.SetClientHair(layer);
    return m;
}

bool dark(std::uint32_t rgb)
{
    return (rgb >> 16 & 0xFF) < 100;
}

TEST(ClientHairModel, ShownInTheCompositionNotInThePhotoAsOpened)
{
    const Picture24 photo = portrait(120, 90);
    const CompositionModel m = brushed(photo);
    const std::uint64_t before = m.Revision();
    EXPECT_GT(before, 0u);
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    const Picture24 after = CompositionRenderer::Render(m, whole);
    const Picture24 original = CompositionRenderer::RenderOriginal(m, whole);
    EXPECT_FALSE(dark(after.pixel(60, 45)));
    EXPECT_TRUE(dark(original.pixel(60, 45)));
    EXPECT_EQ(original, photo);
    // The photo itself is never changed.
    EXPECT_EQ(*m.CurrentPhoto(), photo);
}

TEST(ClientHairModel, AnyViewDrawsTheLayerAsThePhotoWithItWouldBe)
{
    // The renderer copies only the part of the photo a view reaches; it
    // must give what the whole layered photo gives, at every scale and
    // offset, edges included.
    const Picture24 photo = portrait(160, 120);
    const CompositionModel m = brushed(photo);
    Picture24 layered = photo;
    m.ClientHair().ApplyTo(layered);
    CompositionModel plain;
    plain.SetPhoto("foto.jpg", CompositionModel::Share(layered));
    const RenderView views[] = {
        {0, 0, 1, 160, 120},     {50, 20, 1, 40, 60},   {0, 0, 0.25, 40, 30},  {70.5, 33.25, 3, 50, 40},
        {-10, -5, 0.5, 100, 80}, {150, 110, 2, 40, 40}, {55, 0, 0.37, 30, 50}, {0, 0, 1.7, 300, 220},
    };
    for (const RenderView &v : views) {
        const Picture24 a = CompositionRenderer::Render(m, v);
        const Picture24 b = CompositionRenderer::Render(plain, v);
        ASSERT_EQ(a.width(), b.width());
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                for (int s = 0; s < 24; s += 8)
                    worst = std::max(
                        worst, std::abs(int(a.pixel(x, y) >> s & 0xFF) - int(b.pixel(x, y) >> s & 0xFF)));
        EXPECT_LE(worst, 1) << v.left << "," << v.top << " x" << v.scale;
    }
}

TEST(ClientHairModel, AnotherPhotoDropsTheStrokesTheSamePixelsKeepThem)
{
    const Picture24 photo = portrait(120, 90);
    CompositionModel m = brushed(photo);
    // A replay or an insert stores the same photo again.
    m.SetPhoto("copia.jpg", CompositionModel::Share(photo));
    EXPECT_FALSE(m.ClientHair().IsEmpty());
    m.SetPhoto("outra.jpg", CompositionModel::Share(portrait(100, 90)));
    EXPECT_TRUE(m.ClientHair().IsEmpty());
}

TEST(ClientHairModel, AnEditBeneathFillsTheStrokesAgainFromIt)
{
    const Picture24 photo = portrait(120, 90);
    CompositionModel m = brushed(photo);
    Picture24 bluer = photo;
    for (int y = 0; y < bluer.height(); ++y)
        for (int x = 0; x < bluer.width(); ++x)
            bluer.setPixel(x, y, bluer.pixel(x, y) | 0xF0u);
    m.SetPhotoEdits(CompositionModel::Share(bluer));
    const Picture24 shown = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    EXPECT_GE(int(shown.pixel(60, 45) & 0xFF), 0xF0);
    EXPECT_FALSE(dark(shown.pixel(60, 45)));
    EXPECT_EQ(m.ClientHair().Strokes().size(), 1u);
}

TEST(ClientHairModel, TextFormKeepsTheStrokesAndMakesTheFillsAgain)
{
    const Picture24 photo = portrait(120, 90);
    const CompositionModel m = brushed(photo);
    const std::string text = m.ToJson();
    EXPECT_NE(text.find("cabeloDaCliente"), std::string::npos);
    std::string error;
    const std::optional<CompositionModel> back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    EXPECT_EQ(CompositionRenderer::Render(*back, whole), CompositionRenderer::Render(m, whole));

    // Without the layer, the key is not written, and a text without it
    // reads as an empty layer (texts written before the layer existed).
    CompositionModel bare;
    bare.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    EXPECT_EQ(bare.ToJson().find("cabeloDaCliente"), std::string::npos);
    const std::optional<CompositionModel> bareBack = CompositionModel::FromJson(bare.ToJson(), error);
    ASSERT_TRUE(bareBack) << error;
    EXPECT_TRUE(bareBack->ClientHair().IsEmpty());
}

// Consultation and recovery files keep the pictures apart from the text:
// the strokes are filled once the photo is put back in, not left empty.
TEST(ClientHairModel, TextWithoutPicturesFillsTheStrokesFromThePicturesPutBack)
{
    const Picture24 photo = portrait(120, 90);
    const CompositionModel m = brushed(photo);
    std::string error;
    const std::optional<CompositionModel> back =
        CompositionModel::FromJson(m.ToJsonWithoutPictures(), m.HeldPictures(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->ClientHair().Patches().size(), 1u);
    EXPECT_TRUE(back->ClientHair().Patches().front());
    const RenderView whole = CompositionRenderer::WholePhoto(m);
    EXPECT_EQ(CompositionRenderer::Render(*back, whole), CompositionRenderer::Render(m, whole));
}

// A model whose strokes were read before its photo was decoded fills them
// from the photo when it arrives, rather than dropping them as strokes of
// another photo.
TEST(ClientHairModel, StrokesWaitingForTheirPhotoAreFilledFromIt)
{
    const Picture24 photo = portrait(120, 90);
    const CompositionModel brushedModel = brushed(photo);
    CompositionModel waiting;
    waiting.TakeHairFrom(brushedModel);
    ASSERT_FALSE(waiting.ClientHair().IsEmpty());
    waiting.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    ASSERT_EQ(waiting.ClientHair().Strokes().size(), 1u);
    const RenderView whole = CompositionRenderer::WholePhoto(brushedModel);
    EXPECT_EQ(CompositionRenderer::Render(waiting, whole), CompositionRenderer::Render(brushedModel, whole));
    // Another photo after that one still drops them.
    waiting.SetPhoto("outra.jpg", CompositionModel::Share(portrait(100, 80)));
    EXPECT_TRUE(waiting.ClientHair().IsEmpty());
}

// A stroke that spares the hair beside it must fill the same way after a
// consultation is opened again; strokes without it are written as before.
TEST(ClientHairModel, TextFormKeepsWhetherAStrokeSparesTheHairBeside)
{
    const Picture24 photo = portrait(120, 90);
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    ClientHairLayer layer;
    BrushStroke spared = overStrand(120, 90);
    spared.keepHairOut = true;
    ASSERT_TRUE(layer.AddStroke(photo, overStrand(120, 90)));
    ASSERT_TRUE(layer.AddStroke(photo, spared));
    m.SetClientHair(layer);
    const std::string text = m.ToJson();
    std::string error;
    const std::optional<CompositionModel> back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->ClientHair().Strokes().size(), 2u);
    EXPECT_FALSE(back->ClientHair().Strokes()[0].keepHairOut);
    EXPECT_TRUE(back->ClientHair().Strokes()[1].keepHairOut);
    EXPECT_EQ(*back, m);

    // Without a sparing stroke the key is not written at all.
    EXPECT_EQ(brushed(photo).ToJson().find("pouparCabelo"), std::string::npos);
    // Anything but true or false is refused, naming the field.
    std::string bad = text;
    bad.replace(bad.find("\"pouparCabelo\":true"), 19, "\"pouparCabelo\":1");
    EXPECT_FALSE(CompositionModel::FromJson(bad, error));
    EXPECT_NE(error.find("pouparCabelo"), std::string::npos) << error;
}

TEST(ClientHairModel, MalformedStrokesAreRefusedWithTheField)
{
    const CompositionModel m = brushed(portrait(60, 40));
    const std::string good = m.ToJson();
    const std::string key = "\"raio\":7";
    ASSERT_NE(good.find(key), std::string::npos);
    auto with = [&](const std::string &from, const std::string &to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    for (const std::string &bad :
         {with(key, "\"raio\":-1"), with(key, "\"raio\":\"x\""), with(key, "\"raio\":1e9"),
          with("\"pontos\":[", "\"pontos\":[1,"), with("\"pontos\":[", "\"pontos\":[\"a\",\"b\","),
          with("\"pontos\":[", "\"pontos\":[1e300,1,"), with("\"tracos\":[", "\"tracos\":[1,"),
          with("\"tracos\":[", "\"tracos\":3,\"z\":[")}) {
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(bad, error));
        EXPECT_NE(error.find("cabeloDaCliente"), std::string::npos) << error;
    }
}

TEST(ClientHairModel, AStrokeLayerWithoutAPhotoSurvivesEdits)
{
    // A layer read or set before any photo: dropping edits must not touch
    // a photo that is not there.
    CompositionModel m;
    ClientHairLayer layer;
    layer.AddStrokeUnfilled(overStrand(60, 40));
    m.SetClientHair(layer);
    m.SetPhotoEdits(CompositionModel::Share(portrait(60, 40)));
    EXPECT_TRUE(m.ClientHair().Patches()[0]);
    m.SetPhotoEdits(nullptr);
    EXPECT_EQ(m.ClientHair().Strokes().size(), 1u);
}

TEST(ClientHairModel, EqualityFollowsTheStrokes)
{
    const Picture24 photo = portrait(120, 90);
    CompositionModel a = brushed(photo);
    CompositionModel b = a;
    EXPECT_EQ(a, b);
    ClientHairLayer undone = b.ClientHair();
    ASSERT_TRUE(undone.UndoStroke());
    b.SetClientHair(undone);
    EXPECT_FALSE(a == b);
    EXPECT_GT(b.Revision(), a.Revision());
}

} // namespace

namespace {

// A hair 30 wide whose top 30 rows are hair and whose last 10 are its key
// colour (the bottom-left pixel): it covers the top of its place only.
Picture24 shortHair()
{
    Picture24 h(30, 40);
    for (int y = 0; y < h.height(); ++y)
        for (int x = 0; x < h.width(); ++x)
            h.setPixel(x, y, y < 30 ? 0x8040A0u : 0xFFFFFFu);
    return h;
}

CompositionModel withNewHair(const Picture24 &photo, bool carried, bool softEdges)
{
    CompositionModel m = brushed(photo);
    if (carried) {
        ClientHairLayer layer = m.ClientHair();
        layer.KeepUnderHair();
        m.SetClientHair(layer);
    }
    m.SetHair({"Quenda5", "0", 2, "2.GIF"}, CompositionModel::Share(shortHair()));
    m.SetPlacement({45, 0, 30, 40});
    m.SetHairVisible(true);
    m.SetSoftEdges(softEdges);
    return m;
}

} // namespace

// Replay puts a new hair over the strokes of the look it copies: what they
// filled shows only where the new hair covers it, her own hair beside it.
TEST(ClientHairModel, CarriedStrokesShowOnlyWhereTheNewHairCoversThem)
{
    const Picture24 photo = portrait(120, 90);
    const RenderView whole = CompositionRenderer::WholePhoto(brushed(photo));
    const Picture24 carried = CompositionRenderer::Render(withNewHair(photo, true, false), whole);
    const Picture24 own = CompositionRenderer::Render(withNewHair(photo, false, false), whole);
    // Below the hair and in its see-through rows: the strand, as photographed.
    for (const int y : {35, 60, 80}) {
        EXPECT_EQ(carried.pixel(60, y), photo.pixel(60, y)) << y;
        EXPECT_FALSE(dark(own.pixel(60, y))) << y; // brushed in the look itself
    }
    // Under the hair: the hair.
    EXPECT_EQ(carried.pixel(60, 15), 0x8040A0u);
    EXPECT_EQ(carried, CompositionRenderer::Render(withNewHair(photo, true, false), whole));

    // A feathered outline blends with the fill where the hair covers it.
    const CompositionModel soft = withNewHair(photo, true, true);
    CompositionModel bare = soft;
    bare.SetClientHair(ClientHairLayer());
    const Picture24 softCarried = CompositionRenderer::Render(soft, whole);
    const Picture24 softOwn = CompositionRenderer::Render(withNewHair(photo, false, true), whole);
    const Picture24 softBare = CompositionRenderer::Render(bare, whole);
    int blended = 0;
    for (int y = 0; y < photo.height(); ++y) {
        if (softCarried.pixel(60, y) != softBare.pixel(60, y)) {
            ++blended;
            EXPECT_EQ(softCarried.pixel(60, y), softOwn.pixel(60, y)) << y;
        }
    }
    EXPECT_GT(blended, 0);
    EXPECT_EQ(softCarried.pixel(60, 60), photo.pixel(60, 60));

    // A hidden hair covers nothing: the strand shows whole.
    CompositionModel hidden = withNewHair(photo, true, false);
    hidden.SetHairVisible(false);
    EXPECT_EQ(CompositionRenderer::Render(hidden, whole), photo);
}

TEST(ClientHairModel, CarriedStrokesKeepTheirMarkInTextAndLeaveFillsOfOthersAlone)
{
    const Picture24 photo = portrait(120, 90);
    CompositionModel m = withNewHair(photo, true, false);
    ClientHairLayer layer = m.ClientHair();
    // A stroke made on the new hair is shown wherever it lies.
    BrushStroke fresh{{{20, 20}, {20, 60}}, 6};
    ASSERT_TRUE(layer.AddStroke(photo, fresh));
    m.SetClientHair(layer);
    ASSERT_TRUE(m.ClientHair().HasUnderHair());
    EXPECT_TRUE(m.ClientHair().Strokes()[0].underHairOnly);
    EXPECT_FALSE(m.ClientHair().Strokes()[1].underHairOnly);

    const std::string text = m.ToJson();
    std::string error;
    const std::optional<CompositionModel> back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
    EXPECT_EQ(CompositionRenderer::Render(*back, CompositionRenderer::WholePhoto(*back)),
              CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m)));
    EXPECT_EQ(brushed(photo).ToJson().find("soSobOCabelo"), std::string::npos);
    std::string bad = text;
    bad.replace(bad.find("\"soSobOCabelo\":true"), 19, "\"soSobOCabelo\":2");
    EXPECT_FALSE(CompositionModel::FromJson(bad, error));
    EXPECT_NE(error.find("soSobOCabelo"), std::string::npos) << error;

    // Without a hair to cover them the carried fills are left out; the
    // fresh one is laid.
    const PixelRect box{0, 0, photo.width(), photo.height()};
    const Picture24 region = m.ClientHair().Region(photo, box);
    EXPECT_TRUE(dark(region.pixel(60, 45)));
    EXPECT_EQ(region.pixel(0, 0), photo.pixel(0, 0));
    Picture24 applied = photo;
    m.ClientHair().ApplyTo(applied);
    EXPECT_EQ(applied, region);
    EXPECT_EQ(m.ClientHair().Bounds(true).left, layer.Patches()[0]->box.left);
}
