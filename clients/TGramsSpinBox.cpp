/*
 * Reads and shows grams through GramsText rather than the desktop's locale: validate() judges each
 * keystroke, valueFromText() turns accepted text into the value, and textFromValue() formats it
 * back.
 */
#include "TGramsSpinBox.h"

#include "GramsText.h"

TGramsSpinBox::TGramsSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
}

QValidator::State TGramsSpinBox::validate(QString &text, int &) const
{
    const QString bare = text.trimmed().remove(suffix().trimmed());
    // Nothing typed yet, or a lone separator, stays Intermediate, so typing can go on to a number.
    if (bare.isEmpty() || bare == QLatin1String(",") || bare == QLatin1String("."))
        return QValidator::Intermediate;
    const std::optional<double> grams = GramsText::Parse(bare.toStdString());
    if (!grams)
        return QValidator::Invalid;
    // Above the maximum stays Intermediate rather than Invalid, so the digits remain editable.
    return *grams <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double TGramsSpinBox::valueFromText(const QString &text) const
{
    const QString bare = text.trimmed().remove(suffix().trimmed());
    return GramsText::Parse(bare.toStdString()).value_or(0.0);
}

QString TGramsSpinBox::textFromValue(double value) const
{
    return QString::fromStdString(GramsText::Format(value));
}
