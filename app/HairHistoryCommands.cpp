#include "HairHistoryCommands.h"

#include "TF_FILHO.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>

HairHistoryCommands::HairHistoryCommands(QMainWindow &frame, ActiveComposition active)
    : QObject(&frame), m_active(std::move(active))
{
    setObjectName(QStringLiteral("HairHistoryCommands"));
}

void HairHistoryCommands::Watch(QMainWindow &frame, QWidget *colourPanel, ActiveComposition active)
{
    auto *watcher = new HairHistoryCommands(frame, std::move(active));
    // Menu entries and toolbar items alike; each handler has run when this
    // is reached, as it was connected first.
    for (QAction *action : frame.findChildren<QAction *>())
        connect(action, &QAction::triggered, watcher, &HairHistoryCommands::stepEnded);
    // The colour panel works on the hair while a slider is held: the step
    // ends when it is let go.
    if (colourPanel) {
        colourPanel->installEventFilter(watcher);
        for (QWidget *child : colourPanel->findChildren<QWidget *>())
            child->installEventFilter(watcher);
    }
}

void HairHistoryCommands::Undo(TF_FILHO *composition)
{
    if (composition)
        composition->UndoHair();
}

void HairHistoryCommands::Redo(TF_FILHO *composition)
{
    if (composition)
        composition->RedoHair();
}

bool HairHistoryCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        stepEnded();
    return QObject::eventFilter(watched, event);
}

void HairHistoryCommands::stepEnded()
{
    if (TF_FILHO *c = m_active ? m_active() : nullptr)
        c->HairStepDone();
}
