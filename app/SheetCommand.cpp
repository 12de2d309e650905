/*
 * Builds a consultation sheet from every composition whose photo is not lost and, when a client is
 * selected, adds their name and latest formula. Each print is gated on recording an access for
 * that client. The sheet is then either passed to the runner set through SetRunner or shown
 * modally with exec.
 */
#include "SheetCommand.h"

#include "ClientCommands.h"
#include "FormulaText.h"
#include "MainWindowHost.h"
#include "TF_CONSULTA.h"
#include "TF_FILHO.h"
#include "VisagismoCommand.h"

#include <QApplication>
#include <QMainWindow>

namespace {
// A function-local static, empty until SetRunner fills it; while empty, Run shows the sheet with
// exec.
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
        if (c->PhotoLost())
            continue;
        SheetLook look;
        look.model = c->Model();
        look.windowTitle = c->windowTitle().toStdString();
        bool ok = false;
        // The category is read as a whole number. A non-numeric category, or no categoryName
        // callback, leaves the look's category name empty.
        const int code = c->HairCategory().toInt(&ok);
        if (ok && categoryName)
            look.categoryName = categoryName(code).toStdString();
        look.hairNumber = c->CurrentHairNumber();
        if (look.model.Shade().IsActive())
            look.shadeName = look.model.Shade().Caption();
        // The face is looked up by photo file and original photo; with no match, look.face stays
        // as default-built.
        if (const auto &photo = look.model.OriginalPhoto())
            if (const auto found = FaceCache::Find(look.model.PhotoFile(), *photo))
                look.face = found->face;
        look.faceReading = VisagismoCommand::ReadingOf(c);
        looks.push_back(std::move(look));
    }
    return looks;
}

std::optional<SheetClient> SheetCommand::SelectedClient(MainWindowHost &window)
{
    ClientCommands *commands = ClientCommands::Of(window);
    // A selected id of 0 means no client, so the sheet carries none and needs no access record.
    if (!commands || !commands->Window() || commands->SelectedClient() == 0)
        return std::nullopt;
    const ClientBook &book = commands->Window()->Book();
    SheetClient client;
    client.name = book.Current().name.toStdString();
    // The formula of the latest visit that has one: what was applied last
    // is what the client is told to expect.
    const ConsultationRecord *latest = nullptr;
    // The strict > keeps the first found of visits with equal takenAt. Visits without formulas are
    // skipped, so a later visit with none does not hide an earlier formula.
    for (const ConsultationRecord &visit : book.History())
        if (!visit.formulas.isEmpty() && (!latest || visit.takenAt > latest->takenAt))
            latest = &visit;
    if (latest)
        client.formula = FormulaText::Describe(latest->formulas).toStdString();
    return client;
}

void SheetCommand::Run(MainWindowHost &window, const CategoryName &categoryName)
{
    std::vector<SheetLook> looks;
    {
        // The wait cursor is restored before any message, so a dialog never shows under it.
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
    if (const std::optional<SheetClient> client = SelectedClient(window)) {
        sheet.SetClient(*client);
        // A client's sheet leaves the program: recorded each time, or not made.
        ClientCommands *commands = ClientCommands::Of(window);
        // The id is captured now, so every print records the client selected when the sheet was
        // built, even if the selection changes meanwhile.
        const qint64 id = commands->SelectedClient();
        sheet.SetOutputGate([host, commands, id] {
            const ClientStatus s = commands->Store().RecordAccess(id, AccessEntry::Action::Print);
            if (!s)
                host->ShowMessage(host->TranslateText(s.message), QStringLiteral("QUENDA"));
            return s.ok();
        });
    }
    if (runner())
        runner()(sheet);
    else
        sheet.exec();
}
