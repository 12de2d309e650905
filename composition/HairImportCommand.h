#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

/**
 * "Importar Cabelo...": a picture chosen by the user is cut out in the
 * import dialog and written as the next hair of a category, with its face
 * place. Everything the command needs of the window that runs it goes
 * through Host.
 */
class HairImportCommand
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The program folder, ending in "/". */
        virtual QString AppDir() const = 0;
        /** Asks for the picture to import; empty when cancelled. */
        virtual QString ChooseImportFile() = 0;
        /** The seven category names, in code order. */
        virtual QStringList CategoryNames() const = 0;
        virtual QString TranslateText(const QString &text) const = 0;
        virtual void ShowMessage(const QString &text, const QString &caption) = 0;
        virtual void ShowFileMessage(const QString &text, const QString &fileName,
                                     const QString &caption) = 0;
        virtual QWidget *DialogParent() = 0;
        /** Tells where the new hair went (status bar, catalogue page). */
        virtual void HairImported(const QString &folder, int category, const QString &categoryName,
                                  int number) = 0;
    };

    /** Imports into `folder` ("Quenda5", "Quenda42"), `category` preselected
     *  in the dialog. `imported` is called with the new hair's number.
     *  False when cancelled or refused (the user has been told why). */
    static bool Run(Host &host, const QString &folder, int category,
                    const std::function<void(int)> &imported);
};
