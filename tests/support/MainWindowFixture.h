#pragma once

#include "TestSalon.h"

#include <QSize>
#include <QStringList>

#include <memory>

/**
 * The program's windows on a throw-away salon, for tests that drive the
 * main window. A test class derives from it beside QObject and calls the
 * steps from its init() and cleanup(); the messages the program shows are
 * collected instead of opening boxes.
 */
class MainWindowFixture
{
protected:
    /** A new salon of `hairsPerCategory` hairs in each category, and the
     *  message box replaced by m_messages (emptied). */
    void PrepareSalon(int hairsPerCategory);
    /** Creates the program's windows on the salon and shows the main
     *  window, at `size` when given. */
    void OpenProgramWindows(QSize size = QSize());
    /** PrepareSalon, then OpenProgramWindows. */
    void StartProgram(int hairsPerCategory, QSize size = QSize());
    /** Frees the windows and the salon and restores the message box. The
     *  current folder, which opening a photo moves into the salon, goes
     *  back to the temporary folder first. */
    void CloseProgram();

    std::unique_ptr<TestSalon> m_salon;
    QStringList m_messages;
};
