#pragma once

#include "CompositionModel.h"
#include "HairFiles.h"

#include <QString>

#include <functional>
#include <memory>

/**
 * The main window's hand-off area: a command sets exactly one of the
 * flags and the data, creates a composition window, and clears the flag;
 * the new window builds itself from these fields while it is created.
 * Inserts and replays copy a look instead (see LookWindows).
 */
struct CompositionHandOff
{
    QString AppDir; ///< program folder, ending in "/"
    QString CatalogueFolder = QStringLiteral("Quenda5");
    QString HairType = QStringLiteral("0"); ///< "0".."6", or "7" after the photos page
    int CaptureCount = 0;                   ///< photos taken from the clipboard so far
    bool ClosingAll = false;
    bool FromFile = false;
    bool FromClipboard = false;
    /** The hair number a replay copied last: the next replay's is one more. */
    int CopyNumber = 0;
    /** Set alone: the next window starts empty, to be built from a model
     *  (a consultation opened; see CompositionRestore). */
    bool FromConsultation = false;

    /** Told of each temporary photo before it is written, so other programs
     *  on the salon leave it alone; unset, nobody is told. */
    std::function<void(const QString &file)> ClaimTempPhoto;
    /** True for a temporary photo another running program has claimed;
     *  unset, none has. */
    std::function<bool(const QString &file)> TempPhotoClaimedElsewhere;

    /** `number`, or the first after it whose temporary photo no other
     *  running program holds: a second program on the salon must not
     *  overwrite the photo the first one's windows read. */
    int FreeTempNumber(int number) const
    {
        if (TempPhotoClaimedElsewhere)
            while (TempPhotoClaimedElsewhere(HairFiles::TempPhotoPath(AppDir, CatalogueFolder, number)))
                ++number;
        return number;
    }
    void Claim(const QString &file) const
    {
        if (ClaimTempPhoto)
            ClaimTempPhoto(file);
    }
};
