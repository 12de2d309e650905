#pragma once

#include <QString>

/** Fills `folder` with a salon the program can open: two generated hairs in
 *  each catalogue category and one 24 MP photo, and starts the program's
 *  windows there (offscreen) with that photo open and its first hair laid on
 *  it. Returns the photo's path. ProgramWindows::Destroy() ends it. */
QString BenchOpenSalonWith24MPPhoto(const QString &folder);
