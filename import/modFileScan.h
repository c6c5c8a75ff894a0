#pragma once
// The walk through a drive or folder for the import dialogs, the type test
// of their file filters, and the grouping of the camera import's files by
// folder or creation day. Nothing here touches a window, so the walk can run
// on a worker thread while the dialog stays responsive.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace modFileScan {

// How deep a walk goes below the folder it starts in.
constexpr int MaxDepth = 64;

// True when FileTypes is empty (every file), or when the file's extension in
// lower case is one of its entries. A file without extension passes only
// when every file is accepted.
bool IsWantedType(const QStringList& FileTypes, const QString& Name);

// The photo and video types the import dialogs offer: the classic ones in
// their familiar order (jpg, jpeg, bmp; mpg, avi, mpeg), then every other
// type the decoders and the player open.
QStringList PictureTypes();
QStringList VideoTypes();
// The types as a file filter writes them: "*.jpg, *.jpeg" with ", ".
QString TypePatterns(const QStringList& Types, const QString& Separator);

// The types of the import dialogs' type choices, by their place in the list:
// 0 pictures and videos, 1 pictures, 2 videos, any other every file.
QStringList TypesOfChoice(int Choice);
// The entries of an import dialog's type list, in the order TypesOfChoice
// counts them. Each dialog names the kinds in its own words: Both takes the
// picture and the video patterns for %1 and %2, Pictures and Videos theirs
// for %1; All stands as given.
QStringList TypeChoiceTexts(const QString& Both, const QString& Pictures, const QString& Videos,
                            const QString& All);

// Walks Root breadth-first: the folder's own entries first, then those of
// its sub-folders level by level (with SubFolders; else only Root), entries
// of a folder in name order. Hidden files and folders count like any other.
// The program's one walk (sys::Walk) with its guards: a folder that cannot
// be listed gives nothing, a folder reached a second time (through a
// symbolic link) is not listed again, the system's own folders (/proc, /sys,
// /dev) are never listed, and nothing deeper than MaxDepth levels below Root
// is listed. File gets every file and the folder it lies in. Returns false
// when Cancel was set meanwhile.
bool WalkFolders(const QString& Root, bool SubFolders, const std::atomic<bool>* Cancel,
                 const std::function<void(const QString& Path, const QString& Folder)>& File);

// The time a file was made, in local time: the earlier of its recorded
// creation time (where the file system keeps one) and its last write, since a
// copy is born when it is copied but keeps the time of its last write.
QDateTime FileCreated(const QString& Path);

// The number of midnights from 1 January 1900 to Day (negative before).
int32_t DayNumber(const QDate& Day);

// The day in the locale's long date format, as "Heute (…)", "Gestern (…)"
// or "Vorgestern (…)" when it is Today, the day before or the one before
// that; any other day, a later one too, shows the long date alone.
QString DayCaption(const QDate& Day, const QDate& Today);

// A folder's path below the walked root ("" for the root itself).
QString FolderBelowRoot(const QString& Root, const QString& Folder);

// Grouping of the camera import's list.
enum GroupMode { NoGroups = 0, ByFolder = 1, ByDay = 2 };

struct ScannedFile {
    QString Path;
    QString Folder; // below the root
    QDateTime Created;
    int32_t Group = 0; // 1-based place in GroupNames; 0 without grouping
};

struct ScanResult {
    std::vector<ScannedFile> Files;       // in the order found
    std::vector<QString> GroupNames{{}}; // 1-based, element 0 unused
    bool Cancelled = false;
};

// Walks the whole drive Root, keeps the files of the wanted types and groups
// them: by folder (the groups in name order without regard to case, so the
// root's own files, with the empty name, come first) or by creation day
// (oldest first, named by DayCaption against Today).
ScanResult ScanFiles(const QString& Root, int Mode, const QStringList& FileTypes, const QDate& Today,
                     const std::atomic<bool>* Cancel = nullptr);

} // namespace modFileScan
