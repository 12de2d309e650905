#include "MainToolBar.h"

#include "TF_HAIR.h"
#include "TToolItem.h"
#include "ToolbarGlyphs.h"

#include <QActionGroup>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

void MainToolBar::Build(TF_HAIR &window)
{
    MainToolBar bar(window);
    bar.build();
}

void MainToolBar::build()
{
    QToolBar *bar = m_window.addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(22, 22));
    bar->setFixedHeight(37);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_window.ToolBar1 = bar;

    const QString arquivo = QStringLiteral("ARQUIVO"), editar = QStringLiteral("EDITAR"),
                  captura = QStringLiteral("CAPTURA"), imagem = QStringLiteral("IMAGEM"),
                  cabelos = QStringLiteral("CABELOS"), saida = QStringLiteral("SAIDA");
    add(QStringLiteral("BT_Abrir"), arquivo, QStringLiteral("Abrir"), QStringLiteral("Abrir Foto"),
        &TF_HAIR::AbrirFoto1Click);
    add(QStringLiteral("BT_Salvar"), arquivo, QStringLiteral("Salvar"), QStringLiteral("Salvar"),
        &TF_HAIR::Salvar1Click);
    add(QStringLiteral("BT_Imprimir"), arquivo, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
        &TF_HAIR::Imprimir1Click);
    add(QStringLiteral("BT_PREVIEW"), editar, QString(), QStringLiteral("Visualizar Impressão"),
        &TF_HAIR::PrintPreview1Click);
    add(QStringLiteral("BT_Original"), editar, QStringLiteral("Tamanho Original"),
        QStringLiteral("Foto e Cabelo Originais"), &TF_HAIR::tamanhoOriginal1Click);
    add(QStringLiteral("BT_Replay"), editar, QStringLiteral("Replay"), QStringLiteral("Replay"),
        &TF_HAIR::Replay1Click);
    add(QStringLiteral("BT_Captura"), captura, QStringLiteral("Captura TWAIN"),
        QStringLiteral("Captura TWAIN|"), &TF_HAIR::CapturaTWAIN1Click);

    auto *group = new QActionGroup(&m_window);
    group->setExclusive(true);
    const struct
    {
        const char *name;
        const char *hint;
        void (TF_HAIR::*handler)();
    } tools[] = {
        {"BT_SCROLL", "Mover", &TF_HAIR::BT_SCROLLClick},
        {"BT_MOVE", "Redimensionar", &TF_HAIR::BT_MOVEClick},
        {"BT_ZOOM", "Zoom", &TF_HAIR::BT_ZOOMClick},
        {"BT_LACO", "Selecionar", &TF_HAIR::BT_LACOClick},
    };
    for (const auto &t : tools) {
        TToolItem *item =
            add(QString::fromLatin1(t.name), imagem, QString(), QString::fromUtf8(t.hint), t.handler);
        item->setCheckable(true);
        group->addAction(item);
    }
    m_window.ToolItem(QStringLiteral("BT_SCROLL"))->setChecked(true);
    // Down while the panel is shown; every command that hides it lets it up.
    TToolItem *sliders = add(QStringLiteral("BT_SLIDERS"), imagem, QString(), QStringLiteral("Cores Cabelo"),
                             &TF_HAIR::BT_SLIDERSClick);
    sliders->setCheckable(true);

    add(QStringLiteral("BT_Thumbs"), cabelos, QStringLiteral("Thumbnails"),
        QStringLiteral("Ver & Abrir Fotos"), &TF_HAIR::BT_ThumbsClick);
    const char *categoryButtons[] = {"BT_CC", "BT_CE", "BT_MC", "BT_ME", "BT_LC", "BT_LE", "BT_M"};
    void (TF_HAIR::*categoryHandlers[])() = {&TF_HAIR::BT_CCClick, &TF_HAIR::BT_CEClick, &TF_HAIR::BT_MCClick,
                                             &TF_HAIR::BT_MEClick, &TF_HAIR::BT_LCClick, &TF_HAIR::BT_LEClick,
                                             &TF_HAIR::BT_MClick};
    for (int tag = 0; tag < 7; ++tag) {
        TToolItem *item =
            add(QString::fromLatin1(categoryButtons[tag]), cabelos, QString(),
                QStringLiteral("Ver/Abrir ") + m_window.CategoryName(tag), categoryHandlers[tag]);
        item->SetTag(tag);
    }
    add(QStringLiteral("BT_Sair"), saida, QStringLiteral("Sair"), QStringLiteral("Sair|"),
        &TF_HAIR::Sair1Click);
}

TToolItem *MainToolBar::add(const QString &name, const QString &section, const QString &caption,
                            const QString &hint, void (TF_HAIR::*handler)())
{
    if (section != m_lastSection) {
        if (!m_lastSection.isEmpty())
            m_window.ToolBar1->addSeparator();
        auto *label = new QLabel(section, m_window.ToolBar1);
        label->setObjectName(QStringLiteral("Section") + section);
        QFont f = label->font();
        f.setPointSizeF(qMax(5.5, f.pointSizeF() * 0.7));
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #505050; padding: 0 3px;"));
        m_window.ToolBar1->addWidget(label);
        m_lastSection = section;
    }
    auto *item = new TToolItem(name, section, caption, hint, &m_window);
    item->setIcon(ToolbarGlyphs::Glyph(name));
    if (handler)
        QObject::connect(item, &QAction::triggered, &m_window, handler);
    m_window.ToolBar1->addAction(item);
    if (auto *button = qobject_cast<QToolButton *>(m_window.ToolBar1->widgetForAction(item)))
        button->setFixedSize(29, 29);
    m_window.m_toolItems.insert(name, item);
    return item;
}
