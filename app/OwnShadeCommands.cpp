/*
 * Opens the shade panel that colours the client's own hair on the active composition, but only
 * once the search has found her hair. The panel is created once as a direct child of the frame
 * under a fixed name, and it is found again by that name. Its recipe changes go to whichever
 * composition is active, and activating another composition loads that look's recipe into the
 * panel.
 */
#include "OwnShadeCommands.h"

#include "MainWindowHost.h"
#include "OwnHairControl.h"
#include "OwnHairMessages.h"
#include "OwnHairSearch.h"
#include "ShadeCommands.h"
#include "TF_FILHO.h"
#include "TShadePanel.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const QString kPanelName = QStringLiteral("F_CORPROPRIA");

TShadePanel *panelOf(MainWindowHost &w)
{
    // Only direct children are searched, so the panel is found again only while the frame is its
    // parent.
    return w.Frame().findChild<TShadePanel *>(kPanelName, Qt::FindDirectChildrenOnly);
}

// Her hair must be known before it can be coloured: false, the stylist
// told why, when it is not.
bool hairKnown(MainWindowHost &w, TF_FILHO &c)
{
    const OwnHairLook &own = c.Model().OwnHair();
    if (!own.Searched()) {
        // When the search has not run, the composition's own-hair control, if there is one, is
        // asked to want it. The command still stops here for now.
        if (c.OwnHair())
            c.OwnHair()->Want();
        w.ShowMessage(QString::fromUtf8(OwnHairMessages::kStillSearching), QStringLiteral("QUENDA"));
        return false;
    }
    if (!own.HasHair()) {
        w.ShowMessage(QString::fromUtf8(OwnHairSearch::Message(own.Unsure())), QStringLiteral("QUENDA"));
        return false;
    }
    return true;
}

} // namespace

void OwnShadeCommands::Open(MainWindowHost &w)
{
    TF_FILHO *c = w.ActiveComposition();
    if (!c) {
        w.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return;
    }
    if (!hairKnown(w, *c))
        return;
    TShadePanel *panel = panelOf(w);
    if (!panel) {
        // The connections below are made only when the panel is created, so reopening an existing
        // panel does not add duplicates.
        panel = ShadeCommands::MakePanel(w, kPanelName);
        if (!panel)
            return;
        panel->setWindowTitle(w.TranslateText(QStringLiteral("Cor no Próprio Cabelo")));
        MainWindowHost *host = &w;
        QObject::connect(panel, &TShadePanel::RecipeChanged, &w.Frame(),
                         [host](const ShadeRecipe &recipe) { Apply(*host, recipe); });
        QObject::connect(w.MdiArea(), &QMdiArea::subWindowActivated, panel, [panel](QMdiSubWindow *window) {
            // Activating a non-composition window, or none at all, leaves the panel's recipe as it
            // was.
            if (auto *look = window ? qobject_cast<TF_FILHO *>(window->widget()) : nullptr)
                panel->SetRecipe(look->Model().OwnShade());
        });
    }
    // The recipe is reloaded from the active look even when the panel already existed.
    panel->SetRecipe(c->Model().OwnShade());
    ShadeCommands::Show(w, panel);
}

void OwnShadeCommands::Apply(MainWindowHost &w, const ShadeRecipe &recipe)
{
    // With no active composition, the change is dropped.
    if (TF_FILHO *c = w.ActiveComposition())
        c->SetOwnShade(recipe);
}
