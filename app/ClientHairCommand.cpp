#include "ClientHairCommand.h"

#include "MainWindowHost.h"
#include "TF_FILHO.h"

void ClientHairCommand::Toggle(MainWindowHost &window)
{
    TF_FILHO *c = window.ActiveComposition();
    if (!c) {
        window.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    if (c->ClientHairBrushOn()) {
        c->SetClientHairBrush(false);
        return;
    }
    // A resize in progress is fixed and zoom or select end, so the mouse
    // means the brush only.
    window.ClickMoveTool();
    c->SetClientHairBrush(true, [&window](const QString &text) { return window.TranslateText(text); });
}
