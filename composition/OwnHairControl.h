#pragma once

#include "CompositionModel.h"
#include "CompositionOperation.h"
#include "CompositionRenderer.h"

#include <QObject>
#include <QString>

#include <functional>

class OwnHairRun;
class OwnHairView;
class QLabel;
class QWidget;

/**
 * Her own hair in a composition window: searched once the look needs it
 * (a new hair shown over her, her hair to be coloured), off the user
 * interface's thread with a line over the photo telling it runs (over
 * the photo, so the window's layout never moves while it does); the
 * search handed to the look, and her hair shown hidden while the look
 * asks for it. The window tells it of every change of the look.
 */
class OwnHairControl : public QObject
{
    Q_OBJECT

public:
    struct Access
    {
        std::function<const CompositionModel &()> model;
        std::function<bool(const CompositionOperation &)> apply;
        std::function<RenderView()> view;
        /** A text as the user's language has it. */
        std::function<QString(const QString &)> translate;
    };

    OwnHairControl(QWidget *clientArea, Access access, QObject *parent = nullptr);

    OwnHairView *View() const { return m_view; }
    /** The look changed: search, make the hiding or show it as needed. */
    void Refresh();
    /** A search or the making of what hides her hair is under way. */
    bool Busy() const;
    /** Her hair is wanted (a command acts on it): searched even if the
     *  look does not need it yet. */
    void Want();

    static constexpr int kShowAfterMs = 1000;

private:
    Access m_access;
    OwnHairView *m_view = nullptr;
    /** A line over the photo's top left while a run lasts beyond
     *  kShowAfterMs; empty hides it. */
    void status(const QString &text);

    OwnHairRun *m_run = nullptr;
    QLabel *m_status = nullptr;
    bool m_wanted = false;
};
