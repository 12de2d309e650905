// The colour formula as printed on the consultation sheet: what a stylist
// reads must be complete, in Brazilian decimals, and leave out what was
// never filled in rather than print zeros.
#include "FormulaText.h"

#include <gtest/gtest.h>

TEST(FormulaText, AWholeFormulaReadsAsTheStylistWritesIt)
{
    ColourFormula f;
    f.brand = QStringLiteral("Marca X / Linha Y");
    f.shades = {{QStringLiteral("7.1"), 40}, {QStringLiteral("7.43"), 12.5}};
    f.developerVolume = 20;
    f.developerGrams = 60;
    f.ratio = QStringLiteral("1:1,5");
    f.processingMinutes = 35;
    f.startLevel = 6;
    f.targetLevel = 8;
    f.note = QStringLiteral("Raiz primeiro");
    EXPECT_EQ(FormulaText::Describe(f).toStdString(),
              "Marca X / Linha Y: 7.1 40 g + 7.43 12,5 g; OX 20 vol 60 g; 1:1,5; 35 min; nível 6 → 8. "
              "Raiz primeiro");
}

TEST(FormulaText, WhatWasNeverFilledInIsLeftOutNotPrintedAsZero)
{
    ColourFormula f;
    f.shades = {{QStringLiteral("9.3"), 0}, {QStringLiteral("  "), 30}};
    f.targetLevel = 9;
    EXPECT_EQ(FormulaText::Describe(f).toStdString(), "9.3; nível ? → 9");
    EXPECT_TRUE(FormulaText::Describe(ColourFormula{}).isEmpty());

    ColourFormula noteOnly;
    noteOnly.note = QStringLiteral("Só tonalizante");
    EXPECT_EQ(FormulaText::Describe(noteOnly).toStdString(), "Só tonalizante");
}

TEST(FormulaText, SeveralFormulasAreParagraphsAndEmptyOnesVanish)
{
    ColourFormula a;
    a.shades = {{QStringLiteral("6.0"), 30}};
    ColourFormula b;
    b.brand = QStringLiteral("Mechas");
    b.developerVolume = 30;
    EXPECT_EQ(FormulaText::Describe(QList<ColourFormula>{a, ColourFormula{}, b}).toStdString(),
              "6.0 30 g\n\nMechas: OX 30 vol");
}
