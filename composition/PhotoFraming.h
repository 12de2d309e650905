#pragma once

class QMdiSubWindow;
class QSize;
struct CompositionParts;
class HairFileLoader;
class HairOverlayView;

/**
 * How much of the photo a composition window shows: its client size, the
 * whole photo fitted into the window's area ("Foto Inteira") and the
 * design size at zoom 100 ("Tamanho Original"). The hair stays over the
 * same point of the photo, to the fraction the model keeps.
 */
class PhotoFraming
{
public:
    PhotoFraming(CompositionParts &parts, HairOverlayView &view, HairFileLoader &files)
        : p(parts), m_view(view), m_files(files)
    {
    }

    /** Client area size (the photo view fills it). */
    void SetClientSize(int width, int height);
    /** "Foto Inteira": the window fills its area with the whole photo, the
     *  hair kept over the same photo point. */
    void FitWholePhoto();
    /** The whole photo in the window as it stands (a tile), the hair kept
     *  over the same photo point. */
    void ShowWholePhotoInPlace();
    /** "Tamanho Original": zoom 100, no scroll, the design size, the hair
     *  reloaded from its file at the top left. */
    void ShowOriginalSize();

private:
    void fitWholePhotoInto(const QSize &free, QMdiSubWindow *window);

    CompositionParts &p;
    HairOverlayView &m_view;
    HairFileLoader &m_files;
};
