#include "MainMenus.h"

#include "CommandTable.h"
#include "MainFrameHost.h"
#include "TMenuItem.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

void MainMenus::Build(MainFrameHost &host)
{
    QMainWindow &frame = host.Frame();
    QMenuBar *bar = frame.menuBar();
    bar->setObjectName(QStringLiteral("MM_MENU"));
    auto *collections = new QActionGroup(&frame);
    collections->setExclusive(true);
    QMenu *menu = nullptr;
    QString menuName;
    auto finishMenu = [&host, &menu, &menuName] {
        if (menu && menuName == QLatin1String("Janela1"))
            host.KeepWindowMenu(menu);
    };
    for (const CommandTable::MenuRow &row : CommandTable::Menus()) {
        const QString name = QString::fromLatin1(row.name);
        switch (row.kind) {
        case CommandTable::MenuRow::Kind::Menu: {
            finishMenu();
            auto *item = new TMenuItem(name, QString::fromUtf8(row.caption), &frame);
            menu = new QMenu(&frame);
            menu->setObjectName(name + QStringLiteral("Menu"));
            menuName = name;
            item->setMenu(menu);
            bar->addAction(item);
            host.KeepMenuItem(name, item, false);
            break;
        }
        case CommandTable::MenuRow::Kind::Separator:
            menu->addSeparator()->setObjectName(name);
            break;
        case CommandTable::MenuRow::Kind::Entry: {
            auto *item = new TMenuItem(name, QString::fromUtf8(row.caption), &frame);
            // Outside the positions the enabling rule counts (see TF_HAIR::MenuEntry).
            if (row.flags & CommandTable::Uncounted)
                item->setProperty("quendaAddedEntry", true);
            const QKeySequence key =
                QKeySequence::fromString(QLatin1String(row.key), QKeySequence::PortableText);
            if (row.flags & CommandTable::KeyShownOnly)
                item->SetShownKey(key.toString(QKeySequence::NativeText));
            else if (!key.isEmpty())
                item->setShortcut(key);
            if (row.handler) {
                MainFrameHost *commands = &host;
                const MainCommands::Command handler = row.handler;
                QObject::connect(item, &QAction::triggered, &frame,
                                 [commands, handler] { (commands->*handler)(); });
            }
            if (row.flags & CommandTable::Checkable) {
                item->setCheckable(true);
                item->setChecked(row.flags & CommandTable::Checked);
            }
            if (row.flags & CommandTable::Collection)
                collections->addAction(item);
            menu->addAction(item);
            // The designed ones the rule finds by position (CommandState).
            host.KeepMenuItem(name, item, row.enabling == CommandTable::Enabling::WithComposition);
            break;
        }
        }
    }
    finishMenu();
}
