#pragma once
#include <QString>

namespace testsupport {

// The build's program folder (build/bin) with a trailing "/": the executables
// and the data files the build generates (skins, cursors) lie there. Tests set
// modKorvi::AppPath to it to load the real artwork.
QString ProgramDataDir();

} // namespace testsupport
