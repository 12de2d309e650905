/*
 * Tests how ShadeChart reads a shade table. Parse takes semicolon-separated lines of level, tone,
 * name, colour and an optional hue turn and chroma factor. It keeps the good lines and adds one
 * message per refused line to the errors vector, and Load does the same from a file. Shades are
 * looked up by code such as "7.1", by level and tone, and through the sorted lists of levels and
 * tones.
 */
#include "ShadeChart.h"

#include "CieLab.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(ShadeChart, ReadsLinesCommentsAndDecimalCommas)
{
    std::vector<std::string> errors;
    // The input mixes leading escaped bytes, a comment, a blank line, a CRLF ending, spaces around
    // fields and a decimal comma (0,45), and all of it must parse.
    const ShadeChart chart = ShadeChart::Parse("\xEF\xBB\xBF# tabela\n"
                                               "\n"
                                               "7;0;Louro Médio;#A07850;0;1\r\n"
                                               " 7 ; 1 ; Louro Médio Acinzentado ; #8F8270 ; 35 ; 0,45 \n"
                                               "6;66;Louro Escuro Vermelho Intenso;#8A3020\n",
                                               errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(chart.Shades().size(), 3u);
    const HairShade *ash = chart.Find("7.1");
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(ash->Caption(), "7.1 Louro Médio Acinzentado");
    EXPECT_EQ(ash->rgb, 0x8F8270u);
    EXPECT_DOUBLE_EQ(ash->hueShift, 35);
    EXPECT_DOUBLE_EQ(ash->chromaFactor, 0.45);
    // The 6.66 line stops after its colour, so its chroma factor takes the default 1.0.
    EXPECT_EQ(chart.Find("6.66")->chromaFactor, 1.0);
    EXPECT_EQ(chart.Levels(), (std::vector<int>{6, 7}));
    EXPECT_EQ(chart.Tones(), (std::vector<std::string>{"0", "1", "66"}));
    EXPECT_EQ(chart.At(7, "0")->name, "Louro Médio");
    EXPECT_EQ(chart.Find("7.3"), nullptr);
}

TEST(ShadeChart, RefusesBadLinesWithTheirNumberAndKeepsTheRest)
{
    std::vector<std::string> errors;
    const ShadeChart chart = ShadeChart::Parse("7;0;Louro Médio;#A07850\n"
                                               "0;1;Nível zero;#101010\n"    // level out of range
                                               "7;x;Tom errado;#101010\n"    // tone not digits
                                               "7;2;;#101010\n"              // no name
                                               "7;3;Dourado;A07850\n"        // colour without #
                                               "7;4;Acobreado;#A07850;400\n" // hue turn too large
                                               "7;5;Acaju;#A07850;0;9\n"     // chroma factor too large
                                               "7;0;De novo;#A07850\n"       // code already given
                                               "só um campo\n"
                                               "8;1;Sem natural\n", // nothing to derive from
                                               errors);
    ASSERT_EQ(chart.Shades().size(), 1u);
    // Nine of the ten lines are refused and only the first survives. Messages name the 1-based
    // line, so the second line's reads "Linha 2" and the last's "Linha 10".
    ASSERT_EQ(errors.size(), 9u);
    EXPECT_NE(errors[0].find("Linha 2 "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nível"), std::string::npos);
    EXPECT_NE(errors[6].find("7.0 já foi definido"), std::string::npos) << errors[6];
    EXPECT_NE(errors[8].find("Linha 10 "), std::string::npos) << errors[8];
}

TEST(ShadeChart, LineWithoutColourIsDerivedFromTheNatural)
{
    std::vector<std::string> errors;
    // 8.1 comes before the 8.0 it is derived from, so derivation must wait until every line is
    // read. Its colour keeps 8.0's lightness, halves its chroma and turns its hue by 40 degrees,
    // within the tolerances below.
    const ShadeChart chart = ShadeChart::Parse("8;1;Louro Claro Acinzentado;;40;0.5\n"
                                               "8;0;Louro Claro;#B08860\n",
                                               errors);
    ASSERT_TRUE(errors.empty());
    const LabColour natural = CieLab::FromRgb(chart.Find("8.0")->rgb);
    const LabColour ash = CieLab::FromRgb(chart.Find("8.1")->rgb);
    EXPECT_NEAR(ash.L, natural.L, 0.5);
    EXPECT_NEAR(CieLab::Chroma(ash), CieLab::Chroma(natural) * 0.5, 0.6);
    EXPECT_NEAR(CieLab::Hue(ash) - CieLab::Hue(natural), 40, 2.0);
}

TEST(ShadeChart, MissingOrHugeFileIsOneMessage)
{
    std::vector<std::string> errors;
    EXPECT_TRUE(ShadeChart::Load("/nonexistent/Coloracao.txt", errors).IsEmpty());
    ASSERT_EQ(errors.size(), 1u);
    const auto path = std::filesystem::temp_directory_path() / "quenda-chart-huge.txt";
    {
        std::ofstream out(path);
        // 2 << 20 writes 2,097,152 characters, which Load must refuse with a single message.
        out << std::string(2 << 20, '#');
    }
    errors.clear();
    EXPECT_TRUE(ShadeChart::Load(path.string(), errors).IsEmpty());
    EXPECT_EQ(errors.size(), 1u);
    std::filesystem::remove(path);
}
