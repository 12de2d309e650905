#pragma once

class QMdiArea;
class QMdiSubWindow;
class TF_FILHO;

/**
 * The Janela menu's arrangements applied to the composition windows:
 * tiles whose compositions each show their whole photo, and a cascade that
 * fits the free area. The geometry is WholePhotoFit's and CascadeLayout's;
 * this only reads and sets the windows.
 */
class CompositionArranger
{
public:
    /** Every composition shown whole inside its window as it is now (the
     *  window keeps its size), the hair kept on the same part of the face. */
    static void ShowWholePhotos(QMdiArea *area);
    /** A window just opened: placed below the one opened before it,
     *  sized to the rest of the area and showing its whole photo, the hair
     *  kept on the same part of the face. */
    static void OpenShowingWholePhoto(QMdiArea *area, TF_FILHO *composition);
    /** One composition shown whole inside its client area. */
    static void ShowWholePhoto(TF_FILHO *composition);
    /** The windows that are not minimized, cascaded within the area; the
     *  active one ends on top. */
    static void Cascade(QMdiArea *area);
};
