#pragma once

#include "Picture24.h"

#include <QString>

class TF_HAIR;

/**
 * The main window's photo commands: opening a photo (through the dialog,
 * by name or dropped), capturing one, pasting one, and writing the
 * composition or a picture made from it to a file of the user's choice.
 * New compositions are made through the main window's hand-off area.
 */
class PhotoCommands
{
public:
    static void OpenWithDialog(TF_HAIR &window);
    static void OpenFile(TF_HAIR &window, const QString &fileName);
    static void Capture(TF_HAIR &window);
    static void Paste(TF_HAIR &window);
    static void SaveAs(TF_HAIR &window);
    /** Asks for a file and writes `picture` to it, by its extension. */
    static void SavePicture(TF_HAIR &window, const Picture24 &picture);

private:
    static void openChosen(TF_HAIR &window);
    static void openFromClipboard(TF_HAIR &window);
};
