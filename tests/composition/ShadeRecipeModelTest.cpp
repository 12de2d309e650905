/*
 * Checks how CompositionModel carries a ShadeRecipe. The recipe must survive ToJson/FromJson and
 * model equality. A text without the "coloracao" key must read back as an empty recipe. Bad or
 * wrongly typed recipe values must be refused with an error that names the field. Resetting hair
 * colours, retouching, or choosing another hair must drop the recipe. Each test starts from the
 * same helpers: a model that already holds a hair picture and a recipe with every option switched
 * on.
 */
#include "CompositionModel.h"

#include <gtest/gtest.h>

namespace {

// hueShift and chromaFactor are -22.5 and 1.75, both exact in binary, so the recipe can be
// compared with plain equality after a round trip through text.
HairShade shade(int level, const char *tone, const char *name, std::uint32_t rgb)
{
    HairShade s;
    s.level = level;
    s.tone = tone;
    s.name = name;
    s.rgb = rgb;
    s.hueShift = -22.5;
    s.chromaFactor = 1.75;
    return s;
}

// Highlights, ombré and light matching are all on, so the round trip covers the optional parts as
// well as the base shade. The recipe is rebuilt on each call and compared by value.
ShadeRecipe fullRecipe()
{
    ShadeRecipe r;
    r.shade = shade(7, "1", "Louro Médio Acinzentado", 0x8F8270);
    r.intensity = 73;
    r.shine = 12;
    r.highlights = true;
    r.highlightShade = shade(10, "1", "Louro Extra Claro Acinzentado", 0xD9D2BE);
    r.highlightWidth = 17;
    r.highlightDensity = 44;
    r.ombre = true;
    r.ombreEnd = shade(9, "3", "Louro Claríssimo Dourado", 0xD6B37A);
    r.ombreHeight = 61;
    r.ombreSoftness = 9;
    r.matchLight = true;
    // 57.25 is the "luminosidade" literal that the refusal test edits, so it must stay as written.
    r.light = {true, 57.25, 11.5};
    return r;
}

CompositionModel modelWithHair()
{
    CompositionModel m;
    Picture24 hair(4, 3);
    hair.fill(10, 20, 30);
    m.SetHair({"Quenda5", "1", 2, "2.GIF"}, CompositionModel::Share(hair));
    return m;
}

} // namespace

TEST(ShadeRecipeModel, TextFormRoundTripsTheRecipe)
{
    CompositionModel m = modelWithHair();
    m.SetShade(fullRecipe());
    std::string error;
    const auto back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Shade(), fullRecipe());
    EXPECT_TRUE(*back == m);
    // The caption is built from level and tone as "7.1", then "> ombré end", then "+ mechas
    // highlight".
    EXPECT_EQ(back->Shade().Caption(),
              "7.1 Louro Médio Acinzentado > 9.3 Louro Claríssimo Dourado + mechas 10.1 Louro Extra Claro "
              "Acinzentado");
}

TEST(ShadeRecipeModel, TextWithoutTheKeyReadsAsNoRecipe)
{
    CompositionModel m = modelWithHair();
    const std::string text = m.ToJson();
    // An empty recipe writes no key at all, so the text is unchanged for readers that do not know
    // it.
    EXPECT_EQ(text.find("coloracao"), std::string::npos)
        << "no recipe, no key: older readers see the same text";
    std::string error;
    const auto back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Shade(), ShadeRecipe{});
}

TEST(ShadeRecipeModel, BadRecipeValuesAreRefusedByName)
{
    CompositionModel m = modelWithHair();
    m.SetShade(fullRecipe());
    const std::string good = m.ToJson();
    // Each edit swaps one literal in the good text for a bad one: an out-of-range number (173), a
    // string for a number, a number for a boolean, and a negative value.
    const struct
    {
        const char *from, *to, *field;
    } edits[] = {
        {"\"intensidade\":73", "\"intensidade\":173", "intensidade"},
        {"\"larguraMechas\":17", "\"larguraMechas\":\"x\"", "larguraMechas"},
        {"\"degrade\":true", "\"degrade\":1", "degrade"},
        {"\"luminosidade\":57.25", "\"luminosidade\":-3", "luminosidade"},
    };
    for (const auto &e : edits) {
        std::string text = good;
        const auto at = text.find(e.from);
        // This fails loudly if the writer stops emitting exactly this spelling; otherwise the edit
        // would silently test nothing.
        ASSERT_NE(at, std::string::npos) << e.from;
        text.replace(at, std::string(e.from).size(), e.to);
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(text, error)) << e.to;
        EXPECT_NE(error.find(e.field), std::string::npos) << error;
    }
}

TEST(ShadeRecipeModel, PresetRetouchAndNewHairDropTheRecipe)
{
    CompositionModel m = modelWithHair();
    m.SetShade(fullRecipe());
    const auto revision = m.Revision();
    m.SetShade(fullRecipe());
    EXPECT_EQ(m.Revision(), revision) << "the same recipe is no change";
    m.ResetHairColours(); // what a preset does first
    EXPECT_EQ(m.Shade(), ShadeRecipe{});

    m.SetShade(fullRecipe());
    Picture24 retouched(4, 3);
    m.SetHairRetouch(CompositionModel::Share(retouched));
    EXPECT_EQ(m.Shade(), ShadeRecipe{});

    m.SetShade(fullRecipe());
    // The copy is taken before the new hair, so it keeps the recipe while the original loses it,
    // and the two then compare unequal.
    CompositionModel copy = m;
    EXPECT_EQ(copy.Shade(), fullRecipe()) << "a replay's copy carries it";
    // The picture is the same master; only the hair's number and file change, and that alone drops
    // the recipe.
    m.SetHair({"Quenda5", "1", 3, "3.GIF"}, m.HairMaster());
    EXPECT_EQ(m.Shade(), ShadeRecipe{});
    EXPECT_FALSE(copy == m);
}
