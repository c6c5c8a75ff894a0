#pragma once
// What keeps an album's files whole where windows and crashes meet: the
// holds of albums that other editors may have open and of shelves they work
// on, what a new album left
// that was never saved, and the originals kept while edits are stored.
#include <QString>
#include <memory>
#include <vector>

namespace sys {
class FileLock;
}

namespace modKorvi {

// What the user is told when another editor has the album FileName open.
QString AlbumHeldElsewhereMessage(const QString& FileName);

// What the user is told when another editor deletes, renames or moves the
// shelf Folder (or the library, or a shelf around it) and nothing may change
// there until it is done.
QString ShelfHeldElsewhereMessage(const QString& Folder);

// True for the name of an album's lock file, ".<album>.klk": it belongs to
// the editor that holds the album and is never copied with the album.
bool IsAlbumLockFile(const QString& Name);

// True for the name of a shelf's lock file, ".<shelf>.krg" beside the shelf's
// folder: it belongs to the editor that works on the shelf.
bool IsShelfLockFile(const QString& Name);

// Removes the empty lock files of albums and shelves in Folder, and the
// shelf's own beside it, that no editor holds: what killed runs left.
void RemoveDeadLockFiles(const QString& Folder);

// What runs killed on the way left in Folder, wherever the program meets a
// folder they may have worked in: the albums they set aside come back whole
// (ReplacedAlbum::BringBackLeftovers), and their lock files go.
void TidyAfterKilledRuns(const QString& Folder);

// The holds of everything at Path, for work that replaces, moves or deletes
// it: the album file itself; or, for a folder, the shelf itself, so that no
// album, photo or shelf comes into it, and every album below it at any
// depth (each album file, and each album with a lock file beside it), its
// lock file made where there is none, so that no editor opens one of them
// until the work is done. Own is the hold of the album open here, which
// counts as taken; the shelves held here count as taken too. Each is held
// until Holds goes. Returns what the user is told when another editor has
// one of the albums open or works on the shelf, a shelf around it or one
// below it (Holds is empty then), or nothing. Opening, making, saving or
// importing an album (AlbumDocument::TakeAlbumHold) is refused while
// another editor holds a shelf the album lies in.
QString TakeAlbumHoldsAt(const QString& Path, std::vector<std::shared_ptr<sys::FileLock>>& Holds,
                         const std::shared_ptr<sys::FileLock>& Own);

// The shelf at Folder or around it that another editor works on, for what
// puts something into Folder without an album's hold (a drop, a new shelf,
// photos added); nothing when there is none.
QString ShelfHeldAt(const QString& Folder);

// True when all there is of the album FileName is what a new album left that
// was never saved before its program ended: no album file, but its photos
// folder beside a list of moved files with the open mark (the mark alone
// when its photos were copied in), and no editor holds it (one that still
// has it open, unsaved, has not left it).
bool AlbumLeftBeforeFirstSave(const QString& FileName);

// The hidden copy of a photo file kept while edits are stored over it, until
// the album is saved with the new state: "<folder>/.<file name>.original".
QString KeptOriginalOf(const QString& file);
// The hidden name a file takes while a copy is put in its place:
// "<folder>/.<file name>.backup". Whatever a crash leaves under it is settled
// when an album that refers to the file is opened.
QString ReplacedBackupOf(const QString& file);

} // namespace modKorvi
