#pragma once

#include "TF_FILHO.h"

#include <QTest>

/**
 * A composition's widgets and text state by their designed names, for
 * tests that check what the window shows and keeps. The program reaches
 * them through the composition's methods only.
 */
struct CompositionTestAccess
{
    explicit CompositionTestAccess(TF_FILHO *c)
        : Image1(c->Image1), ImageProc1(c->ImageProc1), ImageIO1(c->ImageIO1), Image2(c->Image2),
          ImageAux2(c->ImageAux2), ImageProc2(c->ImageProc2), Image3(c->Image3), SH1(c->SH1),
          lblFilename(c->lblFilename), lblTipo(c->lblTipo), Hair(c->Hair), L(c->L), T(c->T),
          HairNumber(c->HairNumber), PresetIndex(c->PresetIndex), DragStartX(c->DragStartX),
          DragStartY(c->DragStartY), Dragging(c->Dragging)
    {
    }

    CompositionTestAccess *operator->() { return this; }

    TImageView *&Image1;
    TImageProc *&ImageProc1;
    TImageIO *&ImageIO1;
    TImage *&Image2;
    TImageView *&ImageAux2;
    TImageProc *&ImageProc2;
    TImage *&Image3;
    TResizeHandle *&SH1;
    QString &lblFilename;
    QString &lblTipo;
    QString &Hair;
    QString &L;
    QString &T;
    int &HairNumber;
    int &PresetIndex;
    int &DragStartX;
    int &DragStartY;
    bool &Dragging;
};

inline CompositionTestAccess parts(TF_FILHO *c)
{
    return CompositionTestAccess(c);
}

inline CompositionTestAccess parts(const TF_FILHO *c)
{
    return CompositionTestAccess(const_cast<TF_FILHO *>(c));
}

/** Puts every hair of the salon's two collections, all seven categories,
 *  on `c` in turn and calls `each()` with it loaded; stops at the first
 *  failed check. Gives how many hairs were put on. */
template <typename Each> int ForEachShippedHair(TF_FILHO *c, Each each)
{
    int count = 0;
    for (const QString &collection : {QStringLiteral("Quenda5"), QStringLiteral("Quenda42")})
        for (int category = 0; category < 7; ++category) {
            parts(c)->Hair = collection;
            parts(c)->lblTipo = QString::number(category);
            for (int number = 1; !c->ExistingHairFile(number).isEmpty(); ++number) {
                parts(c)->HairNumber = number;
                if (!c->LoadHair(c->HairFilePath())) {
                    QTest::qFail(qPrintable(QStringLiteral("cannot load ") + c->HairFilePath()), __FILE__,
                                 __LINE__);
                    return count;
                }
                each();
                ++count;
                if (QTest::currentTestFailed())
                    return count;
            }
        }
    return count;
}
