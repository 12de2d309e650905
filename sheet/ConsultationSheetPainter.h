#pragma once

#include "ConsultationSheet.h"
#include "ConsultationSheetLayout.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

/** What a sheet is made of: the looks chosen, in order, and its texts. */
struct SheetRequest
{
    std::vector<SheetLook> looks; ///< 1 .. ConsultationSheetLayout::kMaxLooks
    ConsultationSheetText text;
    QImage logo; ///< null without a logo
};

/** A sheet ready to be drawn on one device: boxes and pictures at its
 *  resolution. */
struct SheetPage
{
    SheetBoxes boxes;
    double dotsPerInch = 300;        ///< the device's coordinates
    double pictureDotsPerInch = 300; ///< the pictures' own resolution
    QImage before;
    std::vector<QImage> looks;
    QImage logo;
};

/**
 * Draws the consultation sheet with a QPainter whose coordinates are the
 * device's pixels from the paper's corner. The PDF, the printer and the
 * window's preview all go through it, so the preview shows what is printed.
 * Texts pass through `translate` (labels and the disclaimer) and are wrapped
 * or shortened to their boxes with the device's own font measures.
 */
class ConsultationSheetPainter
{
public:
    using Translate = std::function<QString(const QString &)>;

    /** The foot of every sheet. */
    static const char *const kDisclaimer;

    /** Boxes for `request` on a page of `pageWidth` x `pageHeight` mm with
     *  the printer's own `margins` (left, top, right, bottom, mm). */
    static SheetBoxes Boxes(const SheetRequest &request, double pageWidth, double pageHeight,
                            const double margins[4] = nullptr);
    /** The pictures drawn from the models at `pictureDotsPerInch` (the
     *  device's `dotsPerInch` when not given) for a device at `dotsPerInch`. */
    static SheetPage Prepare(const SheetRequest &request, const SheetBoxes &boxes, double dotsPerInch,
                             double pictureDotsPerInch = 0);
    static void Paint(QPainter &painter, const SheetRequest &request, const SheetPage &page,
                      const Translate &translate);
    /** The whole page as an image at `dotsPerInch` (the window's preview). */
    static QImage Render(const SheetRequest &request, double pageWidth, double pageHeight, double dotsPerInch,
                         const Translate &translate);
    /** Where a picture `size` big (at `pictureDotsPerInch`) lands in `box`,
     *  in device pixels at `dotsPerInch`: centred. */
    static QRectF PictureRect(const MmRect &box, const QSize &size, double dotsPerInch,
                              double pictureDotsPerInch);
};
