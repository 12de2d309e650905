/*
 * Builds the main toolbar once from the rows of CommandTable::Tools. A short-lived MainToolBar
 * carries the bar and the last section seen while rows are added. Each row becomes a TToolItem
 * with its glyph and handler, and the host keeps the bar and the items.
 */
#include "MainToolBar.h"

#include "CommandTable.h"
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
    // The builder is a local, and its state ends with the build. The bar, items and group are
    // parented to the frame, which owns them.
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

    auto *group = new QActionGroup(&m_host.Frame());
    group->setExclusive(true);
    for (const CommandTable::ToolRow &row : CommandTable::Tools()) {
        // Rows with a tag take their hint from the host's category name after "Ver/Abrir "; rows
        // without one use the hint text in the row.
        const QString hint = row.tag >= 0 ? QStringLiteral("Ver/Abrir ") + m_host.CategoryName(row.tag)
                                          : QString::fromUtf8(row.hint);
        TToolItem *item = add(QString::fromLatin1(row.name), QString::fromLatin1(row.section),
                              QString::fromUtf8(row.caption), hint, row.handler);
        if (row.tag >= 0)
            item->SetTag(row.tag);
        if (row.flags & CommandTable::Checkable)
            item->setCheckable(true);
        // In this exclusive group, checking one member unchecks the others.
        if (row.flags & CommandTable::ToolGroup)
            group->addAction(item);
        // This runs after the item joins the group, so a later Checked row in the group would
        // uncheck an earlier one.
        if (row.flags & CommandTable::Checked)
            item->setChecked(true);
    }
}

QLabel *MainToolBar::SectionCaption(const QString &section, QWidget *parent)
{
    auto *label = new QLabel(section, parent);
    label->setObjectName(QStringLiteral("Section") + section);
    QFont f = label->font();
    // The caption is 70% of the label's default size but never below 5.5 points. For example, 9 pt
    // gives 6.3 pt, and 7 pt gives 5.5 pt. A font sized in pixels reports -1 here, which also
    // gives 5.5 pt.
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
    // Indents by half the width of 'x' in the small bold font.
    label->setIndent(QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2);
    return label;
}

TToolItem *MainToolBar::add(const QString &name, const QString &section, const QString &caption,
                            const QString &hint, MainCommands::Command handler)
{
    // For sections A, A, B, the first A gets only a caption, because m_lastSection starts empty. B
    // gets a separator and then a caption. A section that comes back after another one gets a
    // second caption.
    if (section != m_lastSection) {
        if (!m_lastSection.isEmpty())
            m_bar->addSeparator();
        m_bar->addWidget(SectionCaption(section, m_bar));
        m_lastSection = section;
    }
    QMainWindow &frame = m_host.Frame();
    auto *item = new TToolItem(name, section, caption, hint, &frame);
    item->setIcon(ToolbarGlyphs::Glyph(name));
    // A row with no handler gives an item that does nothing when triggered.
    if (handler) {
        MainFrameHost *host = &m_host;
        // The connection's context is the frame, so it ends when the frame is destroyed.
        QObject::connect(item, &QAction::triggered, &frame, [host, handler] { (host->*handler)(); });
    }
    m_bar->addAction(item);
    // Qt creates the button when the action is added, so its size can only be fixed after
    // addAction.
    if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(item)))
        button->setFixedSize(29, 29);
    m_host.KeepToolItem(name, item);
    return item;
}
