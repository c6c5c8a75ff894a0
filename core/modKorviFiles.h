#pragma once
// The file procedures of the library and the album: copy, move and delete of files and folders
// through the file operation, its progress and questions shown by ui.

#include "platform/sys/FileOps.h"

#include <QString>
#include <QStringList>

namespace modKorvi {

// Copies Source (one path, or several separated by NUL characters) to Target:
// a folder, or for one source file its full new path. NoConfirmation answers
// every overwrite question with yes, Silent hides the progress window,
// NoErrorDialogs shows no error messages. True when every item was copied
// (a skipped or cancelled item counts as a failure).
bool CopyFiles(sys::FileOpsUi* ui, const QString& Source, const QString& Target, bool NoConfirmation,
               bool Silent, bool NoErrorDialogs);

// A folder copied under a new name, Target; into a folder of that name that
// is there already, its content goes (the shell asks before it replaces a
// file). True when everything was copied.
bool CopyFolderAs(sys::FileOpsUi* ui, const QString& Source, const QString& Target);

// The same for a move. A move never replaces an existing file without asking
// the user, whatever NoConfirmation says.
bool MoveFiles(sys::FileOpsUi* ui, const QString& Source, const QString& Target, bool NoConfirmation,
               bool Silent, bool NoErrorDialogs);

// Deletes the paths (NUL-separated), into the trash when ToRecycleBin is set,
// else for good. Without NoConfirmation the user is asked first. True when
// every path was deleted.
bool DeleteFiles(sys::FileOpsUi* ui, const QString& Paths, bool ToRecycleBin, bool NoConfirmation,
                 bool Silent, bool NoErrorDialogs);

// Makes way for an album that replaces another after the user's "Ja": the
// files of the old album (Paths, from TakenAlbumFiles) go into the trash, so
// that nothing of it is merged into the new one. True when none is left.
bool TrashReplacedAlbum(sys::FileOpsUi* ui, const QStringList& Paths);

} // namespace modKorvi
