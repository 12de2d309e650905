#pragma once

#include <QString>

struct CompositionParts;
class HairColouring;
class HairFileLoader;
class HairOverlayView;
class PhotoFraming;

/**
 * Builds a composition window once, while it is created, from its host's
 * hand-off area: a photo from a file or the clipboard, a hair inserted
 * from the catalogue, or a replay of another composition. A window whose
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
    /** True when the photo could not be read whole after its preview was
     *  shown. Waits for the whole decode when it still runs. */
    bool PhotoLost() const;
    /** The photo could not be decoded whole after its preview was shown:
     *  the window closes and the user is told. */
    void ClosePhotoLost(const QString &message);

private:
    bool restoreSourcePhoto();
    bool readPhotoFile();
    bool pasteClipboardPhoto();
    void fail(const QString &message, const QString &fileName = QString());

    CompositionParts &p;
    HairOverlayView &m_view;
    HairFileLoader &m_files;
    HairColouring &m_colouring;
    PhotoFraming &m_framing;
};
