/*
 * Sends the consultation sheet to a PDF file or to a printer. Both paths compute the boxes with
 * ConsultationSheetPainter::Boxes, render the pictures with Prepare at a chosen resolution and
 * then draw with Paint, in that order. The PDF uses its own zero-margin page and fixed resolution.
 * The printer path follows the printer's paper, orientation and minimum margins.
 */
#include "ConsultationSheetOutput.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>

QPageSize ConsultationSheetOutput::DefaultPageSize()
{
    // A null printer, or one whose default paper is anything but Letter, gives A4.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().id() == QPageSize::Letter)
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

bool ConsultationSheetOutput::WritePdf(const QString &fileName, const SheetRequest &request,
                                       const QPageSize &pageSize,
                                       const ConsultationSheetPainter::Translate &translate, QString &error)
{
    // Written beside the target and moved over it at the end: a failure
    // never leaves half a PDF under the chosen name.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("N\u00e3o foi poss\u00edvel gravar o arquivo PDF.");
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(kPdfDotsPerInch));
        writer.setPageSize(pageSize);
        // With zero writer margins, painter coordinates start at the paper corner, matching the
        // millimetre boxes. The sheet's own margins come from the layout's default.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(QString::fromStdString(request.text.title));
        writer.setCreator(QStringLiteral("Quenda"));
        const QSizeF mm = pageSize.size(QPageSize::Millimeter);
        // No margins are passed, so the layout uses its 12 mm defaults.
        const SheetBoxes boxes = ConsultationSheetPainter::Boxes(request, mm.width(), mm.height());
        const SheetPage page = ConsultationSheetPainter::Prepare(request, boxes, kPdfDotsPerInch);
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Cancelling makes sure nothing is moved over the chosen name.
            file.cancelWriting();
            error = QStringLiteral("N\u00e3o foi poss\u00edvel gravar o arquivo PDF.");
            return false;
        }
        ConsultationSheetPainter::Paint(painter, request, page, translate);
        painter.end();
    }
    if (!file.commit()) {
        error = QStringLiteral("N\u00e3o foi poss\u00edvel gravar o arquivo PDF.");
        return false;
    }
    return true;
}

bool ConsultationSheetOutput::Print(QPrinter &printer, const SheetRequest &request,
                                    const ConsultationSheetPainter::Translate &translate, QString &error)
{
    // Full-page mode puts the origin at the paper corner. The printer's unreachable edges are then
    // handled as layout margins.
    printer.setFullPage(true);
    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    // The page size is given upright, so a landscape layout swaps width and height before the
    // boxes are computed.
    const QSizeF paper = layout.orientation() == QPageLayout::Landscape ? mm.transposed() : mm;
    const QMarginsF least = layout.minimumMargins();
    // Margins in anything other than millimetres are taken as points. For example, 18 pt × 25.4 /
    // 72 = 6.35 mm.
    const double toMm = layout.units() == QPageLayout::Millimeter ? 1.0 : 25.4 / 72.0;
    const double margins[4] = {least.left() * toMm, least.top() * toMm, least.right() * toMm,
                               least.bottom() * toMm};
    const SheetBoxes boxes = ConsultationSheetPainter::Boxes(request, paper.width(), paper.height(), margins);
    // Boxes are converted to device pixels at the printer's own resolution.
    const double deviceDpi = printer.resolution();
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("N\u00e3o foi poss\u00edvel imprimir a folha de consulta.");
        return false;
    }
    // Pictures finer than the device can show only make the job larger.
    const double pictureDpi = std::min(deviceDpi, kMaxPrinterDotsPerInch);
    const SheetPage page = ConsultationSheetPainter::Prepare(request, boxes, deviceDpi, pictureDpi);
    ConsultationSheetPainter::Paint(painter, request, page, translate);
    painter.end();
    return true;
}
