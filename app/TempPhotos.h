#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TF_FILHO;

/**
 * The client photos the program stores below the catalogue folders while it
 * works: captures, pastes and retouched photos ("Temp1.BMP", ...) and the
 * picture a print passes through ("Test.BMP"). They are the client's
 * photos, so they do not stay once the program is done with them.
 */
class TempPhotos
{
public:
    /** Such files in every catalogue folder of the salon `appDir`, and the
     *  partial copies ("Temp1.BMP.part<n>-<n>") that a write killed before
     *  its rename leaves: they hold part of a client's photo and are never
     *  completed. */
    static QStringList Find(const QString &appDir);
    /** Removes them but those in `keep` (another running program's); the
     *  files that could not be removed are returned. */
    static QStringList RemoveAll(const QString &appDir, const QStringList &keep = {});
    /** True for "Temp<number>.BMP" and "Test.BMP", in any case. */
    static bool IsTempPhotoName(const QString &fileName);
    /** `file` without the ".part<n>-<n>" of a partial copy: the photo it
     *  was being written as (the file itself when it is no partial copy). */
    static QString CompleteFileOf(const QString &file);

    /** Tells of another running program's file (may be empty: none). */
    using OthersOwn = std::function<bool(const QString &file)>;
    /** Those of Find() this program is done with: no window in `open` shows
     *  them and no other running program claims them. The preview's
     *  transfer file is always among them: it only carries a picture
     *  across, and may still hold the last client's. */
    static QStringList NotInUse(const QString &appDir, const QList<TF_FILHO *> &open,
                                const OthersOwn &othersOwn);
    /** Removes the temporary photos `closing` showed (its photo, and the
     *  photo's own file) that no other window in `open` shows and no other
     *  running program claims. */
    static void Release(const TF_FILHO *closing, const QList<TF_FILHO *> &open, const OthersOwn &othersOwn);
};
