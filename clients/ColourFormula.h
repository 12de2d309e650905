#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/** One shade of a colour mix and how much of it went in. */
struct FormulaShade
{
    QString shade; ///< as written on the tube, e.g. "7.1"
    double grams = 0;

    bool operator==(const FormulaShade &) const = default;
};

/**
 * The colour mix applied at one consultation, so the next visit starts
 * from what was done. Levels are the usual 1 (black) to 10 (lightest
 * blonde), 0 when not noted; the developer's volume is its strength
 * (10, 20, 30, 40).
 */
struct ColourFormula
{
    qint64 id = 0;
    QString brand; ///< brand and line, e.g. "Marca X / Linha Y"
    QList<FormulaShade> shades;
    int developerVolume = 0;
    double developerGrams = 0;
    QString ratio; ///< mixing ratio as the salon writes it, e.g. "1:1,5"
    int processingMinutes = 0;
    int startLevel = 0;
    int targetLevel = 0;
    QString note;

    bool operator==(const ColourFormula &) const = default;
};
