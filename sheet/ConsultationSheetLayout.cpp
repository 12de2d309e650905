/*
 * Computes every box of the sheet in millimetres from a SheetLayoutInput. Compute lays the header
 * and the info lines down from the top of the printable area and the disclaimer, notes and formula
 * row up from its bottom. It then fills the space left between them with the photo as opened and
 * the looks, all one size. All gathers the boxes that get drawn into, leaving out optional ones
 * that are empty.
 */
#include "ConsultationSheetLayout.h"

#include <algorithm>
#include <cmath>

std::vector<MmRect> SheetBoxes::All() const
{
    std::vector<MmRect> all{salon, title, client, stylist, date, before, beforeCaption, disclaimer};
    // Logo, formula, face reading and notes are empty when not asked for, so only the ones in use
    // are listed.
    for (const MmRect &r : {logo, formula, visagismo, notes})
        if (!r.isEmpty())
            all.push_back(r);
    all.insert(all.end(), looks.begin(), looks.end());
    all.insert(all.end(), captions.begin(), captions.end());
    return all;
}

SheetBoxes ConsultationSheetLayout::Compute(const SheetLayoutInput &input)
{
    SheetBoxes b;
    // A margin smaller than kMargin is raised to it. With 12 mm margins on 210 x 297 mm paper, the
    // printable area is 186 x 273 mm.
    const double ml = std::max(kMargin, input.marginLeft);
    const double mt = std::max(kMargin, input.marginTop);
    const double mr = std::max(kMargin, input.marginRight);
    const double mb = std::max(kMargin, input.marginBottom);
    b.printable = {ml, mt, std::max(0.0, input.pageWidth - ml - mr),
                   std::max(0.0, input.pageHeight - mt - mb)};
    const MmRect &p = b.printable;
    // A request with no looks, or with more than kMaxLooks, is clamped so the grid always has
    // between 2 and kMaxLooks + 1 cells.
    const int looks = std::clamp(input.looks, 1, kMaxLooks);

    // Header: the logo square on the left, salon name and title beside it.
    double textLeft = p.x;
    if (input.logo) {
        b.logo = {p.x, p.y, kHeaderHeight, kHeaderHeight};
        textLeft += kHeaderHeight + kGap;
    }
    const double textWidth = p.right() - textLeft;
    b.salon = {textLeft, p.y, textWidth, 7};
    b.title = {textLeft, p.y + 7, textWidth, kHeaderHeight - 7};
    double y = p.y + kHeaderHeight + 2;
    b.client = {p.x, y, p.width, kInfoLine};
    y += kInfoLine;
    const double stylistWidth = p.width * 0.62;
    b.stylist = {p.x, y, stylistWidth, kInfoLine};
    b.date = {p.x + stylistWidth, y, p.width - stylistWidth, kInfoLine};
    y += kInfoLine + kGap;

    // The foot, from the bottom up.
    double foot = p.bottom();
    b.disclaimer = {p.x, foot - kDisclaimerHeight, p.width, kDisclaimerHeight};
    foot = b.disclaimer.y - 2;
    if (input.notes) {
        b.notes = {p.x, foot - kNotesHeight, p.width, kNotesHeight};
        foot = b.notes.y - 2;
    }
    // The formula and the face's reading share one row when both are
    // there: the pictures keep their size.
    if (input.formula || input.visagismo) {
        const double top = foot - kFormulaHeight;
        if (input.formula && input.visagismo) {
            const double half = (p.width - kGap) / 2;
            b.formula = {p.x, top, half, kFormulaHeight};
            b.visagismo = {p.x + half + kGap, top, p.width - half - kGap, kFormulaHeight};
        } else {
            (input.formula ? b.formula : b.visagismo) = {p.x, top, p.width, kFormulaHeight};
        }
        foot = top - 2;
    }
    // A page too small for header and foot leaves an area of zero height, and the pictures then
    // shrink to nothing instead of going negative.
    const MmRect area{p.x, y, p.width, std::max(0.0, foot - y)};

    // The grid of columns that gives the largest pictures.
    const int cells = looks + 1;
    int bestColumns = 1;
    double bestWidth = -1;
    // Tries each column count. On the example page with one look the area is 186 x 226 mm: one
    // column gives width min(186, 101 × 0.75) = 75.75, two columns give min(91, 216 × 0.75) = 91,
    // so two columns win.
    for (int columns = 1; columns <= cells; ++columns) {
        const int rows = (cells + columns - 1) / columns;
        const double cellWidth = (area.width - (columns - 1) * kGap) / columns;
        const double cellHeight = (area.height - (rows - 1) * kGap) / rows - kCaptionHeight;
        const double width = std::min(cellWidth, cellHeight * kPictureAspect);
        // The tolerance makes a tie keep the smaller column count.
        if (width > bestWidth + 1e-9) {
            bestWidth = width;
            bestColumns = columns;
        }
    }
    const double width = std::max(0.0, bestWidth);
    const double height = width / kPictureAspect;
    for (int i = 0; i < cells; ++i) {
        const int row = i / bestColumns;
        // Only the last row can hold fewer than bestColumns pictures. For 5 cells in 3 columns its
        // second row holds 2, and rowWidth is computed from those 2 so the row is centred.
        const int inRow = std::min(bestColumns, cells - row * bestColumns);
        const double rowWidth = inRow * width + (inRow - 1) * kGap;
        const double left = area.x + (area.width - rowWidth) / 2;
        const MmRect picture{left + (i % bestColumns) * (width + kGap),
                             area.y + row * (height + kCaptionHeight + kGap), width, height};
        // The caption starts 1 mm under the picture and is 1 mm shorter, staying inside the
        // kCaptionHeight reserved per row.
        const MmRect caption{picture.x, picture.bottom() + 1, width, kCaptionHeight - 1};
        // The first cell is the photo as opened; the cells after it go to the looks in request
        // order.
        if (i == 0) {
            b.before = picture;
            b.beforeCaption = caption;
        } else {
            b.looks.push_back(picture);
            b.captions.push_back(caption);
        }
    }
    return b;
}
