#pragma once
// Folder listings with the classic wildcards and recursive walks that never
// run into a symbolic-link loop.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace shell {

// True when name matches pattern: "*" any run, "?" one character, without
// regard to case; "*.*" and "*" match every name.
bool MatchesPattern(const QString& name, const QString& pattern);

struct FolderEntry {
    QString path; // full path
    QString name;
    bool isDir = false;
    bool isSymLink = false;
    qint64 size = 0;
    QDateTime modified;
};

enum EntryKinds { Files = 1, Folders = 2, FilesAndFolders = 3 };

// The entries of one folder whose names match pattern (never "." or ".."),
// sorted by name without regard to case; empty when the folder cannot be
// read. A link to a folder counts as a folder.
QList<FolderEntry> ListFolder(const QString& folder, const QString& pattern = QStringLiteral("*"),
                              int kinds = FilesAndFolders);

// True when the folder has no entry, or cannot be read.
bool IsFolderEmpty(const QString& folder);

// Visits every entry below root, folders before their content. Links to
// folders are followed, but a folder already seen (same device and inode) is
// not entered again; the system's own folders are never entered
// (IsSystemFolder); unreadable folders are skipped. The visitor returns
// false to stop the walk. Returns false when it was stopped.
bool WalkFolder(const QString& root, const std::function<bool(const FolderEntry&)>& visit);

// How a walk goes on after a visit.
enum class WalkOn { Next, SkipFolder, Stop };

// Depth first like WalkFolder, but each folder's files (in name order) come
// before its sub-folders: visit gets every file, and every sub-folder just
// before its content; SkipFolder on a folder leaves its content out. The
// same rules for links, system folders and unreadable folders. Returns false
// when the visitor stopped the walk.
bool WalkFilesFirst(const QString& root, const std::function<WalkOn(const FolderEntry&)>& visit);

// Whether folder is, or lies in, a folder of the running system rather than
// of files (/proc, /sys, /dev), whatever links lead there.
bool IsSystemFolder(const QString& folder);

// The identity of a folder (its device and inode; a link gives its target's),
// the same for every path that reaches it; empty when it is no folder.
QString FolderIdentity(const QString& folder);

// The files below root (recursive) whose names match pattern.
QStringList FindFiles(const QString& root, const QString& pattern);

// The path cleaned ("." and ".." parts, doubled "/"). A backslash is part of
// a name on Linux and stays; paths from files written on Windows are
// translated where those files are read.
QString NativePath(const QString& path);

} // namespace shell
