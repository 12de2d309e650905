/*
 * Carries the turn, shaping, reset and face-fit commands to the active or given composition, and
 * each returns at once when there is none. Turning and showing the shaping grid act only while the
 * hair is shown. The fits hand the composition to HairFaceFitter and show the problem or notice
 * text it returns under the QUENDA caption, problem first. PhotoOpened only starts the shared
 * landmark model loading.
 */
#include "GeometryCommands.h"

#include "HairFaceFitter.h"
#include "LandmarkModel.h"
#include "MainWindowHost.h"
#include "TF_FILHO.h"

void GeometryCommands::Turn(MainWindowHost &w, double degrees)
{
    TF_FILHO *c = w.ActiveComposition();
    // The resize handle stays on: turning is part of the same adjustment.
    if (c && c->HairShown())
        c->TurnHair(degrees);
}

void GeometryCommands::ToggleShaping(MainWindowHost &w)
{
    TF_FILHO *c = w.ActiveComposition();
    if (!c)
        return;
    // Hiding the grid needs no shown hair, so a grid left on can always be turned off; showing it
    // does need the hair shown.
    if (c->Shaping()) {
        c->SetShaping(false);
        return;
    }
    if (c->HairShown())
        c->SetShaping(true);
}

void GeometryCommands::ResetShape(MainWindowHost &w)
{
    if (TF_FILHO *c = w.ActiveComposition())
        c->ResetHairShape();
}

void GeometryCommands::PhotoOpened()
{
    LandmarkModel::Shared().StartLoading();
}

void GeometryCommands::FitToFace(MainWindowHost &w, TF_FILHO *c, bool automatic)
{
    if (!c)
        return;
    // The photo last told it has no face, for the automatic fit.
    static QString toldPhoto;
    QString notice;
    const QString problem = HairFaceFitter::FitToFace(c, &notice);
    const QString caption = QStringLiteral("QUENDA");
    if (!problem.isEmpty()) {
        if (automatic && toldPhoto == c->PhotoFile())
            return;
        toldPhoto = c->PhotoFile();
        w.ShowMessage(problem, caption);
        return;
    }
    if (!notice.isEmpty())
        w.ShowMessage(notice, caption);
}

void GeometryCommands::FitToNextFace(MainWindowHost &w, TF_FILHO *c)
{
    if (!c)
        return;
    QString notice;
    const QString problem = HairFaceFitter::FitToNextFace(c, &notice);
    if (!problem.isEmpty())
        w.ShowMessage(problem, QStringLiteral("QUENDA"));
    else if (!notice.isEmpty())
        w.ShowMessage(notice, QStringLiteral("QUENDA"));
}

void GeometryCommands::RecordFit(MainWindowHost &w, TF_FILHO *c)
{
    if (!c)
        return;
    QString file;
    const QString problem = HairFaceFitter::RecordPlacement(c, &file);
    // An empty problem means the placement was recorded and nothing is shown.
    if (problem.isEmpty())
        return;
    if (file.isEmpty())
        w.ShowMessage(problem, QStringLiteral("QUENDA"));
    else
        w.ShowFileMessage(problem, file, QStringLiteral("QUENDA"));
}
