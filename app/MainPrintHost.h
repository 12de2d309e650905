/*
 * Adapts the main window to the PrintHost interface and owns the PrintCommands that work through
 * it, so the commands and their host share one lifetime.
 */
#pragma once

#include "PrintCommands.h"
#include "PrintHost.h"

class MainWindowHost;

/** The main window as the print commands see it. */
class MainPrintHost : public PrintHost
{
public:
    /* Members are initialised in declaration order, so m_window is bound before PrintCommands is
       constructed with *this. */
    explicit MainPrintHost(MainWindowHost &window) : m_window(window), m_commands(*this) {}

    PrintCommands &Commands() { return m_commands; }

    int PrintableCount() const override;
    Picture24 CompositionSnapshot(int index) override;
    Picture24 ActiveSnapshot() override;
    void FinishResizeInProgress() override;
    void HideColourPanel() override;
    void SetScratch(const Picture24 &picture) override;
    const Picture24 &Scratch() const override;
    ImageStatus WriteScratchBitmap(const QString &fileName) override;
    QString PreviewTransferFile() const override;
    void ShowMessage(const QString &text, const QString &caption) override;
    QString TranslateText(const QString &text) const override;
    QWidget *DialogParent() override;

private:
    /* Only a reference is held, so the window must outlive this object. */
    MainWindowHost &m_window;
    PrintCommands m_commands;
};
