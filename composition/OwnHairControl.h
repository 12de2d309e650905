#pragma once

#include "CompositionModel.h"
#include "CompositionOperation.h"
#include "CompositionRenderer.h"
#include "OwnHairMarking.h"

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

    /** Her hair being corrected with the brush: shown as found, tinted,
     *  neither hidden nor recoloured, while the mode is on. */
    void SetMarking(OwnHairMarking::Mode mode);
    OwnHairMarking::Mode Marking() const { return m_marking; }
    /** A stroke of the brush in the mode on; false when it changed
     *  nothing (her hair still being searched, say). */
    bool Stroke(const BrushStroke &stroke);
    /** The last correction taken back; false when there is none. */
    bool TakeBack();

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
    OwnHairMarking::Mode m_marking = OwnHairMarking::Mode::Off;
};
