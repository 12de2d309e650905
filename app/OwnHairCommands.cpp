#include "OwnHairCommands.h"

#include "MainWindowHost.h"
#include "OwnHairControl.h"
#include "OwnHairSearch.h"
#include "TF_FILHO.h"
#include "TMenuItem.h"

void OwnHairCommands::ToggleHide(MainWindowHost &window, TMenuItem *entry)
{
    TF_FILHO *c = window.ActiveComposition();
    if (!c) {
        if (entry)
            entry->setChecked(false);
        window.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    const bool on = entry ? entry->isChecked() : !c->Model().HideOwnHair();
    c->SetHideOwnHair(on);
    const OwnHairLook &own = c->Model().OwnHair();
    // Asked for and not to be had: the stylist hears why at once.
    if (on && own.Searched() && !own.HasHair())
        window.ShowMessage(QString::fromUtf8(OwnHairSearch::Message(own.Unsure())), QStringLiteral("QUENDA"));
}

void OwnHairCommands::ShowState(MainWindowHost &window, TMenuItem *entry)
{
    if (!entry)
        return;
    const TF_FILHO *c = window.ActiveComposition();
    // Not Model(): a window just opened would wait for its whole photo.
    entry->setChecked(c && c->Document().Model().HideOwnHair());
}

void OwnHairCommands::Mark(MainWindowHost &window, OwnHairMarking::Mode mode)
{
    TF_FILHO *c = window.ActiveComposition();
    if (!c) {
        window.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    if (c->OwnHairMarkingMode() == mode) {
        c->SetOwnHairMarking(OwnHairMarking::Mode::Off);
        return;
    }
    // A resize in progress is fixed and zoom or select end, so the mouse
    // means the brush only.
    window.ClickMoveTool();
    c->SetOwnHairMarking(mode, [&window](const QString &text) { return window.TranslateText(text); });
}
