#pragma once

#include "CompositionDocument.h"

#include <QSize>
#include <QString>

class BeardControl;
class ClientHairBrush;
class ClientHairBrushBar;
class CompositionHost;
class HairShapeView;
class MagnifierView;
class OwnHairControl;
class QWidget;
class TF_FILHO;
class TImage;
class TImageIO;
class TImageProc;
class TImageView;
class TResizeHandle;

/**
 * What a composition window is made of: its controls by their designed
 * names, its text state and its look's document. The window and the
 * classes it hands its work to (drawing, hair files, colours, tools,
 * framing, creation) share one of these, so each of them keeps to its own
 * task without reaching into the window.
 */
struct CompositionParts
{
    static constexpr int kClientWidth = 241;
    static constexpr int kClientHeight = 313;

    // Controls and components, by their designed names.
    TImageView *Image1 = nullptr;     ///< the photograph
    TImageProc *ImageProc1 = nullptr; ///< undo snapshot and clipboard of the photo
    TImageIO *ImageIO1 = nullptr;     ///< photo file input/output
    TImage *Image2 = nullptr;         ///< the hair overlay as shown
    TImageView *ImageAux2 = nullptr;  ///< hidden hair master, natural size, file colours
    TImageProc *ImageProc2 = nullptr; ///< processing of the master (preset colours)
    TImage *Image3 = nullptr;         ///< hidden scratch frame for fixing a resized overlay
    TResizeHandle *SH1 = nullptr;     ///< frames the overlay while the resize tool is on

    // Text state.
    QString lblFilename; ///< photo file, full path
    QString lblTipo;     ///< hair category "0".."6"
    QString Hair;        ///< catalogue folder name
    QString L;           ///< remembered overlay Left
    QString T;           ///< remembered overlay Top

    int HairNumber = 1;
    int PresetIndex = 0;
    int DragStartX = 0;
    int DragStartY = 0;
    bool Dragging = false;

    /** The window itself, as its host knows it (told of its changes). */
    TF_FILHO *m_self = nullptr;
    /** The same window as a widget: its caption, frame and size. */
    QWidget *m_widget = nullptr;
    CompositionHost *m_host = nullptr;
    bool m_built = false;
    bool m_creating = true;
    QSize m_clientSize{kClientWidth, kClientHeight};
    QString m_photoOwnFile; ///< empty: lblFilename
    QString m_buildError;
    QString m_buildErrorFile;
    // The look. Mutable only so that a photo decoded in the background
    // joins it when first read.
    mutable CompositionDocument m_document;

    HairShapeView *m_shapeView = nullptr;
    ClientHairBrush *m_clientHairBrush = nullptr;
    ClientHairBrushBar *m_clientHairBar = nullptr;
    OwnHairControl *m_ownHair = nullptr;
    BeardControl *m_beard = nullptr;
    MagnifierView *m_magnifier = nullptr;
};
