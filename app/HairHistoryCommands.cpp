#include "HairHistoryCommands.h"

#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TGradientPanel.h"

#include <QAction>
#include <QEvent>

HairHistoryCommands::HairHistoryCommands(TF_HAIR &frame) : QObject(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("HairHistoryCommands"));
}

void HairHistoryCommands::Watch(TF_HAIR &frame)
{
    auto *watcher = new HairHistoryCommands(frame);
    // Menu entries and toolbar items alike; each handler has run when this
    // is reached, as it was connected first.
    for (QAction *action : frame.findChildren<QAction *>())
        connect(action, &QAction::triggered, watcher, &HairHistoryCommands::stepEnded);
    // The colour panel works on the hair while a slider is held: the step
    // ends when it is let go.
    if (QWidget *panel = frame.GradientPanel1) {
        panel->installEventFilter(watcher);
        for (QWidget *child : panel->findChildren<QWidget *>())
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
    if (TF_FILHO *c = m_frame.ActiveComposition())
        c->HairStepDone();
}
