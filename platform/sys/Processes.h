#pragma once
// Asking which programs run.

#include <QString>

namespace sys {

// True when a running process was started from the program file at path.
bool IsProgramRunning(const QString& path);

// Waits until no process runs the program file at path, at most the given
// number of seconds; true when none runs any more.
bool WaitForProgramEnd(const QString& path, int seconds);

} // namespace sys
