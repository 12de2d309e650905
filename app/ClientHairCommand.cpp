#include "ClientHairCommand.h"

#include "ClientHairBrushBar.h"
#include "MainWindowHost.h"
#include "RememberedFlags.h"
#include "TF_FILHO.h"

#include <QCheckBox>

namespace {
constexpr const char *kKeepHairOut = "PouparCabeloAoLado";

// The bar's choice follows the last one made in any window, from one run
// to the next; off on the first start.
void rememberKeepHairOut(TF_FILHO &c)
{
    QCheckBox *box = c.ClientHairBar() ? c.ClientHairBar()->KeepHairOutBox() : nullptr;
    if (!box)
        return;
    box->setChecked(RememberedFlags::Flag(kKeepHairOut));
    if (box->property("remembered").toBool())
        return;
    box->setProperty("remembered", true);
    QObject::connect(box, &QCheckBox::toggled, box,
                     [](bool on) { RememberedFlags::SetFlag(kKeepHairOut, on); });
}
} // namespace

void ClientHairCommand::Toggle(MainWindowHost &window)
{
    TF_FILHO *c = window.ActiveComposition();
    if (!c) {
        window.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    // Lent to marking her own hair, the brush turns to erasing instead.
    if (c->ClientHairBrushOn() && c->OwnHairMarkingMode() == OwnHairMarking::Mode::Off) {
        c->SetClientHairBrush(false);
        return;
    }
    // A resize in progress is fixed and zoom or select end, so the mouse
    // means the brush only.
    window.ClickMoveTool();
    rememberKeepHairOut(*c);
    c->SetClientHairBrush(true, [&window](const QString &text) { return window.TranslateText(text); });
}
