#include "GeometryCommands.h"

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
