#pragma once

#include "ConsultationSheetPainter.h"

#include <QPageSize>
#include <QString>

class QPrinter;

/**
 * The consultation sheet on paper or as a PDF. The PDF is written at
 * kPdfDotsPerInch with its text as text (selectable, fonts embedded) and
 * its pictures as JPEG; a printer gets the pictures at its own resolution.
 */
class ConsultationSheetOutput
{
public:
    static constexpr double kPdfDotsPerInch = 300;
    /** Pictures for a printer are never drawn finer than this. */
    static constexpr double kMaxPrinterDotsPerInch = 600;

    /** Letter where the default printer's default paper is Letter, else A4. */
    static QPageSize DefaultPageSize();

    /** Writes the sheet as a one-page PDF; false with a Portuguese message
     *  in `error` when the file cannot be written (nothing is left behind). */
    static bool WritePdf(const QString &fileName, const SheetRequest &request, const QPageSize &pageSize,
                         const ConsultationSheetPainter::Translate &translate, QString &error);
    /** Prints the sheet on `printer`, whose paper and margins it follows. */
    static bool Print(QPrinter &printer, const SheetRequest &request,
                      const ConsultationSheetPainter::Translate &translate, QString &error);
};
