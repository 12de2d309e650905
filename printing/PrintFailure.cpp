/*
 * Shows the print-failure message. A PDF target gets a translated text plus the output file name;
 * a printer gets a fixed, untranslated text.
 */
#include "PrintFailure.h"

#include "PrintHost.h"

#include <QPrinter>

void PrintFailure::Report(PrintHost &host, const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        host.ShowMessage(host.TranslateText(QStringLiteral("Não foi possível gravar o arquivo.")) +
                             QStringLiteral("\n") + printer.outputFileName(),
                         QStringLiteral("QUENDA"));
    else
        host.ShowMessage(QStringLiteral("Não foi possível imprimir."), QStringLiteral("QUENDA"));
}
