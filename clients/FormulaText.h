#pragma once

#include "ColourFormula.h"

#include <QList>
#include <QString>

/** A visit's colour formulas as one paragraph a stylist reads on paper:
 *  "Marca / Linha: 7.1 40 g + 7.43 20 g; OX 20 vol 60 g; 1:1,5; 35 min;
 *  nível 6 → 8. Nota". Empty parts are left out; formulas are separated by
 *  a blank line. */
class FormulaText
{
public:
    static QString Describe(const ColourFormula &formula);
    static QString Describe(const QList<ColourFormula> &formulas);
};
