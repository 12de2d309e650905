#pragma once

#include <QString>
#include <QStringList>

/**
 * The client photos the program stores below the catalogue folders while it
 * works: captures, pastes and retouched photos ("Temp1.BMP", ...) and the
 * picture a print passes through ("Test.BMP"). They are the client's
 * photos, so they do not stay once the program is done with them.
 */
class TempPhotos
{
public:
    /** Such files in every catalogue folder of the salon `appDir`. */
    static QStringList Find(const QString &appDir);
    /** Removes them but those in `keep` (another running program's); the
     *  files that could not be removed are returned. */
    static QStringList RemoveAll(const QString &appDir, const QStringList &keep = {});
    /** True for "Temp<number>.BMP" and "Test.BMP", in any case. */
    static bool IsTempPhotoName(const QString &fileName);
};
