#pragma once
// Moving the album library to another folder.

#include <QString>

class QWidget;

namespace modKorvi {

// Takes NewPath as the library folder (CfgLibraryPath) after checking it:
// refuses an empty path and the root folder, creates a missing folder on
// request, asks before using a folder that holds files (not for the shared
// library), and offers to copy the old library's content there and then to
// move the old content to the trash. True when NewPath is now the library
// (also when it was already); False when nothing changed, after the user was
// told why or said No. Owner owns the questions and the progress windows.
bool ChangeLibraryPath(QWidget* Owner, const QString& OldPath, const QString& NewPath, bool SharedLibrary);

} // namespace modKorvi
