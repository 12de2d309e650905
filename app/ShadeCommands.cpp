#include "ShadeCommands.h"

#include "BesidePlace.h"
#include "MainWindowHost.h"
#include "ShadeChart.h"
#include "TF_FILHO.h"
#include "TShadePanel.h"

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace {

const QString kPanelName = QStringLiteral("F_COLORACAO");

TShadePanel *panelOf(MainWindowHost &w)
{
    return w.Frame().findChild<TShadePanel *>(kPanelName, Qt::FindDirectChildrenOnly);
}

// Beside the composition it colours, so the face stays in sight; with no
// composition, against the screen edge the main window leaves most room at.
void placeBeside(QWidget *panel, QWidget *composition, QWidget &frame)
{
    QWidget *anchor = composition ? composition : &frame;
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // Through the frame's screen: the panel may not be on one yet.
    const QScreen *screen = frame.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize extra = panel->frameGeometry().size() - panel->size();
    const QSize outer = panel->size() + extra;
    const BesidePlace::Point p =
        BesidePlace::Compute({a.left(), a.top(), a.width(), a.height()}, outer.width(), outer.height(),
                             {room.left(), room.top(), room.width(), room.height()}, 4);
    panel->move(p.x, p.y);
}

} // namespace

TShadePanel *ShadeCommands::MakePanel(MainWindowHost &w, const QString &name)
{
    const QString path = QDir(w.HandOff().AppDir).filePath(QString::fromLatin1(ShadeChart::kFileName));
    std::vector<std::string> errors;
    const ShadeChart chart = ShadeChart::Load(path.toStdString(), errors);
    if (!errors.empty()) {
        // The lines read are kept; the user learns which were not.
        QString text;
        for (std::size_t i = 0; i < errors.size() && i < 8; ++i)
            text += QString::fromStdString(errors[i]) + QLatin1Char('\n');
        if (errors.size() > 8)
            text += w.TranslateText(QStringLiteral("E outras linhas com erro.")) + QLatin1Char('\n');
        w.ShowMessage(text.trimmed(), QStringLiteral("QUENDA"));
    }
    if (chart.IsEmpty())
        return nullptr;
    MainWindowHost *host = &w;
    auto *panel = new TShadePanel(
        chart, [host](const QString &text) { return host->TranslateText(text); }, &w.Frame());
    panel->setObjectName(name);
    return panel;
}

void ShadeCommands::Show(MainWindowHost &w, TShadePanel *panel)
{
    TF_FILHO *c = w.ActiveComposition();
    panel->show();
    placeBeside(panel, c ? c->parentWidget() : nullptr, w.Frame());
    panel->raise();
    panel->activateWindow();
}

void ShadeCommands::Open(MainWindowHost &w)
{
    TShadePanel *panel = panelOf(w);
    if (!panel) {
        panel = MakePanel(w, kPanelName);
        if (!panel)
            return;
        MainWindowHost *host = &w;
        QObject::connect(panel, &TShadePanel::RecipeChanged, &w.Frame(),
                         [host](const ShadeRecipe &recipe) { Apply(*host, recipe); });
        // The panel shows the recipe of the composition it acts on. Taken
        // from the window just activated, not through the main window: the
        // area also reports activations while the main window is being
        // destroyed, when it can no longer be asked anything.
        QObject::connect(w.MdiArea(), &QMdiArea::subWindowActivated, panel, [panel](QMdiSubWindow *window) {
            if (auto *c = window ? qobject_cast<TF_FILHO *>(window->widget()) : nullptr)
                panel->SetRecipe(c->Model().Shade());
        });
    }
    if (TF_FILHO *c = w.ActiveComposition())
        panel->SetRecipe(c->Model().Shade());
    Show(w, panel);
}

void ShadeCommands::Apply(MainWindowHost &w, const ShadeRecipe &recipe)
{
    TF_FILHO *c = w.ActiveComposition();
    if (!c)
        return;
    const QString problem = c->ApplyShade(recipe);
    if (TShadePanel *panel = panelOf(w))
        panel->SetRecipe(c->Model().Shade()); // with the light measured
    if (!problem.isEmpty())
        w.ShowMessage(problem, QStringLiteral("QUENDA"));
}
