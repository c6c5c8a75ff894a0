#pragma once
// The file procedures of the library and the album: copy, move and delete of files and folders
// through the file operation, its progress and questions shown by ui.

#include "platform/sys/FileOps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

namespace sys {
class FileLock;
}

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

// The paths a copy makes, each noted before it is made, so that a copy that
// does not finish takes away exactly what it made and nothing that another
// program put beside it meanwhile. With a record, a path is noted only once
// its line is on the disk: a run killed on the way leaves nothing made that
// its record does not name.
class CreatedPaths {
public:
    // Notes Path as made by this copy, unless something is there already.
    // False when its note could not be written: Path must not be made then.
    bool Note(const QString& Path);
    // Notes, before Source (a file, or a folder with everything in it) is
    // copied to Target, each path of the copy where nothing is yet.
    bool NoteCopy(const QString& Source, const QString& Target);
    // Why the last note failed (an errno), 0 when none did.
    int NoteError() const { return noteError_; }
    // Removes for good, newest first, each noted file that is there, and
    // each noted folder that is empty then: what another program put into
    // a folder stays, and so does the folder. Afterwards only what could
    // not go is noted, in the record too; false when the record could not
    // be written so (it may still name paths that went).
    bool RemoveAll();
    // Keeps what is noted, from now on, also in the file Record, written
    // before the path noted is; false when it could not be written.
    bool RecordIn(const QString& Record);
    // The paths a Record holds inside Folder, as noted by a copy that never
    // ended: none outside it, nor in a hidden folder of it (where the album
    // that was set aside lies), nor a line that was not written whole.
    // RemoveAll then clears the Record.
    static CreatedPaths FromRecord(const QString& Record, const QString& Folder);

private:
    bool Append(const QStringList& Paths);
    bool Save() const;
    QStringList paths_;
    QString record_;
    int noteError_ = 0;
};

// An album that makes way for another of its name: its files are set aside
// into a hidden folder beside them (moved, no room needed for a copy, nothing
// merged into the new one), and come back on every stop; they go into the trash only
// when the new album is whole (Finish). Dropped unfinished, it takes away
// what the new album wrote (Written), moves back what the new album's road
// moved (NoteMove: a rename, a move onto another shelf) and brings the old
// one back.
// Until the new album is whole the hidden folder also holds the records of
// what it wrote and moved, and the hold of the run that makes it: a run
// killed on the way (a power cut, a kill) leaves the folder with its records
// and without a holder, and BringBackLeftovers finds it there later. A road
// that replaces nothing keeps its records there all the same (Begin).
class ReplacedAlbum {
public:
    ReplacedAlbum();
    ~ReplacedAlbum();
    ReplacedAlbum(const ReplacedAlbum&) = delete;
    ReplacedAlbum& operator=(const ReplacedAlbum&) = delete;

    // Sets Paths aside. False, with every path back at its place and the
    // failure shown by ui, when one could not be moved.
    bool SetAside(const QStringList& Paths, sys::FileOpsUi* ui);
    // Starts the records of the road that makes the album AlbumFile, where no
    // album was set aside for it (else they are there already). False, the
    // failure shown by ui, when they could not be made: nothing may be
    // written or moved then.
    bool Begin(const QString& AlbumFile, sys::FileOpsUi* ui);
    // Notes, before it is done, that the road moves From to To, a place where
    // nothing is: a stop moves it back. False when the note is not on the
    // disk (nothing was started, or it could not be written): From must not
    // move then.
    bool NoteMove(const QString& From, const QString& To);
    // The new album is whole: what was set aside goes into the trash. False,
    // the failure shown by ui, when some of it could not; then the new
    // album's files go again and the old album is back, and Note (when
    // given) takes what the user should learn of that, as GiveUp tells it.
    bool Finish(sys::FileOpsUi* ui, QString* Note = nullptr);
    // A stop: when an album was set aside, what the new one wrote goes and
    // the old one comes back at its place; what another program put there
    // meanwhile moves beside it under a free name. Empty when the old album
    // came back just as it was, else what the user should learn: where that
    // went, or what of the old album is still set aside, and where.
    QString GiveUp();
    // What the new album wrote so far.
    const std::shared_ptr<CreatedPaths>& Written() const { return written_; }
    // Something was set aside, which Finish puts into the trash.
    bool HoldsAside() const { return !aside_.isEmpty(); }
    // Where Finish put what was set aside: the paths in the trash.
    const QStringList& Trashed() const { return trashed_; }

    // Albums set aside in Folder by runs that never ended: such a run's
    // album is the whole one, so what its new album moved goes back to where
    // it came from, what it wrote goes (only that) and the album comes back
    // to its place, what another program put there moving beside it under a
    // free name. What a run that did end could not put into the trash
    // goes there now. A run that still goes on, here or in another editor,
    // is left alone. With ui the moves back show their progress there and
    // run where it runs them.
    static void BringBackLeftovers(const QString& Folder, sys::FileOpsUi* ui = nullptr);
    // What BringBackLeftovers(Folder) moves back from another file system
    // than the one it came from, which is a copy: empty when nothing.
    static QStringList LeftoversFromAfar(const QString& Folder);

private:
    // Makes the hidden folder, named after First, with its hold and records;
    // a failure is told as one to set an album aside or to begin its road.
    bool Open(const QString& First, bool settingAside, sys::FileOpsUi* ui);
    void ForgetFolder();
    // The hidden folder that holds them, and each set-aside path with its place.
    QString folder_;
    QList<std::pair<QString, QString>> aside_;
    // Each move of the road, from where to where, in the order noted.
    QList<std::pair<QString, QString>> moved_;
    std::shared_ptr<CreatedPaths> written_ = std::make_shared<CreatedPaths>();
    // The hold of this run on its hidden folder.
    std::unique_ptr<sys::FileLock> hold_;
    QStringList trashed_;
};

} // namespace modKorvi
