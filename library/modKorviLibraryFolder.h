#pragma once
// Moving the album library to another folder.

#include "platform/forms/Control.h"

#include <QString>
#include <memory>
#include <vector>

class AlbumDocument;

namespace sys {
class FileLock;
}

namespace modKorvi {

// The album document open in this program, whose album hold counts as taken;
// null while the program has none. The editor's window answers it.
extern AlbumDocument* (*AlbumOpenHere)();

// True when the folder holds nothing (also when it does not exist).
bool IsFolderEmpty(const QString& Folder);

// Takes the holds of every album at or below Path (an album file or a
// folder, whose shelf is held too), for work that moves, renames, replaces
// or deletes it; the album open in this editor counts as held. False, after
// telling the user as the open does, when another editor has one of them
// open or works on the shelf. Owner owns the message.
bool HoldAlbumsAt(forms::HWND Owner, const QString& Path, std::vector<std::shared_ptr<sys::FileLock>>& Holds);

// False, after telling the user, when another editor works on the shelf
// Folder or a shelf around it: nothing may be put into it then. Owner owns
// the message.
bool ShelfOpenToChange(forms::HWND Owner, const QString& Folder);

// Takes NewPath as the library folder (CfgLibraryPath) after checking it:
// refuses an empty path, the root folder, the home folder, the top of a
// mounted drive, and a folder inside the old library or holding it; holds
// the old library and its albums (HoldAlbumsAt) before anything is made;
// creates a missing folder on request (without asking for the place the
// program Offered, the personal or the shared library, the shared one open
// to every user of the computer), asks before using a folder that holds
// files (not for the shared library), and offers to copy the old library's
// content there and then, only when everything arrived, to move the old
// content to the trash. True when NewPath is now the library (also when it
// was already); False when nothing changed, after the user was told why or
// said No. Owner owns the questions and the progress windows.
bool ChangeLibraryPath(forms::HWND Owner, const QString& OldPath, const QString& NewPath, bool SharedLibrary,
                       bool Offered = false);

} // namespace modKorvi
