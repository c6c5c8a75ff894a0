#pragma once
// Changing single files: copy, rename, delete, times and the write bit, and
// removing one empty folder. Nothing here works on a folder tree, asks the
// user or reports a failure other than by its result.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace sys {

// Reads a whole file. False when it cannot be read.
bool ReadFileBytes(const QString& path, QByteArray* data);
// Reads a file built into the program (name as the build gave it, e.g.
// "korvi/korvi.svg"). False when the program carries no such file.
bool ReadBuiltInFile(const QString& name, QByteArray* data);
// Reads at most maxBytes from the start of a file. False when it cannot be read.
bool ReadFileStart(const QString& path, qint64 maxBytes, QByteArray* data);
// Adds data at the end of a file, which is made when missing (a record that
// grows line by line), and puts it on the disk. Whole or not at all: false,
// errno set and the file as it was, when it could not be written whole.
bool AppendToFile(const QString& path, const QByteArray& data);
// Empties an existing regular file (no link followed) and puts that on the
// disk: no space is needed for it. False, errno set, when it failed.
bool EmptyFile(const QString& path);

// Copies the file from to the file to, replacing an existing file only once
// the copy is whole (temporary file beside the target, then rename). The
// copy gets the source's permission bits. False on any failure, the old
// target then stays as it was; error, when given, receives the system's
// description of the failure.
bool CopyOneFile(const QString& from, const QString& to, QString* error = nullptr);

// Renames a file. Without replace an existing target makes it fail. False
// when it failed (also across file systems, where nothing is copied).
bool RenameOneFile(const QString& from, const QString& to, bool replace);

// Deletes a file or a symbolic link, never a folder. False when it failed or
// nothing was there.
bool DeleteOneFile(const QString& path);

// True when path is an existing file (or link to one), not a folder.
bool IsFile(const QString& path);

enum class FolderRemoval {
    Removed,
    NotEmpty, // the folder holds entries, or is in use or protected
    Missing,  // nothing was there
    Failed,   // another failure (not a folder, ...)
};
// Removes one empty folder.
FolderRemoval RemoveEmptyFolder(const QString& path);

// The owner's write bit: missing means write-protected.
bool IsWriteProtected(const QString& path);
// Gives the owner the right to write the file (the "normal" attributes).
bool MakeWritable(const QString& path);
// Lets everyone read and run the file, as a program that other users start
// needs (a medium's autorun, desktop entries on a desktop).
bool MakeExecutable(const QString& path);
// True when the file may be run as a program.
bool IsExecutableFile(const QString& path);

// Which time SetFileTimeOf sets.
enum class FileTimeKind { LastWrite = 1, Creation = 2, LastAccess = 3 };
// Sets one time of an existing file (local time as given). Linux keeps no
// settable creation time; it is stored in the file's extended attribute
// "user.tesmo.ctime" where the file system allows one. False on failure.
bool SetFileTimeOf(const QString& path, const QDateTime& time, FileTimeKind which);
// The last write time (invalid when the file does not exist).
QDateTime FileLastWrite(const QString& path);
// The creation time set by SetFileTimeOf, else the file system's birth time,
// else invalid.
QDateTime FileCreation(const QString& path);

} // namespace sys
