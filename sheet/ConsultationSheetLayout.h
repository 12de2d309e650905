#pragma once

#include "MmRect.h"

#include <vector>

/** What decides the sheet's boxes. */
struct SheetLayoutInput
{
    double pageWidth = 210; ///< millimetres
    double pageHeight = 297;
    /** The larger of the sheet's margin and what the printer cannot reach. */
    double marginLeft = 12;
    double marginTop = 12;
    double marginRight = 12;
    double marginBottom = 12;
    int looks = 1; ///< 1 .. kMaxLooks
    bool logo = false;
    bool formula = false;
    bool notes = false;
    bool visagismo = false;
};

/** Where everything goes on the page, in millimetres. */
struct SheetBoxes
{
    MmRect printable;
    MmRect logo; ///< empty without a logo
    MmRect salon;
    MmRect title;
    MmRect client;
    MmRect stylist;
    MmRect date;
    /** The photo as opened, then the looks: same size, pictures then captions. */
    MmRect before;
    MmRect beforeCaption;
    std::vector<MmRect> looks;
    std::vector<MmRect> captions;
    MmRect formula;   ///< empty without a formula
    MmRect visagismo; ///< empty without the face's reading
    MmRect notes;     ///< empty without notes
    MmRect disclaimer;

    /** Every box that is drawn into. */
    std::vector<MmRect> All() const;
};

/**
 * The consultation sheet's page: a header with the salon and the title,
 * the client, stylist and date, the photo as opened beside the looks (all
 * one size, as large as the page allows, each with its caption beneath),
 * the colour formula, the face's reading (Visagismo) and the notes, and the
 * disclaimer at the foot.
 *
 * Pictures and captions are laid in the grid of columns that gives the
 * largest pictures; a last row with fewer pictures is centred. Every box
 * lies inside the printable area and no two overlap, whatever the number
 * of looks; texts that do not fit their box are shortened when drawn.
 */
class ConsultationSheetLayout
{
public:
    static constexpr int kMaxLooks = 4;
    static constexpr double kMargin = 12;
    /** Pictures are three wide by four high: head and shoulders. */
    static constexpr double kPictureAspect = 3.0 / 4.0;
    static constexpr double kGap = 4;
    static constexpr double kCaptionHeight = 10;
    static constexpr double kHeaderHeight = 18;
    static constexpr double kInfoLine = 6;
    /** The formula's and the face reading's row. */
    static constexpr double kFormulaHeight = 17;
    static constexpr double kNotesHeight = 28;
    static constexpr double kDisclaimerHeight = 9;

    static SheetBoxes Compute(const SheetLayoutInput &input);
};
