/*
 * Builds the printed text of colour formulas. For one formula, the shades with their grams, the
 * developer, the ratio, the time and the levels are joined by "; ", with the brand before them and
 * the note after. The list overload describes each formula, drops those that come out empty and
 * separates the rest with a blank line.
 */
#include "FormulaText.h"

#include <QLocale>
#include <QStringList>

namespace {

// Format 'g' with precision 6 keeps up to six significant digits, so 12.3456789 shows as "12,3457
// g".
QString grams(double value)
{
    // Brazilian decimals, no trailing zeros: "12,5 g", "40 g".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'g', 6) + QStringLiteral(" g");
}

} // namespace

QString FormulaText::Describe(const ColourFormula &f)
{
    QStringList parts;
    QStringList shades;
    for (const FormulaShade &s : f.shades) {
        // A shade row whose name is blank is skipped even when grams were entered.
        if (s.shade.trimmed().isEmpty())
            continue;
        // Zero or negative grams leave only the shade name: "7.43", not "7.43 0 g".
        shades << (s.grams > 0 ? s.shade.trimmed() + QLatin1Char(' ') + grams(s.grams) : s.shade.trimmed());
    }
    if (!shades.isEmpty())
        parts << shades.join(QStringLiteral(" + "));
    // "OX" heads the developer part when either value is set; volume 20 with no grams gives "OX 20
    // vol".
    if (f.developerVolume > 0 || f.developerGrams > 0) {
        QString developer = QStringLiteral("OX");
        if (f.developerVolume > 0)
            developer += QStringLiteral(" %1 vol").arg(f.developerVolume);
        if (f.developerGrams > 0)
            developer += QLatin1Char(' ') + grams(f.developerGrams);
        parts << developer;
    }
    if (!f.ratio.trimmed().isEmpty())
        parts << f.ratio.trimmed();
    if (f.processingMinutes > 0)
        parts << QStringLiteral("%1 min").arg(f.processingMinutes);
    // A missing level shows as "?": only a target of 8 gives "nível ? → 8".
    if (f.startLevel > 0 || f.targetLevel > 0)
        parts << QStringLiteral("nível %1 → %2")
                     .arg(f.startLevel > 0 ? QString::number(f.startLevel) : QStringLiteral("?"),
                          f.targetLevel > 0 ? QString::number(f.targetLevel) : QStringLiteral("?"));
    QString text = parts.join(QStringLiteral("; "));
    // With no other parts, the brand stands alone, without the colon.
    if (!f.brand.trimmed().isEmpty())
        text = text.isEmpty() ? f.brand.trimmed() : f.brand.trimmed() + QStringLiteral(": ") + text;
    // The note follows ". " only when text comes before it; otherwise it stands alone.
    if (!f.note.trimmed().isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + f.note.trimmed();
    return text;
}

QString FormulaText::Describe(const QList<ColourFormula> &formulas)
{
    QStringList texts;
    for (const ColourFormula &f : formulas) {
        const QString t = Describe(f);
        if (!t.isEmpty())
            texts << t;
    }
    return texts.join(QStringLiteral("\n\n"));
}
