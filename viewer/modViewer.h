#pragma once
// The viewer's start: the welcome window, then everything runs on events.

#include <QString>

namespace modViewer {

// The program file the viewer takes its folder and album name from; empty
// means the running executable (tests name another).
inline QString ProgramFileOverride;

// The program folder with a trailing "/", and the program's name.
QString ProgramFolder();
QString ProgramBaseName();

// Shows the welcome window; closing it opens the album.
void Main();

} // namespace modViewer
