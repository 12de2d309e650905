#pragma once

#include "ShadeChart.h"
#include "ShadeRecipe.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

/**
 * "Coloração": the shade chart, levels as rows and tones as columns, each
 * cell a lock of hair in its shade, with the sliders of a recipe (intensity,
 * shine, Mechas, Degradê) and the light matching. It only edits a recipe:
 * every change is sent at once through RecipeChanged, and whoever listens
 * colours the active composition's hair.
 */
class TShadePanel : public QWidget
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;

    TShadePanel(const ShadeChart &chart, const Translate &translate, QWidget *parent = nullptr);

    const ShadeChart &Chart() const { return m_chart; }
    const ShadeRecipe &Recipe() const { return m_recipe; }
    /** Shows a composition's recipe without sending it back. */
    void SetRecipe(const ShadeRecipe &recipe);

    /** The cell's button of a shade ("7.1"), for tests. */
    QWidget *Cell(const QString &code) const;

signals:
    void RecipeChanged(const ShadeRecipe &recipe);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    QSlider *slider(int lo, int hi, int value, const QString &name);
    void fillShades(QComboBox *combo, const QString &name);
    void chooseShade(int index);
    void readControls();
    void showRecipe();

    ShadeChart m_chart;
    Translate m_translate;
    ShadeRecipe m_recipe;
    bool m_showing = false;

    QLabel *m_caption = nullptr;
    QButtonGroup *m_cells = nullptr;
    QSlider *m_intensity = nullptr;
    QSlider *m_shine = nullptr;
    QGroupBox *m_highlights = nullptr;
    QComboBox *m_highlightShade = nullptr;
    QSlider *m_highlightWidth = nullptr;
    QSlider *m_highlightDensity = nullptr;
    QGroupBox *m_ombre = nullptr;
    QComboBox *m_ombreEnd = nullptr;
    QComboBox *m_ombreRoot = nullptr;
    QSlider *m_ombreHeight = nullptr;
    QSlider *m_ombreSoftness = nullptr;
    QCheckBox *m_matchLight = nullptr;
};
