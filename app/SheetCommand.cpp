#include "SheetCommand.h"

#include "MainWindowHost.h"
#include "TF_CONSULTA.h"
#include "TF_FILHO.h"

#include <QApplication>
#include <QMainWindow>

namespace {
SheetCommand::Runner &runner()
{
    static SheetCommand::Runner run;
    return run;
}
} // namespace

void SheetCommand::SetRunner(Runner run)
{
    runner() = std::move(run);
}

std::vector<SheetLook> SheetCommand::Looks(MainWindowHost &window, const CategoryName &categoryName)
{
    std::vector<SheetLook> looks;
    for (TF_FILHO *c : window.Compositions()) {
        SheetLook look;
        look.model = c->Model();
        look.windowTitle = c->windowTitle().toStdString();
        bool ok = false;
        const int code = c->HairCategory().toInt(&ok);
        if (ok && categoryName)
            look.categoryName = categoryName(code).toStdString();
        look.hairNumber = c->CurrentHairNumber();
        if (const auto &photo = look.model.OriginalPhoto())
            if (const auto found = FaceCache::Find(look.model.PhotoFile(), *photo))
                look.face = found->face;
        looks.push_back(std::move(look));
    }
    return looks;
}

void SheetCommand::Run(MainWindowHost &window, const CategoryName &categoryName)
{
    std::vector<SheetLook> looks;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        looks = Looks(window, categoryName);
        QApplication::restoreOverrideCursor();
    }
    if (looks.empty()) {
        window.ShowMessage(QStringLiteral("Abra uma foto antes de montar a folha de consulta."),
                           QStringLiteral("QUENDA"));
        return;
    }
    MainWindowHost *host = &window;
    TF_CONSULTA sheet(
        std::move(looks), [host](const QString &text) { return host->TranslateText(text); }, &window.Frame());
    sheet.SetMessenger([host](const QString &text) { host->ShowMessage(text, QStringLiteral("QUENDA")); });
    if (runner())
        runner()(sheet);
    else
        sheet.exec();
}
