#pragma once

#include <QPoint>
#include <QString>

struct CompositionParts;
class HairColouring;
class HairFileLoader;
class HairOverlayView;
class PhotoFraming;

/** The hair a copied look (an insert, a replay) starts with: the catalogue
 *  entry wanted, or the first of its category when that one has no file,
 *  at its own size with its top left at `at` (client pixels of the photo
 *  view, where the source's hair stood). */
struct NewHairChoice
{
    QString collection;
    QString category;
    int number = 1;
    QPoint at;
};

/**
 * Builds a composition window once, while it is created, from its host's
 * hand-off area: a photo from a file or the clipboard. A window opened
 * from a look (an insert, a replay, a consultation) is given its look
 * whole instead, and a copy then takes its new hair. A window whose
 * photo cannot be read is not built (and says why); one whose photo turns
 * out unreadable after its preview was shown closes with the reason.
 */
class CompositionBuilder
{
public:
    CompositionBuilder(CompositionParts &parts, HairOverlayView &view, HairFileLoader &files,
                       HairColouring &colouring, PhotoFraming &framing)
        : p(parts), m_view(view), m_files(files), m_colouring(colouring), m_framing(framing)
    {
    }

    void Build();
    /** A window opened from a copy of another look takes its new hair:
     *  read, placed, shown and coloured as the source was, and its history
     *  starts there. The user is told when the hair cannot be read. */
    void StartWithHair(const NewHairChoice &choice);
    /** True when the photo could not be read whole after its preview was
     *  shown. Waits for the whole decode when it still runs. */
    bool PhotoLost() const;
    /** The photo could not be decoded whole after its preview was shown:
     *  the window closes and the user is told. */
    void ClosePhotoLost(const QString &message);

private:
    bool readPhotoFile();
    bool pasteClipboardPhoto();
    void fail(const QString &message, const QString &fileName = QString());

    CompositionParts &p;
    HairOverlayView &m_view;
    HairFileLoader &m_files;
    HairColouring &m_colouring;
    PhotoFraming &m_framing;
};
