#include "MainToolBar.h"

#include "MainFrameHost.h"
#include "TToolItem.h"
#include "ToolbarGlyphs.h"

#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

void MainToolBar::Build(MainFrameHost &host)
{
    MainToolBar bar(host);
    bar.build();
}

void MainToolBar::build()
{
    QToolBar *bar = m_host.Frame().addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(22, 22));
    bar->setFixedHeight(37);
    bar->setContentsMargins(4, 0, 4, 0);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_bar = bar;
    m_host.KeepToolBar(bar);

    const QString arquivo = QStringLiteral("ARQUIVO"), editar = QStringLiteral("EDITAR"),
                  captura = QStringLiteral("CAPTURA"), imagem = QStringLiteral("IMAGEM"),
                  cabelos = QStringLiteral("CABELOS"), saida = QStringLiteral("SAIDA");
    add(QStringLiteral("BT_Abrir"), arquivo, QStringLiteral("Abrir"), QStringLiteral("Abrir Foto"),
        &MainCommands::AbrirFoto1Click);
    add(QStringLiteral("BT_Salvar"), arquivo, QStringLiteral("Salvar"), QStringLiteral("Salvar"),
        &MainCommands::Salvar1Click);
    add(QStringLiteral("BT_Imprimir"), arquivo, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
        &MainCommands::Imprimir1Click);
    add(QStringLiteral("BT_PREVIEW"), editar, QString(), QStringLiteral("Visualizar Impressão"),
        &MainCommands::PrintPreview1Click);
    add(QStringLiteral("BT_Original"), editar, QStringLiteral("Tamanho Original"),
        QStringLiteral("Foto e Cabelo Originais"), &MainCommands::tamanhoOriginal1Click);
    add(QStringLiteral("BT_Replay"), editar, QStringLiteral("Replay"), QStringLiteral("Replay"),
        &MainCommands::Replay1Click);
    add(QStringLiteral("BT_Captura"), captura, QStringLiteral("Captura TWAIN"),
        QStringLiteral("Captura TWAIN|"), &MainCommands::CapturaTWAIN1Click);

    auto *group = new QActionGroup(&m_host.Frame());
    group->setExclusive(true);
    const struct
    {
        const char *name;
        const char *hint;
        MainCommands::Command handler;
    } tools[] = {
        {"BT_SCROLL", "Mover", &MainCommands::BT_SCROLLClick},
        {"BT_MOVE", "Redimensionar", &MainCommands::BT_MOVEClick},
        {"BT_ZOOM", "Zoom", &MainCommands::BT_ZOOMClick},
        {"BT_LACO", "Selecionar", &MainCommands::BT_LACOClick},
    };
    TToolItem *moveTool = nullptr;
    for (const auto &t : tools) {
        TToolItem *item =
            add(QString::fromLatin1(t.name), imagem, QString(), QString::fromUtf8(t.hint), t.handler);
        item->setCheckable(true);
        group->addAction(item);
        if (!moveTool)
            moveTool = item;
    }
    moveTool->setChecked(true);
    // Down while the panel is shown; every command that hides it lets it up.
    TToolItem *sliders = add(QStringLiteral("BT_SLIDERS"), imagem, QString(), QStringLiteral("Cores Cabelo"),
                             &MainCommands::BT_SLIDERSClick);
    sliders->setCheckable(true);
    add(QStringLiteral("BT_COLORACAO"), imagem, QString(), QStringLiteral("Coloração"),
        &MainCommands::Coloracao1Click);

    add(QStringLiteral("BT_Thumbs"), cabelos, QStringLiteral("Thumbnails"),
        QStringLiteral("Ver & Abrir Fotos"), &MainCommands::BT_ThumbsClick);
    const char *categoryButtons[] = {"BT_CC", "BT_CE", "BT_MC", "BT_ME", "BT_LC", "BT_LE", "BT_M"};
    MainCommands::Command categoryHandlers[] = {&MainCommands::BT_CCClick, &MainCommands::BT_CEClick,
                                                &MainCommands::BT_MCClick, &MainCommands::BT_MEClick,
                                                &MainCommands::BT_LCClick, &MainCommands::BT_LEClick,
                                                &MainCommands::BT_MClick};
    for (int tag = 0; tag < 7; ++tag) {
        TToolItem *item = add(QString::fromLatin1(categoryButtons[tag]), cabelos, QString(),
                              QStringLiteral("Ver/Abrir ") + m_host.CategoryName(tag), categoryHandlers[tag]);
        item->SetTag(tag);
    }
    add(QStringLiteral("BT_Sair"), saida, QStringLiteral("Sair"), QStringLiteral("Sair|"),
        &MainCommands::Sair1Click);
}

QLabel *MainToolBar::SectionCaption(const QString &section, QWidget *parent)
{
    auto *label = new QLabel(section, parent);
    label->setObjectName(QStringLiteral("Section") + section);
    QFont f = label->font();
    f.setPointSizeF(qMax(5.5, f.pointSizeF() * 0.7));
    f.setBold(true);
    label->setFont(f);
    // Colour and margins rather than a style sheet: each style sheet made
    // its label a style of its own, a noticeable part of the start-up.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x50, 0x50, 0x50));
    label->setPalette(palette);
    // The same place and width as the sheet's "padding: 0 3px" gave: the
    // text half a letter in from the padding, and three pixels more on the
    // right.
    label->setContentsMargins(3, 0, 6, 0);
    label->setIndent(QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2);
    return label;
}

TToolItem *MainToolBar::add(const QString &name, const QString &section, const QString &caption,
                            const QString &hint, MainCommands::Command handler)
{
    if (section != m_lastSection) {
        if (!m_lastSection.isEmpty())
            m_bar->addSeparator();
        m_bar->addWidget(SectionCaption(section, m_bar));
        m_lastSection = section;
    }
    QMainWindow &frame = m_host.Frame();
    auto *item = new TToolItem(name, section, caption, hint, &frame);
    item->setIcon(ToolbarGlyphs::Glyph(name));
    if (handler) {
        MainFrameHost *host = &m_host;
        QObject::connect(item, &QAction::triggered, &frame, [host, handler] { (host->*handler)(); });
    }
    m_bar->addAction(item);
    if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(item)))
        button->setFixedSize(29, 29);
    m_host.KeepToolItem(name, item);
    return item;
}
