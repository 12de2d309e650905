#pragma once

#include "CompositionHandOff.h"

#include <QList>
#include <QString>

class PrintHost;
class QMainWindow;
class QMdiArea;
class TF_FILHO;
class TImageIO;
class TImageProc;
class TImageView;
class TOpenImageDialog;
class TSaveImageDialog;
class TwainSource;

/**
 * What the main window's own helpers (photo commands, the retouch bridge,
 * the print host, the window list) may ask of it. They never include the
 * main window; its compositions, hand-off area, scratch image and dialogs
 * are reached through this interface only.
 */
class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    /** The window itself: parent of dialogs, owner of connections. */
    virtual QMainWindow &Frame() = 0;
    virtual CompositionHandOff &HandOff() = 0;

    virtual QMdiArea *MdiArea() const = 0;
    /** Open compositions, a closing one included until it is gone. */
    virtual QList<TF_FILHO *> Compositions() const = 0;
    virtual TF_FILHO *ActiveComposition() const = 0;
    /** Creates a composition from the hand-off area; nullptr when it could
     *  not be built (the user has been told why). */
    virtual TF_FILHO *OpenChild() = 0;

    /** Performs a click on the move tool, when it is enabled. */
    virtual void ClickMoveTool() = 0;
    /** Back to the move tool, and its button down even while disabled. */
    virtual void PressMoveTool() = 0;
    virtual void HideColourPanel() = 0;
    /** Makes `folder` ("Quenda5", "Quenda42") the current collection; the
     *  catalogue browser follows when it changed or `force` is set. */
    virtual void SwitchCollection(const QString &folder, bool force) = 0;

    /** The hidden scratch image, and the components that read, write and
     *  copy its picture. */
    virtual TImageView *ScratchView() const = 0;
    virtual TImageIO *ScratchIO() const = 0;
    virtual TImageProc *ScratchProc() const = 0;
    virtual TOpenImageDialog *OpenDialog() const = 0;
    virtual TSaveImageDialog *SaveDialog() const = 0;
    virtual TwainSource *CaptureSource() const = 0;

    /** What the retouch editor was last given: "Foto" or "Cabelo". */
    virtual QString RetouchTargetName() const = 0;
    virtual void SetRetouchTarget(const QString &target) = 0;
    /** The window as the print commands see it. */
    virtual PrintHost &Printing() = 0;

    /** Shows a message box; the text is translated first. */
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    /** A message about one file: the translated text, then the file's name. */
    virtual void ShowFileMessage(const QString &text, const QString &fileName, const QString &caption) = 0;
    virtual QString TranslateText(const QString &text) const = 0;
};
