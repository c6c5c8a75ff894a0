#pragma once
// The one way the editor shows a folder: in the desktop's file manager, and
// with a word to the user when no program opens it.

#include "platform/forms/Control.h"

#include <QString>

namespace modKorvi {

// Opens Folder in the file manager. Without one the user reads which folder
// could not be shown: at once (false then), or at owner as soon as the
// desktop's launcher gives up.
bool ShowFolder(const QString& Folder, forms::HWND owner);

} // namespace modKorvi
