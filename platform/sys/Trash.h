#pragma once
// The freedesktop trash: a file or folder moved there can be brought back by
// the desktop's file manager.
#include <QString>

namespace sys {

struct TrashResult {
    bool ok = false;
    QString trashedPath; // where the item now lies
    QString infoPath;    // its .trashinfo
    int error = 0;       // errno of the failure
};

// The home trash: $XDG_DATA_HOME/Trash.
QString HomeTrashFolder();

// Moves path (a file, folder or link) to the trash. Items on the home trash's
// file system are renamed into it. Items on another file system go to that
// volume's own trash ($topdir/.Trash-$uid) when it can be used; otherwise
// they are copied into the home trash, checked by size, and only then
// deleted. The info file holds the percent-encoded path and the local
// deletion time; a taken name gets " (2)", " (3)", ... before its extension.
TrashResult MoveToTrash(const QString& path);

} // namespace sys
