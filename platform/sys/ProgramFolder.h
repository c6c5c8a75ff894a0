#pragma once
// Where the running program lies.

#include <QString>

namespace sys {

// The folder of the running program's executable, ending in "/". Works before
// the application object exists.
QString ProgramFolder();

} // namespace sys
