#pragma once
// The open-with actions of a file type: the programs the desktop has
// registered for it (their names to show, their desktop entries to start).

#include "core/CStringLongStack.h"

#include <QString>
#include <memory>

namespace modKorvi {

// Appends the actions of FileType to Verbs (made when it is null): FileType is
// an extension with its dot (".jpg") or a MIME type ("image/jpeg", "image/*").
// ItemText is the program's name, ItemData the action handed to
// frmMain::PhotoEdit (the program's desktop entry); a name already listed is
// not added twice. When the list is still empty, "Öffnen" with no action
// (the default program) is appended.
void ReadShellVerbs(const QString& FileType, std::unique_ptr<CStringLongStringStack>& Verbs);

} // namespace modKorvi
