/*
 * Sets up and tears down the program's windows on a fresh salon. PrepareSalon builds the salon and
 * sends the program's messages and save questions to the fixture. OpenProgramWindows creates and
 * shows the windows. CloseProgram destroys the windows before clearing the sinks and the salon
 * they use.
 */
#include "MainWindowFixture.h"

#include "MessageBoxes.h"
#include "ProgramWindows.h"
#include "TF_HAIR.h"

#include <QDir>

void MainWindowFixture::PrepareSalon(int hairsPerCategory)
{
    m_salon = std::make_unique<TestSalon>(hairsPerCategory);
    m_messages.clear();
    TF_HAIR::SetMessageSink([this](const QString &text, const QString &) { m_messages << text; });
    // Closing unsaved looks asks; tests that do not answer drop them.
    MessageBoxes::SetSaveChoiceSink(
        [](const QString &, const QString &) { return MessageBoxes::SaveChoice::Discard; });
}

void MainWindowFixture::OpenProgramWindows(QSize size)
{
    ProgramWindows::Create(m_salon->AppDir());
    if (size.isValid())
        F_HAIR->resize(size);
    F_HAIR->show();
}

void MainWindowFixture::StartProgram(int hairsPerCategory, QSize size)
{
    PrepareSalon(hairsPerCategory);
    OpenProgramWindows(size);
}

void MainWindowFixture::CloseProgram()
{
    ProgramWindows::Destroy();
    TF_HAIR::SetMessageSink({});
    MessageBoxes::SetSaveChoiceSink({});
    QDir::setCurrent(QDir::tempPath());
    m_salon.reset();
}
