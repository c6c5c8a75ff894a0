#pragma once
// Asking the file system about single paths, and creating folders.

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

// Creates the folder path with every missing folder above it. 0 when path is
// a folder afterwards (or was one), else the errno of the step that failed:
// EROFS on a read-only volume, EACCES without the right, ENOTDIR where a file
// stands in the way, EEXIST where a file has the folder's name, ...
int CreateFolders(const QString& path);

// Creates the folder path as CreateFolders does; a last folder made here is
// open to every user of the computer, who may add items to it but, as in the
// system's temporary folder, remove or rename only their own. 0 or errno.
int CreateFolderForAllUsers(const QString& path);

// The nearest existing item at or above path (path made absolute) when it is
// a folder; empty otherwise.
QString ExistingFolderAbove(const QString& path);

// True when path is an existing folder in which this user may create files.
bool IsWritableFolder(const QString& path);

// True when a file can be written into the folder: a file is made there and
// removed again, so that neither a read-only mount nor missing rights escape
// (a mere look at the rights lets the superuser pass everywhere).
bool FolderTakesFiles(const QString& folder);

// True when path is a regular file (or a link to one): no folder, device,
// pipe or socket.
bool IsRegularFile(const QString& path);

// True when anything stands at path, a link whose target is missing included:
// the name is taken in its folder.
bool NameTaken(const QString& path);

// The size of the file at path in bytes (links followed); -1 when nothing is
// there.
qint64 FileSize(const QString& path);

// The absolute path of the existing item at path with every link, "." and
// ".." resolved; empty when nothing is there.
QString CanonicalPath(const QString& path);

// True when both paths name the same existing item (links followed), or,
// when either does not exist, the same absolute path.
bool SameFile(const QString& a, const QString& b);

// Whether path lies inside folder (with orSame: or is the folder itself),
// the one containment check of the program. Whole path parts are compared as
// the file system compares names, case counting; "." and ".." parts and
// doubled or trailing "/" are cleaned away first, so ".." never leads out of
// the folder unnoticed. A backslash is part of a name. An empty path or
// folder contains and is contained in nothing.
bool IsInsideFolder(const QString& path, const QString& folder, bool orSame = false);

// Whether path lies inside folder (with orSame: or is the folder itself) on
// the disk: the folder is known by its identity (device and inode) among path
// and the folders above it, so a link to the folder, or another mount of it,
// counts as the folder. Parts of path not made yet are taken as written. A
// folder that does not exist is compared as IsInsideFolder compares.
bool IsInsideFolderOnDisk(const QString& path, const QString& folder, bool orSame = false);

// Whether a and b are the same path, compared by the rule of IsInsideFolder:
// whole text, case counting, after cleaning. The one "same path" check of the
// program; "Reisen" and "reisen" are two folders. Two empty paths are the
// same, an empty one and another are not.
bool SamePath(const QString& a, const QString& b);

// The longest name, in bytes as the file system stores it (UTF-8), that the
// file system holding folder allows: 255, or less where that file system
// says so.
int NameLimit(const QString& folder);

// The length of name in bytes as the file system stores it.
int NameBytes(const QString& name);

// True when this user may put a new version of the file in its place (a
// file written beside it and renamed over it): the folder takes new files,
// and in a folder open to all users with the sticky bit, the file or the
// folder is this user's own. True for a file not there yet where the folder
// takes files.
bool CanReplaceFile(const QString& path);

// The path made absolute against the current folder, cleaned of "." and "..".
QString AbsolutePath(const QString& path);

// True when the folder exists and is writable, or could be created because
// its nearest existing ancestor is a writable folder.
bool CanCreateFolder(const QString& path);

// The system's own description of an error number.
QString ErrorText(int error);

} // namespace sys
