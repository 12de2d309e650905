#pragma once

#include "CompositionModel.h"
#include "FaceDetector.h"

#include <optional>
#include <string>
#include <vector>

/** One look offered on the sheet: a composition as it is now. */
struct SheetLook
{
    CompositionModel model;   ///< a copy: pictures are shared, not copied
    std::string windowTitle;  ///< how the operator knows it in the list
    std::string categoryName; ///< "Médios e Claros"
    int hairNumber = 0;
    /** The face in photo pixels, when one was found. */
    std::optional<FaceRect> face;
    /** A named shade for the hair's colour, when one was chosen. */
    std::string shadeName;
    /** The face's shape on the look's photo and what suits it, as the
     *  salon's table words it ("Oval: ..."); empty when the face was not
     *  read. */
    std::string faceReading;
};

/** A client chosen elsewhere: the sheet takes the name and the colour
 *  formula of the consultation from it. */
struct SheetClient
{
    std::string name;
    std::string formula;
};

/** The texts of a sheet (UTF-8), as the operator leaves them. */
struct ConsultationSheetText
{
    std::string title;
    std::string clientName;
    std::string stylist;
    std::string date;
    std::string notes;
    std::string salonName;
    std::string formula;
    /** The face's reading, when the operator puts it on the sheet. */
    std::string visagismo;
    std::vector<std::string> captions; ///< one per look, in order
};
