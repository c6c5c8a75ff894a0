#pragma once
// Folder listings with the classic wildcards and recursive walks that never
// run into a symbolic-link loop.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace sys {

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

// The names of the files of one folder (everything that is no folder, nor a
// link to one), in the order the folder keeps them; empty when the folder
// cannot be read. Read in one pass that looks at a file itself only where
// the folder does not tell its kind (a link, some file systems): the quick
// listing of a folder of many thousand photos.
QStringList ListFileNames(const QString& folder);

// True when the folder has no entry, or cannot be read.
bool IsFolderEmpty(const QString& folder);

// How a walk goes on after a visit.
enum class WalkOn { Next, SkipFolder, Stop };

// The order in which a walk visits the entries below its root.
enum class WalkOrder {
    FoldersFirst, // depth first, each folder's entries in name order, a folder just before its content
    FilesFirst,   // depth first, each folder's files (in name order) before its sub-folders
    Levels,       // breadth first: the root's entries, then those of its sub-folders level by level
};

// No limit to a walk's depth.
constexpr int AnyDepth = 1 << 30;

// The one walk through a folder tree that every walk of the program takes:
// visit gets every entry below root (never root itself) in the order asked;
// SkipFolder on a folder leaves its content out, Stop ends the walk. Its
// guards: links to folders are followed, but a folder entered before (the
// same device and inode: a link loop, or a second way to it) is not visited
// again; the system's own folders (IsSystemFolder) are never visited or
// entered, nor walked as root; unreadable folders give nothing; folders
// deeper than maxDepth levels below root (its sub-folders are level 1) are
// visited but not entered. Deep trees need no deep call stack. Returns false
// when the visitor stopped the walk.
bool Walk(const QString& root, WalkOrder order, const std::function<WalkOn(const FolderEntry&)>& visit,
          int maxDepth = AnyDepth);

// Walk in the order FoldersFirst, with a visitor that returns false to stop.
bool WalkFolder(const QString& root, const std::function<bool(const FolderEntry&)>& visit);

// Walk in the order FilesFirst.
bool WalkFilesFirst(const QString& root, const std::function<WalkOn(const FolderEntry&)>& visit);

// The folder a walked entry lies in.
QString FolderOf(const FolderEntry& entry);

// Removes the empty folders of the tree, each after its content and folder
// itself last, without following links; with skipHidden a folder whose name
// starts with "." stays with its content. Returns how many folders stayed
// because something was left in them.
int RemoveEmptyFolders(const QString& folder, bool skipHidden);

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

} // namespace sys
