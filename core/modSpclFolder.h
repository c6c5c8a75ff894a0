#pragma once
// The paths of the shell's special folders by their classic numbers.

#include <QString>

#include <cstdint>

namespace modSpclFolder {

// The folder's path (created when missing); when the shell has none, the
// value of the folder's name under "Shell Folders" in the registry (for the
// common folders the user's own when the machine's is empty); else Default.
// One leading and one trailing double quote are removed. hWnd is the owner
// window of a question the shell might ask (0 for none).
QString GetSpecialFolder(intptr_t hWnd, int32_t FolderId, const QString& Default);
// The folder's path when it exists as a folder, else empty; nothing is
// created. For windows that only show folders.
QString ExistingSpecialFolder(int32_t FolderId);

// The folder of the files shared by the product family and its "system"
// folder below it, without a trailing separator; they are not created here.
QString GetWindowsDir();
QString GetSystemDir();

} // namespace modSpclFolder
