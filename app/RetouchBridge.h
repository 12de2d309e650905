#pragma once

#include "RetouchHost.h"

#include <QString>

class MainWindowHost;

/**
 * The main window as the retouch editor sees it, for one showing: the
 * returned picture goes through the scratch image into ApplyRetouch.
 *
 * The edited picture prints on one page through the program's printer (a
 * PDF file named by the user when no printer is installed), fitted to the
 * printable area with its proportions kept.
 */
class RetouchBridge : public RetouchHost
{
public:
    explicit RetouchBridge(MainWindowHost &mainWindow) : m_main(mainWindow) {}

    /** Hands the active composition's photo ("Foto") or hair master
     *  ("Cabelo") to the editor, shown modally, and takes its result back
     *  into that composition. */
    static void Edit(MainWindowHost &main, const QString &target);

    bool ReturnRetouch(Picture24 &picture) override;
    void ShowMessage(const QString &text, const QString &caption) override;
    bool CanPrintPicture() const override { return true; }
    void PrintPicture(const Picture24 &picture) override;

private:
    MainWindowHost &m_main;
};
