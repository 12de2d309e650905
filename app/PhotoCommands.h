#pragma once

#include "Picture24.h"

#include <QString>

class CompositionModel;
class MainWindowHost;
class TSaveImageDialog;
struct ImageStatus;

/**
 * The main window's photo commands: opening a photo (through the dialog,
 * by name or dropped), capturing one, pasting one, and writing the
 * composition or a picture made from it to a file of the user's choice.
 * New compositions are made through the main window's hand-off area.
 */
class PhotoCommands
{
public:
    static void OpenWithDialog(MainWindowHost &window);
    static void OpenFile(MainWindowHost &window, const QString &fileName);
    static void Capture(MainWindowHost &window);
    static void Paste(MainWindowHost &window);
    static void SaveAs(MainWindowHost &window);
    /** Asks for a file and writes `picture` to it, by its extension. */
    static void SavePicture(MainWindowHost &window, const Picture24 &picture);
    /** The photographic outputs ("Salvar em Alta Resolução", "Salvar Antes
     *  e Depois"): their own dialog titled `title`, in the folder last used
     *  for them (at first the user's Pictures folder), JPEG at quality 92,
     *  the name offered made of the client (else the photo) and the day. */
    static void SavePhotograph(MainWindowHost &window, const Picture24 &picture, const QString &title);
    /** The same for the composition at its photo's own size, written from
     *  the model line by line without putting the picture together. */
    static void SaveComposition(MainWindowHost &window, const CompositionModel &model, const QString &title);
    /** The first folder of the photographic outputs. */
    static QString PicturesFolder();
    /** JPEG quality of the photographic outputs. */
    static constexpr int kPhotoJpegQuality = 92;

private:
    static TSaveImageDialog *askPhotographFile(MainWindowHost &window, const QString &title);
    static void photographWritten(MainWindowHost &window, TSaveImageDialog *dialog,
                                  const ImageStatus &status);
    static void openChosen(MainWindowHost &window);
    static void openFromClipboard(MainWindowHost &window);
};
