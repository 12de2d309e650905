#pragma once

#include <QDoubleSpinBox>

/**
 * A spin box of grams that reads a comma or a point as the decimals and
 * shows Brazilian decimals, whatever the desktop's language (see
 * GramsText); anything else cannot be typed.
 */
class TGramsSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TGramsSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &position) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
};
