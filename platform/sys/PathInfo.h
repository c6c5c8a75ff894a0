#pragma once
// Asking the file system about single paths, and creating one folder.

#include <QString>

namespace sys {

// True when a file, folder or other item exists at path (a link counts when
// its target exists).
bool PathExists(const QString& path);

// True when path is an existing folder (or a link to one).
bool IsFolder(const QString& path);

// Creates the one folder path (its parent must exist). False when it could
// not be created, also when something already exists there.
bool CreateFolder(const QString& path);

// True when path is an existing folder in which this user may create files.
bool IsWritableFolder(const QString& path);

} // namespace sys
