/*
 * Keeps one application-wide printer, made on first use, and the hooks that stand in for its
 * dialogs. Current makes it on first use and falls back to a PDF file target when the print system
 * lists no printer. It also applies any orientation that SetPageOrientation stored before the
 * printer existed. ChooseTarget either shows the print dialog or asks for a PDF file name, and
 * callers run it before printing to Current.
 */
#include "AppPrinter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <optional>

namespace {
// Function-local statics. An empty runner means the real dialog is shown.
AppPrinter::PrintDialogRunner &printRunner()
{
    static AppPrinter::PrintDialogRunner r;
    return r;
}

AppPrinter::SaveDialogRunner &saveRunner()
{
    static AppPrinter::SaveDialogRunner r;
    return r;
}

void makePdfPrinter(QPrinter &p)
{
    // The PDF set-up: 300 pixels per inch, a letter page and quarter-inch margins on every side.
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setResolution(300);
    p.setPageSize(QPageSize(QPageSize::Letter));
    p.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}
} // namespace

namespace {
// Making the printer asks the print system for its printers, which takes
// a noticeable part of a start-up: it is made when first needed.
QPrinter *&madePrinter()
{
    // Set once by Current and never reset or deleted here, so the printer lasts for the rest of
    // the program.
    static QPrinter *printer = nullptr;
    return printer;
}

std::optional<QPageLayout::Orientation> &orientationForNewPrinter()
{
    // Holds an orientation asked for before the printer existed, until Current applies it at
    // creation.
    static std::optional<QPageLayout::Orientation> orientation;
    return orientation;
}
} // namespace

QPrinter &AppPrinter::Current()
{
    QPrinter *&printer = madePrinter();
    if (printer == nullptr) {
        auto *p = new QPrinter(QPrinter::HighResolution);
        // Only a machine without printers gets the PDF target and a suggested file name. Otherwise
        // the printer keeps the print system's defaults.
        if (!HasInstalledPrinter()) {
            makePdfPrinter(*p);
            p->setOutputFileName(SuggestedPdfName());
        }
        if (const auto orientation = orientationForNewPrinter())
            p->setPageOrientation(*orientation); // a refusal by the printer is not ours to report
        printer = p;
    }
    return *printer;
}

bool AppPrinter::Made()
{
    return madePrinter() != nullptr;
}

void AppPrinter::SetPageOrientation(QPageLayout::Orientation orientation)
{
    // Before the printer exists the value is only stored, so setting an orientation never makes
    // the printer by itself.
    if (QPrinter *printer = madePrinter())
        printer->setPageOrientation(orientation);
    else
        orientationForNewPrinter() = orientation;
}

bool AppPrinter::HasInstalledPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString AppPrinter::SuggestedPdfName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known or it does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("quenda.pdf"));
}

void AppPrinter::SetPrintDialogRunner(PrintDialogRunner runner)
{
    printRunner() = std::move(runner);
}

void AppPrinter::SetSaveDialogRunner(SaveDialogRunner runner)
{
    saveRunner() = std::move(runner);
}

bool AppPrinter::ChooseTarget(QWidget *parent, const QString &saveTitle)
{
    QPrinter &printer = Current();
    if (HasInstalledPrinter()) {
        if (printRunner())
            return printRunner()(printer);
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    }
    // Printers may have been listed at creation and be gone now, so the PDF set-up is applied here
    // as well.
    if (printer.outputFormat() != QPrinter::PdfFormat)
        makePdfPrinter(printer); // the printers went away since the start
    // A file name chosen earlier is offered again.
    const QString suggested =
        printer.outputFileName().isEmpty() ? SuggestedPdfName() : printer.outputFileName();
    QString name;
    if (saveRunner())
        name = saveRunner()(suggested);
    else
        name = QFileDialog::getSaveFileName(parent, saveTitle, suggested, QStringLiteral("PDF (*.pdf)"));
    if (name.isEmpty())
        return false;
    // A name typed without a suffix gets .pdf. A name with any other suffix is kept as given.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    printer.setOutputFileName(name);
    return true;
}
