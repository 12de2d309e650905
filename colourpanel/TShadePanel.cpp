/*
 * Builds a tool window that edits one ShadeRecipe: a grid of swatch buttons for the chart's
 * shades, sliders, two checkable groups and a light-matching box. Control changes go through
 * readControls, or through chooseShade for a shade pick. Either one rebuilds m_recipe, redisplays
 * it with showRecipe and emits RecipeChanged. SetRecipe and the constructor go the other way: they
 * push a recipe into the controls without emitting. While showRecipe sets the widgets it raises
 * m_showing, so the change signals those setters fire are ignored. Button ids and the root combo's
 * indexes are both positions in m_chart.Shades(), which is why chooseShade can take either.
 */
#include "TShadePanel.h"

#include "PictureImage.h"
#include "ShadeSwatch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kTexturedHairNote[] =
    "Em cabelo com textura, a cor da tabela é a dos fios iluminados: o cabelo inteiro parece mais escuro "
    "que uma amostra lisa.";

// Pixel size of each swatch drawn for a chart cell and of the button icon that shows it.
constexpr int kSwatchWidth = 30;
constexpr int kSwatchHeight = 22;

// Linear lookup of a tone code's display name for the column header tooltips. Codes compare as
// whole strings, so "6" and "66" are distinct, and an unlisted code yields an empty name.
const char *toneName(const std::string &tone)
{
    static const struct
    {
        const char *tone;
        const char *name;
    } names[] = {{"0", "Natural"},           {"1", "Acinzentado"}, {"2", "Irisado"},
                 {"3", "Dourado"},           {"4", "Acobreado"},   {"5", "Acaju"},
                 {"6", "Vermelho"},          {"7", "Marrom"},      {"66", "Vermelho Intenso"},
                 {"44", "Acobreado Intenso"}};
    for (const auto &n : names)
        if (tone == n.tone)
            return n.name;
    return "";
}

} // namespace

// Qt::Tool makes the panel a floating tool window over its parent.
TShadePanel::TShadePanel(const ShadeChart &chart, const Translate &translate, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_chart(chart), m_translate(translate)
{
    setObjectName(QStringLiteral("F_COLORACAO"));
    setWindowTitle(m_translate(QStringLiteral("Coloração")));
    build();
    // Fills the controls from the default recipe; m_showing keeps this from emitting
    // RecipeChanged.
    showRecipe();
    // As wide as the chart and its controls need: a long recipe wraps its
    // line instead of widening the panel over the photo.
    setFixedWidth(minimumSizeHint().width());
}

void TShadePanel::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the panel; Escape with modifiers and every other key go to
    // QWidget's handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QSlider *TShadePanel::slider(int lo, int hi, int value, const QString &name)
{
    auto *s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    // The connection is made after setValue so the initial value does not call readControls while
    // build() has not yet created the other controls it reads.
    connect(s, &QSlider::valueChanged, this, &TShadePanel::readControls);
    return s;
}

void TShadePanel::fillShades(QComboBox *combo, const QString &name)
{
    combo->setObjectName(name);
    // The item data is the shade's code, which readControls resolves back through m_chart.Find and
    // showRecipe matches with findData.
    for (const HairShade &s : m_chart.Shades())
        combo->addItem(QString::fromStdString(s.Caption()), QString::fromStdString(s.Code()));
    connect(combo, &QComboBox::currentIndexChanged, this, &TShadePanel::readControls);
}

void TShadePanel::build()
{
    auto *top = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("LabelTom"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_caption->setWordWrap(true);
    top->addWidget(m_caption);

    // The chart: one row a level, one column a tone.
    auto *grid = new QGridLayout;
    // Row 0 holds the ".tone" headers and column 0 the level numbers, so cells sit at (r + 1, c +
    // 1).
    grid->setSpacing(2);
    const std::vector<int> levels = m_chart.Levels();
    const std::vector<std::string> tones = m_chart.Tones();
    for (std::size_t c = 0; c < tones.size(); ++c) {
        auto *head = new QLabel(QStringLiteral(".") + QString::fromStdString(tones[c]), this);
        head->setToolTip(m_translate(QString::fromUtf8(toneName(tones[c]))));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, int(c) + 1);
    }
    m_cells = new QButtonGroup(this);
    m_cells->setExclusive(true);
    const std::vector<HairShade> &shades = m_chart.Shades();
    for (std::size_t r = 0; r < levels.size(); ++r) {
        grid->addWidget(new QLabel(QString::number(levels[r]), this), int(r) + 1, 0);
        for (std::size_t c = 0; c < tones.size(); ++c) {
            const HairShade *shade = m_chart.At(levels[r], tones[c]);
            // A level and tone pair with no shade in the chart leaves an empty grid slot.
            if (!shade)
                continue;
            auto *cell = new QToolButton(this);
            cell->setObjectName(QStringLiteral("Tom_") + QString::fromStdString(shade->Code()));
            cell->setCheckable(true);
            cell->setAutoRaise(true);
            cell->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
            cell->setIcon(QPixmap::fromImage(
                PictureImage::ToQImage(ShadeSwatch::Draw(*shade, kSwatchWidth, kSwatchHeight))));
            cell->setToolTip(QString::fromStdString(shade->Caption()));
            // The id is the shade's position in Shades(), computed from the pointer At returned.
            // This holds only when At points into that same vector, and chooseShade relies on it
            // to index Shades() back.
            m_cells->addButton(cell, int(shade - shades.data()));
            grid->addWidget(cell, int(r) + 1, int(c) + 1);
        }
    }
    // Only a user's click emits idClicked; the setChecked calls in showRecipe do not choose a
    // shade.
    connect(m_cells, &QButtonGroup::idClicked, this, &TShadePanel::chooseShade);
    top->addLayout(grid);
    // A chart's colour is what the lit strands show; a stylist comparing it
    // with a flat patch would expect the whole hair that light.
    auto *note = new QLabel(m_translate(QString::fromUtf8(kTexturedHairNote)), this);
    note->setObjectName(QStringLiteral("NotaTom"));
    note->setWordWrap(true);
    top->addWidget(note);

    auto *form = new QFormLayout;
    // These starting values are overwritten when the constructor calls showRecipe, so the recipe's
    // own values decide what first shows.
    m_intensity = slider(0, 100, 100, QStringLiteral("Intensidade"));
    m_shine = slider(0, 100, 50, QStringLiteral("Brilho"));
    form->addRow(m_translate(QStringLiteral("Intensidade")), m_intensity);
    form->addRow(m_translate(QStringLiteral("Brilho")), m_shine);
    top->addLayout(form);

    m_highlights = new QGroupBox(m_translate(QStringLiteral("Mechas")), this);
    m_highlights->setObjectName(QStringLiteral("Mechas"));
    m_highlights->setCheckable(true);
    m_highlights->setChecked(false);
    connect(m_highlights, &QGroupBox::toggled, this, &TShadePanel::readControls);
    auto *hForm = new QFormLayout(m_highlights);
    m_highlightShade = new QComboBox(m_highlights);
    fillShades(m_highlightShade, QStringLiteral("TomMechas"));
    m_highlightWidth =
        slider(ShadeRecipe::kMinWidth, ShadeRecipe::kMaxWidth, 8, QStringLiteral("LarguraMechas"));
    m_highlightDensity = slider(0, 100, 30, QStringLiteral("DensidadeMechas"));
    hForm->addRow(m_translate(QStringLiteral("Tom")), m_highlightShade);
    hForm->addRow(m_translate(QStringLiteral("Largura")), m_highlightWidth);
    hForm->addRow(m_translate(QStringLiteral("Densidade")), m_highlightDensity);
    top->addWidget(m_highlights);

    m_ombre = new QGroupBox(m_translate(QStringLiteral("Degradê")), this);
    m_ombre->setObjectName(QStringLiteral("Degrade"));
    m_ombre->setCheckable(true);
    m_ombre->setChecked(false);
    connect(m_ombre, &QGroupBox::toggled, this, &TShadePanel::readControls);
    auto *oForm = new QFormLayout(m_ombre);
    // The roots are the recipe's shade, the same the chart's cells choose;
    // the list lets it be picked beside the ends.
    m_ombreRoot = new QComboBox(m_ombre);
    m_ombreRoot->setObjectName(QStringLiteral("TomRaizes"));
    for (const HairShade &s : m_chart.Shades())
        m_ombreRoot->addItem(QString::fromStdString(s.Caption()), QString::fromStdString(s.Code()));
    // The root combo is not wired to readControls. Its items are in Shades() order, so its index
    // equals the cell id and goes to chooseShade. The m_showing test stops showRecipe's
    // setCurrentIndex, including -1 for no shade, from choosing again.
    connect(m_ombreRoot, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing)
            chooseShade(index);
    });
    oForm->addRow(m_translate(QStringLiteral("Raízes")), m_ombreRoot);
    m_ombreEnd = new QComboBox(m_ombre);
    fillShades(m_ombreEnd, QStringLiteral("TomPontas"));
    m_ombreHeight = slider(0, 100, 55, QStringLiteral("AlturaDegrade"));
    m_ombreSoftness = slider(0, 100, 30, QStringLiteral("SuavidadeDegrade"));
    oForm->addRow(m_translate(QStringLiteral("Pontas")), m_ombreEnd);
    oForm->addRow(m_translate(QStringLiteral("Altura")), m_ombreHeight);
    oForm->addRow(m_translate(QStringLiteral("Suavidade")), m_ombreSoftness);
    top->addWidget(m_ombre);

    m_matchLight = new QCheckBox(m_translate(QStringLiteral("Igualar à Luz da Foto")), this);
    m_matchLight->setObjectName(QStringLiteral("LuzDaFoto"));
    connect(m_matchLight, &QCheckBox::toggled, this, &TShadePanel::readControls);
    top->addWidget(m_matchLight);

    auto *buttons = new QHBoxLayout;
    auto *none = new QPushButton(m_translate(QStringLiteral("Sem Coloração")), this);
    none->setObjectName(QStringLiteral("SemColoracao"));
    connect(none, &QPushButton::clicked, this, [this] {
        // Clears only the shade and keeps every slider and option. It emits here because no
        // control change would run readControls.
        m_recipe.shade = {};
        showRecipe();
        emit RecipeChanged(m_recipe);
    });
    auto *close = new QPushButton(m_translate(QStringLiteral("Fechar")), this);
    close->setObjectName(QStringLiteral("Fechar"));
    // Closing only hides the panel; no recipe change is sent.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
}

QWidget *TShadePanel::Cell(const QString &code) const
{
    // Finds the button by the object name build() gave it, "Tom_" plus the code; null when the
    // chart has no cell for that code.
    return findChild<QWidget *>(QStringLiteral("Tom_") + code);
}

void TShadePanel::chooseShade(int index)
{
    // Rejects ids outside Shades(), such as -1 from a cleared combo.
    if (index < 0 || std::size_t(index) >= m_chart.Shades().size())
        return;
    // Every cell click emits, even a click on the shade already chosen.
    m_recipe.shade = m_chart.Shades()[std::size_t(index)];
    showRecipe();
    emit RecipeChanged(m_recipe);
}

void TShadePanel::readControls()
{
    if (m_showing)
        return;
    auto shadeOf = [this](QComboBox *combo) {
        // A combo whose code the chart cannot find yields a default HairShade.
        const HairShade *s = m_chart.Find(combo->currentData().toString().toStdString());
        return s ? *s : HairShade{};
    };
    // Starting from a copy keeps the fields no control edits, the base shade and the measured
    // light, as they were.
    ShadeRecipe r = m_recipe;
    r.intensity = m_intensity->value();
    r.shine = m_shine->value();
    r.highlights = m_highlights->isChecked();
    r.highlightShade = shadeOf(m_highlightShade);
    r.highlightWidth = m_highlightWidth->value();
    r.highlightDensity = m_highlightDensity->value();
    r.ombre = m_ombre->isChecked();
    r.ombreEnd = shadeOf(m_ombreEnd);
    r.ombreHeight = m_ombreHeight->value();
    r.ombreSoftness = m_ombreSoftness->value();
    // Only a change of the checkbox resets light; any other edit keeps the measured value.
    if (r.matchLight != m_matchLight->isChecked())
        r.light = {}; // measured again on the photo when checked
    r.matchLight = m_matchLight->isChecked();
    // No emit when the controls already match the recipe, so repeated or echoed signals send
    // nothing.
    if (r == m_recipe)
        return;
    m_recipe = r;
    showRecipe();
    emit RecipeChanged(m_recipe);
}

void TShadePanel::SetRecipe(const ShadeRecipe &recipe)
{
    // Unlike chooseShade and readControls, this emits nothing, since the caller already holds this
    // recipe.
    m_recipe = recipe;
    showRecipe();
}

void TShadePanel::showRecipe()
{
    // Each setter below fires its widget's change signal. With m_showing set, readControls and the
    // root combo's handler return at once instead of reading half-updated controls.
    m_showing = true;
    const QString caption = QString::fromStdString(m_recipe.Caption());
    m_caption->setText(caption.isEmpty() ? m_translate(QStringLiteral("Sem coloração")) : caption);
    QAbstractButton *cell = nullptr;
    const std::vector<HairShade> &shades = m_chart.Shades();
    // The loop keeps the last shade whose code matches; a none shade checks no cell.
    for (std::size_t i = 0; i < shades.size() && !m_recipe.shade.IsNone(); ++i)
        if (shades[i].Code() == m_recipe.shade.Code())
            cell = m_cells->button(int(i));
    if (cell)
        cell->setChecked(true);
    else if (QAbstractButton *checked = m_cells->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked. Exclusivity is lifted
        // for a moment to clear the grid when the recipe's shade has no cell.
        m_cells->setExclusive(false);
        checked->setChecked(false);
        m_cells->setExclusive(true);
    }
    m_intensity->setValue(m_recipe.intensity);
    m_shine->setValue(m_recipe.shine);
    m_highlights->setChecked(m_recipe.highlights);
    // Selects the shade's code, or the fallback code when the recipe has none, and the first item
    // when neither is listed.
    auto pick = [](QComboBox *combo, const HairShade &s, const char *fallback) {
        int i = combo->findData(QString::fromStdString(s.IsNone() ? fallback : s.Code()));
        combo->setCurrentIndex(i >= 0 ? i : 0);
    };
    pick(m_highlightShade, m_recipe.highlightShade, "10.1");
    m_highlightWidth->setValue(m_recipe.highlightWidth);
    m_highlightDensity->setValue(m_recipe.highlightDensity);
    m_ombre->setChecked(m_recipe.ombre);
    pick(m_ombreEnd, m_recipe.ombreEnd, "9.3");
    // An index of -1 leaves the root combo blank when there is no base shade.
    m_ombreRoot->setCurrentIndex(
        m_recipe.shade.IsNone() ? -1 : m_ombreRoot->findData(QString::fromStdString(m_recipe.shade.Code())));
    m_ombreHeight->setValue(m_recipe.ombreHeight);
    m_ombreSoftness->setValue(m_recipe.ombreSoftness);
    m_matchLight->setChecked(m_recipe.matchLight);
    m_showing = false;
}
