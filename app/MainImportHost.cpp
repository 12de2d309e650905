/*
 * Adapts the main window to the hair import command's host interface, mostly by forwarding to
 * MainWindowHost. ChooseImportFile borrows the window's shared open-image dialog: it sets the
 * current directory and the dialog's folder to the application folder, and swaps the title for the
 * import. HairImported reports on the status bar and, when the catalogue page shows the same
 * folder, selects the new hair there.
 */
#include "MainImportHost.h"

#include "CompositionHandOff.h"
#include "MainWindowHost.h"
#include "TF_THUMBS.h"
#include "TOpenImageDialog.h"

#include <QDir>
#include <QMainWindow>
#include <QStatusBar>

QString MainImportHost::AppDir() const
{
    return m_window.HandOff().AppDir;
}

QString MainImportHost::ChooseImportFile()
{
    const QString appDir = AppDir();
    // The process's current directory stays at the application folder after the dialog closes.
    QDir::setCurrent(appDir);
    TOpenImageDialog *dialog = m_window.OpenDialog();
    dialog->SetInitialDir(appDir);
    // The dialog says what it opens; the photo commands get their title back.
    const QString openTitle = dialog->Title();
    dialog->SetTitle(TranslateText(QStringLiteral("Importar Cabelo")));
    const bool chosen = dialog->Execute();
    // Restored whether the user chose a file or cancelled, before the result is read.
    dialog->SetTitle(openTitle);
    return chosen ? dialog->FileName() : QString();
}

QString MainImportHost::TranslateText(const QString &text) const
{
    return m_window.TranslateText(text);
}

void MainImportHost::ShowMessage(const QString &text, const QString &caption)
{
    m_window.ShowMessage(text, caption);
}

void MainImportHost::ShowFileMessage(const QString &text, const QString &fileName, const QString &caption)
{
    m_window.ShowFileMessage(text, fileName, caption);
}

QWidget *MainImportHost::DialogParent()
{
    return &m_window.Frame();
}

void MainImportHost::HairImported(const QString &folder, int category, const QString &categoryName,
                                  int number)
{
    // Example: with category "X" and number 7 the bar reads "Cabelo importado em X, número 7.",
    // with the fixed words translated.
    m_window.Frame().statusBar()->showMessage(QStringLiteral("%1 %2, %3 %4.")
                                                  .arg(TranslateText(QStringLiteral("Cabelo importado em")),
                                                       categoryName, TranslateText(QStringLiteral("número")),
                                                       QString::number(number)));
    if (F_THUMBS && folder == m_window.HandOff().CatalogueFolder)
        F_THUMBS->SelectHair(category, number);
}
