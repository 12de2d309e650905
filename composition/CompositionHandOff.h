#pragma once

#include "CompositionModel.h"
#include "HairFiles.h"

#include <QString>

#include <functional>
#include <memory>

/**
 * The main window's hand-off area: a command sets exactly one of the four
 * flags and the data, creates a composition window, and clears the flag;
 * the new window builds itself from these fields while it is created.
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
    bool InsertPending = false;
    bool ReplayPending = false;
    QString PendingHairId;
    QString SourcePhotoFile;
    int SourceViewX = 0;
    int SourceViewY = 0;
    int SourceZoom = 0;
    int SourceHairLeft = 0;
    int SourceHairTop = 0;
    int CopyNumber = 0;
    /** The source window's model, for an insert or a replay to copy. */
    std::shared_ptr<const CompositionModel> SourceModel;
    /** Set alone: the next window starts empty, to be built from a model
     *  (a consultation opened; see CompositionRestore). */
    bool FromConsultation = false;
    /** The source window's photo's own file (see TF_FILHO::PhotoOwnFile). */
    QString SourcePhotoOwnFile;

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
