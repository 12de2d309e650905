/*
 * Keeps a menu's window entries in step with the composition windows in the MDI area, and lines up
 * minimized windows. Rebuild drops the entries it added before. It then adds one checkable action
 * per visible composition, in creation order, numbered from 1. Choosing an entry restores and
 * activates that window, then rebuilds the list so the check mark follows the active window.
 * ArrangeIcons is static and works on any MDI area.
 */
#include "WindowMenu.h"

#include "MainWindowHost.h"
#include "TF_FILHO.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

WindowMenu::WindowMenu(MainWindowHost &window, QMenu *menu) : m_window(window), m_menu(menu)
{
}

void WindowMenu::Rebuild()
{
    QMenu *janela = m_menu;
    QMdiArea *mdi = m_window.MdiArea();
    // deleteLater is used because Rebuild also runs inside an entry's own triggered handler, where
    // deleting that action at once would destroy the signal's sender.
    for (QAction *entry : std::as_const(m_entries)) {
        janela->removeAction(entry);
        entry->deleteLater();
    }
    m_entries.clear();
    if (!mdi)
        return;
    QMdiSubWindow *active = mdi->activeSubWindow();
    int number = 1;
    for (QMdiSubWindow *window : mdi->subWindowList(QMdiArea::CreationOrder)) {
        auto *composition = qobject_cast<TF_FILHO *>(window->widget());
        // number counts only the entries actually added, so skipped windows leave no gaps.
        if (!composition || !m_window.Compositions().contains(composition) || window->isHidden())
            continue;
        // Several windows often show the same photo: the file and the hair
        // tell them apart.
        QString text = composition->windowTitle();
        if (!composition->PhotoFile().isEmpty())
            text = composition->PhotoName() + QStringLiteral(" - ") + text;
        // Only 1 to 9 get an "&" mnemonic, since a mnemonic is a single character. A title's own
        // "&" is doubled to show literally: "A&B" as entry 3 becomes "&3 A&&B", shown as "3 A&B"
        // with Alt+3.
        if (number < 10)
            text = QStringLiteral("&%1 ").arg(number) + text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        else
            text = QStringLiteral("%1 ").arg(number) + text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *entry = new QAction(text, janela);
        entry->setObjectName(QStringLiteral("WindowListEntry%1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(window == active);
        // If the window has closed before the entry is chosen, the entry does nothing.
        QPointer<QMdiSubWindow> target(window);
        QObject::connect(entry, &QAction::triggered, &m_window.Frame(), [this, mdi, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            mdi->setActiveSubWindow(target);
            Rebuild();
        });
        janela->addAction(entry);
        m_entries << entry;
        ++number;
    }
}

void WindowMenu::ArrangeIcons(QMdiArea *mdi)
{
    // Minimized compositions are lined up along the bottom of the frame,
    // left to right, wrapping upwards when a row is full.
    const QRect area = mdi->viewport()->rect();
    // y is the bottom edge of the row being filled.
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow *window : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // x > 0 keeps at least one icon per row even when it is wider than the area. With a width
        // of 400 and icons 160 wide, the third starts at 320, and 320 + 160 > 400 wraps it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        // rect().bottom() is inclusive. With a height of 600 the bottom is 599, and a 30-high icon
        // lands at 570, covering rows 570 to 599.
        window->move(x, y - size.height() + 1);
        x += size.width();
    }
}
