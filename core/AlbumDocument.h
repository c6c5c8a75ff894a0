#pragma once
// The open album as a document: its header, its state, its items and their
// undo and redo history, and the file work of its life: opening and saving it
// with its side files, saving it under a new name, closing it (the moved
// files, the photos folder's orphans) and exporting it. What the document
// asks of the window that shows it, and what it tells it changed, goes
// through its view: the editor's main window holds its document and is its
// view; without windows the view shows nothing and answers the safe way.
// Every document is whole on its own: two open side by side keep their items
// and their undo histories apart.

#include "core/AlbumFileFormat.h"
#include "core/AlbumHeaderFields.h"
#include "core/CPhoto.h"
#include "core/CStringStack.h"
#include "core/CUndoList.h"
#include "core/CUndoStep.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/FileOps.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the album document asks of the window that shows it. Every call has a
// quiet answer, the one a document without windows gets.
namespace modKorvi {
class CreatedPaths;
class ReplacedAlbum;
} // namespace modKorvi

class AlbumView {
public:
    virtual ~AlbumView() = default;

    // The edit bar's undo and redo commands follow the two lists.
    virtual void ChangeUndoState() {}
    virtual void ChangeRedoState() {}
    // The items, their order or their selection changed (an undo or redo,
    // items copied or moved): the view shows the items anew.
    virtual void PhotosChanged() {}
    // The item at FromIndex moved to ToIndex, the items between one place
    // toward FromIndex: the view shows the move.
    virtual void PhotoMoved(int32_t /*FromIndex*/, int32_t /*ToIndex*/) {}
    // The header changed (an undo or redo of an album property).
    virtual void HeaderChanged() {}
    // The list of files moved into the photos folder changed: the editor
    // keeps it beside the album at once, so that a crash never leaves them
    // unprotected; without windows nothing is written.
    virtual void MovedFilesChanged() {}
    // Where file operations show their progress and ask their questions;
    // without windows they work quietly (sys::FileOpsUi).
    virtual sys::FileOpsUi* FileOps() const { return nullptr; }
    // A question of the document, answered Yes (true) or No; without windows No.
    virtual bool AskYesNo(const QString& /*Question*/) { return false; }
    // A question that may be cancelled: Yes, No or Cancel; with OkCancel only
    // OK (answered Yes) or Cancel. Without windows Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer AskYesNoCancel(const QString& /*Question*/, bool /*OkCancel*/) { return Answer::Cancel; }
    // A message of the document (a failure and its reason).
    virtual void ShowMessage(const QString& /*Message*/) {}
    // While the returned object lives, the window shows that the program is busy.
    virtual std::shared_ptr<void> ShowBusy() { return nullptr; }
    // Runs Work, which touches neither the document nor a window (reading and
    // parsing a large file), and returns when it is done; the window keeps
    // drawing meanwhile. Without windows it runs at once.
    virtual void RunAside(const std::function<void()>& Work) { Work(); }
    // Writes the thumbnail strip the window holds to File; without windows
    // there is none to write.
    virtual bool SaveThumbnailStrip(const QString& /*File*/, QString* /*Error*/) { return true; }
    // Tells Why the album cannot be saved under its name and offers to save
    // it under another ("Speichern unter"); true when it was saved there.
    // Without windows nothing is saved.
    virtual bool SaveAlbumElsewhere(const QString& /*Why*/) { return false; }
};

class AlbumDocument {
public:
    // Header properties, as opening an album resets them: Album_Header_Caption,
    // Album_CoverName, ... one member a row of core/AlbumHeaderFields.h.
    KORVI_ALBUM_HEADER_FIELDS(KORVI_ALBUM_HEADER_MEMBER)
    // The header properties as one record, and back.
    albumfile::AlbumHeader AlbumHeaderValues() const;
    void SetAlbumHeaderValues(const albumfile::AlbumHeader& header);

    // Further state of the open album.
    QString Album_FileName;
    bool Album_IsNew = false;
    bool Album_Changed = false;
    bool Album_ThumbNailsChanged = false;
    CStringStack Album_MovedFiles;
    // The list of moved files was read with its open mark (see LoadMovedFiles).
    bool Album_MovedFilesUnsettled = false;
    // The current item of the photo list (0: none) and the number of selected items.
    int32_t Album_MarkedPhoto = 0;
    int32_t SelectedCount = 0;
    int32_t Album_ShowMode = 1; // 1 album show, 2 two-page view, 3 one-page view
    // The version the album file was written with; the mode its view settings held
    // (-1: none); the cells of its thumbnail strip.
    QString AlbumVersion = QStringLiteral("1.0");
    int32_t LoadedShowMode = -1;
    int32_t ThumbnailCellCount = 0;
    // Items of the album file past albumfile::MaxItems, which the editor
    // neither shows nor holds: while there are any, the album is not saved
    // (it would lose them).
    int64_t Album_ItemsNotShown = 0;

    // The items of the album, 1-based: index 0 holds a spare item that is
    // never stored or shown; the upper bound is the number of items. The
    // items' properties are edited through the pointers; the array changes
    // only through the document's operations.
    const std::vector<std::shared_ptr<CPhoto>>& Photos() const { return photos_; }
    // The upper bound of Photos: the number of items.
    int32_t PhotosUpperBound() const { return int32_t(photos_.size()) - 1; }
    // Item index (1 .. upper bound), or null for any other index.
    std::shared_ptr<CPhoto> PhotoAt(int32_t index) const
    {
        return index >= 1 && index <= PhotosUpperBound() ? photos_[size_t(index)] : nullptr;
    }
    // Adds an item after the last one (reading an album, adding files).
    void AppendPhoto(std::shared_ptr<CPhoto> photo) { photos_.push_back(std::move(photo)); }
    // Puts an item into the slot index (1 .. upper bound) that an insert opened.
    void SetPhotoAt(int32_t index, std::shared_ptr<CPhoto> photo);
    // Replaces all items by photos (index 0 the spare item; an empty array
    // gets a new spare item).
    void SetPhotos(std::vector<std::shared_ptr<CPhoto>> photos);
    // No items.
    void ClearPhotos() { SetPhotos({}); }
    // The items, leaving the album with none: for a caller that lets go of
    // them elsewhere.
    std::vector<std::shared_ptr<CPhoto>> TakePhotos()
    {
        std::vector<std::shared_ptr<CPhoto>> taken = std::move(photos_);
        SetPhotos({});
        return taken;
    }
    // The undo and the redo history of the album (see "undo and redo" below).
    const CUndoList& UndoSteps() const { return undoList_; }
    const CUndoList& RedoSteps() const { return redoList_; }
    bool CanUndo() const { return undoList_.Count() >= 1; }
    bool CanRedo() const { return redoList_.Count() >= 1; }
    // The newest undo step, null when there is none.
    std::shared_ptr<CUndoStep> NewestUndoStep() const
    {
        return undoList_.Count() >= 1 ? undoList_.Item(undoList_.Count()) : nullptr;
    }
    // Forgets every undo and redo step.
    void ClearUndoHistory()
    {
        undoList_.Clear();
        redoList_.Clear();
    }

    // ------------------------------------------------------------ undo and redo
    // Undo and redo are the same mechanism: applying a step files its
    // inverse in the other list.
    // The undo history holds at most this many steps; filing one more drops the oldest.
    static constexpr int32_t MaxUndoSteps = 50;
    // Files a finished step in UndoList: empties RedoList, drops the oldest
    // step at the limit, and tells the view that the two lists changed.
    void PushUndoStep(std::shared_ptr<CUndoStep> step);
    // Records the current value of the property prop of item into UndoList,
    // just before the caller changes it. A step made here collects the old
    // values of one property for further items; a repeated change of the
    // same property records nothing more. newStep forces a new step;
    // withMarker adds a thumbnail marker to a new step; appendToNewest
    // appends to the newest step regardless of what it holds.
    void AddUndoProp(int32_t item, const QString& prop, bool newStep, bool withMarker = false,
                     bool appendToNewest = false);
    // The same for a given list (steps for another list than UndoList are
    // not filed through PushUndoStep).
    void AddUndoPropTo(int32_t item, const QString& prop, bool newStep, CUndoList& list, bool withMarker,
                       bool appendToNewest);
    // One undo (isUndo) or redo: takes the newest step of UndoList
    // (RedoList), reverts its entries on the album, files the inverse step in
    // the other list, marks the album changed and tells the view. Does
    // nothing when the list is empty.
    void UndoRedo(bool isUndo);
    void Undo() { UndoRedo(true); }
    void Redo() { UndoRedo(false); }
    // Reverts the entries of step on the album as an undo does, but keeps no
    // redo step and leaves both lists as they were (a change that was taken
    // back, not undone by the user).
    void RevertStep(std::shared_ptr<CUndoStep> step);

    // ------------------------------------------------------------ inserting, moving, removing items
    // The slot procedures only move references and leave the undo entries to
    // their callers; the two operations on the selected items record one undo
    // step themselves.
    // Grows Photos by one and opens slot index (1 .. the new upper bound) by
    // moving the items from index on one place up; the slot still refers to
    // the item that stood there (the new last slot refers to nothing) until
    // the caller puts the new item in. The current item of the photo list is
    // unselected and forgotten. Marks the album changed.
    void InsertPhotoSlot(int32_t index);
    // True when count more items fit into the album (albumfile::MaxItems at
    // most: the reader passes over the rest); else the user is told why not.
    bool RoomForItems(int32_t count);
    // Opens count slots at position (growing Photos first unless
    // alreadyGrown) and returns the first one. A position outside 1 .. upper
    // bound - count opens the last count slots and moves nothing. Marks the
    // album changed.
    int32_t InsertPhotoSlots(int32_t position, int32_t count, bool alreadyGrown);
    // Moves the item at fromIndex to toIndex; the items between shift one
    // place toward fromIndex. With redraw the view is told (PhotoMoved).
    // Marks the album changed. Indexes outside the items change nothing.
    void MovePhoto(int32_t fromIndex, int32_t toIndex, bool redraw);
    // Inserts copies of the selected items, in their order, before the item
    // at position (after the last item for a position outside the items).
    // The copies are selected and get new thumbnails; the items copied are
    // unselected. One undo step. With redraw the view is told (PhotosChanged).
    void CopySelectedPhotos(int32_t position, bool redraw);
    // Places the selected items, in their order, before the item that stands
    // at position (0: at the end). One undo step that keeps thumbnail
    // indexes. With redraw the view is told (PhotosChanged).
    void MoveSelectedPhotos(int32_t position, bool redraw);
    // Removes slot index, moving the items behind it one place down. An
    // index outside the items changes nothing; the album is not marked changed.
    void RemovePhotoSlot(int32_t index);

    // ------------------------------------------------------------ album file and side files
    // Forgets the open album: no items, no undo steps, the header as for a new album.
    void ResetAlbum();
    // Reads the album file FileName with its side files (view settings, moved
    // files) into the document (after ResetAlbum) and makes it the open album,
    // unchanged. False, after telling why (ShowMessage), when the file could
    // not be read; the items are then left as they were.
    bool ReadAlbumFile(const QString& FileName);
    // Writes the open album to FileName ("" = Album_FileName), with the viewer's
    // keys when ForViewer, and the thumbnail strip when it changed. True when
    // the album file was written; a failure leaves the old file whole.
    bool SaveAlbum(const QString& FileName, bool ForViewer);
    QString GetThumbStripFile(const QString& FileName) const;   // <album>.ktb
    QString GetViewSettingsFile(const QString& FileName) const; // <album>.kps
    void LoadViewSettings(const QString& FileName);
    void SaveViewSettings(const QString& FileName);
    // Files moved into the photos folder stay protected from tidying until
    // they are moved back or the album refers to them: the list lives in
    // memory while the album is open and beside the album file,
    // <album>.kmv (one "former path|name" a line), while it is closed.
    // A move is recorded before it is done (Intended: entries of files about
    // to be moved in, written with the list), so that after a crash every
    // moved-in file is known. Reading drops entries whose move never happened
    // (the file is still at its former place and not in the photos folder).
    // While the album is open the list starts with the line MovedFilesOpenMark;
    // leaving the album (closing it, saving it under a new name, exporting)
    // writes it without (SettleMovedFiles). A list that still has the mark
    // when the album is opened was left by a program that ended without
    // leaving the album. A new album whose photos folder exists keeps the
    // mark alone when nothing was moved in (files copied in), until its
    // first save or until it is discarded. SaveMovedFiles is false when the
    // list could not be written (Error, when given, says why): a move it was
    // to record must not be done.
    QString GetMovedFilesFile(const QString& FileName) const;
    void LoadMovedFiles(const QString& FileName);
    bool SaveMovedFiles(const QString& FileName, const QStringList& Intended = {}, QString* Error = nullptr);
    void SettleMovedFiles(const QString& FileName);
    static const QString MovedFilesOpenMark;
    // The entries of files moved in by a session that ended without leaving
    // the album (a crash) and that lie in its photos folder although the
    // saved album does not refer to them; none after a normal close.
    QStringList StrandedMovedFiles() const;
    // The names of the files a new album's session that ended before its
    // first save copied into its photos folder: every file there that no
    // entry of the moved files names and no item uses; none for an album
    // that was saved.
    QStringList StrandedCopiedFiles() const;
    // Moves the files of the entries back to their former places (never onto
    // a file there) and drops those entries. False when one could not go back.
    bool MoveBackEntries(const QStringList& Entries);
    // Removes the temporary files a crash may have left of this album's
    // files: beside the album file, its side files' and its own, and in its
    // photos folder every temporary file of the product's own forms.
    void RemoveLeftoverTemporaryFiles(const QString& FileName) const;
    // True when the thumbnail strip is older than the album file: the album
    // was saved and its strip not (a crash between the two).
    bool ThumbStripIsStale(const QString& FileName) const;
    // Marks a strip that fits the album file just written as current.
    static void MarkStripCurrent(const QString& Strip);
    // Drops the entries whose file the items refer to in the photos folder
    // of the album file FileName.
    void DropReferencedMovedFiles(const QString& FileName);

    // ------------------------------------------------------------ one editor per album file
    // The lock file beside an album file, <folder>/.<album>.klk: hidden, and
    // no longer than the album's photos folder name.
    static QString GetLockFile(const QString& FileName);
    // The editor holds the album file it has open for editing, so that no
    // second editor opens it too. Takes the hold of FileName into Hold
    // (null where no lock file can be made: the album opens without one);
    // false, after telling the user, when another editor has it open.
    bool TakeAlbumHold(const QString& FileName, std::shared_ptr<sys::FileLock>& Hold);
    // Keeps Hold as the open album's hold; the one before is let go.
    void KeepAlbumHold(std::shared_ptr<sys::FileLock> Hold) { albumHold_ = std::move(Hold); }
    // Lets the open album's file go (the album closes).
    void ReleaseAlbumHold() { albumHold_.reset(); }
    bool HoldsAlbumFile() const { return albumHold_ != nullptr; }
    // True when another editor holds the name of the album AlbumFile: it has
    // the album of that name open, or a new album that took the name and has
    // no file yet (its hold is taken with the name, before any file exists).
    // The hold of the album open here is no other's.
    bool AlbumNameHeldElsewhere(const QString& AlbumFile) const;
    // When the album holds its file, the hold of NewFile, the album's file
    // to be, into Next (false, told, when another editor has that one); once
    // the album lives there, MoveHoldTo makes Next its hold.
    bool TakeHoldOfNewFile(const QString& NewFile, std::shared_ptr<sys::FileLock>& Next);
    void MoveHoldTo(std::shared_ptr<sys::FileLock> Next)
    {
        if (albumHold_)
            albumHold_ = std::move(Next);
    }
    // Makes way for an album copied to AlbumFile (an import, an export):
    // takes into Hold the hold of the album of that name there, which the
    // caller keeps until its copy is done, so that no editor opens that album
    // meanwhile; when another editor has it open, the user is told as the open
    // does. When anything of an album of that name is there, or a file of
    // AlsoInTheWay that the copy would write, asks Question and after "Ja"
    // sets all of it aside into Replaced, so that nothing of it mixes with
    // the copy: it goes only when Replaced is finished, and comes back
    // otherwise. False, with nothing changed, when the copy must not go ahead.
    bool MakeWayForAlbum(const QString& AlbumFile, const QStringList& AlsoInTheWay, const QString& Question,
                         std::shared_ptr<sys::FileLock>& Hold, modKorvi::ReplacedAlbum& Replaced);
    // What stands in the way of an album copied to AlbumFile: the files of the
    // album of that name (modKorvi::TakenAlbumFiles), and AlbumFile itself where
    // its name ends otherwise than in ".kvb".
    static QStringList AlbumFilesInTheWay(const QString& AlbumFile);
    // Notes the album file as it is on disk now (read or written by us): a
    // save in place asks before it replaces a file that changed since.
    void NoteFileOnDisk(const QString& FileName);
    // False when the user would rather keep the file on disk that was changed
    // elsewhere since we last read or wrote it (the question was asked). With
    // Resaving (the album saved into its own file again), a file that was
    // there and is gone from its folder since (renamed, moved or deleted
    // elsewhere) is not written anew unasked either.
    bool MayReplaceFileOnDisk(const QString& FileName, bool Resaving);
    // True when a file FileName appeared since the album noted that none was
    // there: another album took the name of a new album before its first save.
    bool FileAppearedOnDisk(const QString& FileName) const;

    // ------------------------------------------------------------ saving under a new name, closing
    // Writes the open album to NewFile and makes that its file. With CopyPhotos
    // its photos folder is copied beside the new file; else the items keep
    // pointing to the files in the old photos folder. The files moved into the
    // old photos folder stay protected there. The undo history starts anew.
    // False when the album file was not written: the album stays as it was.
    bool SaveAlbumAs(const QString& NewFile, bool CopyPhotos);
    // Offers to move the files moved into the photos folder back where they
    // came from. -1 when the user cancelled or a file could not go back (the
    // ones moved so far are no longer listed), 0 when there were none or the
    // user said No, 1 when all went back.
    int32_t MoveBackMovedFiles();
    // Moves the file of one entry "former path|name" back: true when it is
    // at its former place and no longer in the photos folder.
    bool MoveBackEntry(const QString& Entry) const;
    // The stored file and sound paths of the album file FileName, as written;
    // false when the file could not be read.
    static bool GetReferencedFiles(const QString& FileName, CStringStack& List);
    // The files of the photos folder that nothing refers to: not the files of
    // List (stored paths of the saved album) or, without it, of the items
    // (of the album file when it holds items not shown; none when it cannot
    // be read), and not the files moved in from elsewhere (see
    // ListOrphanFiles). Total receives the number of files examined.
    QStringList FindOrphanFiles(const CStringStack* List, int32_t& Total) const;
    // The files of PhotosFolder (no sub-folders) that are offered for
    // removal, in name order as full paths: not beginning with ".", not
    // "thumbs.db", not among UsedPaths (full paths, compared without regard to
    // case), and not moved in from elsewhere (an entry "former path|name" of
    // MovedFiles, when given). Total receives the number of files examined.
    static QStringList ListOrphanFiles(const QString& PhotosFolder, const QStringList& UsedPaths,
                                       const CStringStack* MovedFiles, int32_t& Total);
    // Moves the listed files of the photos folder into the trash. When they
    // were all the files of the folder (WholeFolder), "thumbs.db" goes too and
    // the folder is removed when it is empty then. True when every listed
    // file was moved.
    bool RemoveOrphanFiles(const QString& PhotosFolder, const QStringList& Orphans, bool WholeFolder) const;
    // A new album that was never saved is discarded: its photos folder goes to
    // the trash, and the list of moved files beside it goes.
    void DiscardNewAlbumPhotos();

    // ------------------------------------------------------------ export
    // Where an export writes: the album file Folder/Name.kvb and its photos
    // folder Folder/Name_Photos; Written notes each path it makes there
    // before it is made. A path whose note fails (false) is not made, and
    // the export stops; NoteFailure then tells the user why.
    struct ExportTarget {
        QString Folder, Name, AlbumFile, PhotosFolder;
        std::shared_ptr<modKorvi::CreatedPaths> Written;
        bool Note(const QString& Path) const;
        bool NoteCopy(const QString& Source, const QString& Target) const;
        bool NoteAlbumFiles() const;
        QString NoteFailure() const;
    };
    static ExportTarget ExportTargetOf(const QString& Path, const QString& FileName,
                                       std::shared_ptr<modKorvi::CreatedPaths> Written = nullptr);
    // The open album's own files are never the copy's: true, after telling the
    // user, when the target is the album's own file or photos folder.
    bool ExportTargetIsOwn(const ExportTarget& Target);
    // Makes way for the copy at Target (MakeWayForAlbum): an album of that
    // name in the folder, a file where a viewer album's (WithViewer) viewer
    // goes or where the AutoPlay start files go (CreateAutoPlay), and a folder
    // where any of the copy's files goes, is replaced only after a Yes to a
    // question that names it for what it is, and set aside into Replaced
    // until the copy is whole; Hold keeps the target.
    bool MakeWayForExport(const ExportTarget& Target, bool WithViewer, bool CreateAutoPlay,
                          std::shared_ptr<sys::FileLock>& Hold, modKorvi::ReplacedAlbum& Replaced);
    // The album's files as they are, the thumbnail strip with them unless
    // WithStrip is false; FromMemory writes the album file from memory
    // instead, after its photos folder. An album there was set aside before.
    bool ExportAsItIs(const ExportTarget& Target, bool FromMemory, bool WithStrip);
    // The values that would defer to this computer's settings are written out.
    void FixLocalDefaults();
    // Every file of the items into the copy's photos folder under a free name,
    // the album pointing there: hidden items' files left out (DontCopyHidden,
    // all but the first item), pictures written with their edits by
    // WriteEdited when it is given (false: stop), every thumbnail made anew
    // (NewThumbnails). Progress is told the items done. False when the user
    // chose to stop.
    struct ItemCopy {
        bool DontCopyHidden = false;
        bool NewThumbnails = false;
        std::function<bool(CPhoto&, const QString& PhotosFolder)> WriteEdited;
        std::function<void(int32_t Done)> Progress;
    };
    bool CopyItemFiles(const ExportTarget& Target, const ItemCopy& How);
    // Copies a stored file into the target's photos folder under a free
    // name; NewStored is where the album finds it then. False when it failed
    // and the user chose to stop, or stopped the copy, or its note failed.
    // GoOnWhenFull: the user chose to go on after the target ran out of
    // room; a copy that finds no room then goes on without a question.
    bool CopyItemFile(const ExportTarget& Target, const QString& Stored, QString& NewStored,
                      bool& GoOnWhenFull);
    // Copies the thumbnail strip of the album file Source beside the copy.
    void CopyStripTo(const QString& Source, const ExportTarget& Target) const;
    // From now on the open album is the copy; the files moved into the
    // source album's photos folder stay protected there.
    void MakeCopyTheOpenAlbum(const QString& SourceFile, const ExportTarget& Target);
    // The AutoPlay files that start the viewer's copy when the medium is
    // inserted. False when one could not be written.
    static bool WriteAutoPlay(const ExportTarget& Target);
    // The viewer beside the copy under the album's name, its runtime files,
    // the page-view skin and the cover design, each checked. Empty when all
    // of it arrived; else for the user what could not be copied and why.
    QString AddViewerFiles(const ExportTarget& Target) const;
    // The files and folders an export of this kind copies, for its progress.
    QStringList ExportSources(bool CopyAll, bool DontCopyHidden, bool WithViewer) const;

    // The photos folder <album>_Photos of an album file, "" when it is no album file.
    QString GetAlbumPhotosPath(const QString& FileName) const;
    // A stored path with the photos-folder token replaced by the open album's photos folder.
    QString CompletePath(const QString& FilePath) const;

    // ------------------------------------------------------------ the window that shows it
    // The view the document asks; a quiet one while none is set.
    AlbumView& View() const;
    void SetView(AlbumView* view) { view_ = view; }

private:
    // Writes the list of moved files (see SaveMovedFiles), with the open mark when Open.
    bool WriteMovedFiles(const QString& FileName, const QStringList& Intended, bool Open,
                         QString* Error = nullptr);
    // The full paths (ComparablePath) the items' files and sounds have with
    // PhotosFolder as the album's photos folder.
    QStringList ItemPathsIn(const QString& PhotosFolder) const;

    // Applies step and returns its inverse (see UndoRedo).
    std::shared_ptr<CUndoStep> ApplyStep(const std::shared_ptr<CUndoStep>& step);
    // Apply the run of entries of step that ends at entry last and takes
    // items out (inserted items, files moved in), or puts removed items back,
    // entry by entry from the last, as slot by slot would, but with each item
    // moved once; the inverse entries go to inverse. Return the entry before
    // the run.
    int32_t TakeOutItems(const CUndoStep& step, int32_t last, CUndoStep& inverse, bool& movedFilesChanged);
    int32_t PutBackItems(const CUndoStep& step, int32_t last, CUndoStep& inverse, bool keepThumbnails);

    std::vector<std::shared_ptr<CPhoto>> photos_{std::make_shared<CPhoto>()};
    CUndoList undoList_;
    CUndoList redoList_;
    AlbumView* view_ = nullptr;
    std::shared_ptr<sys::FileLock> albumHold_;
    // The album files as we last read or wrote them, by comparable path.
    QHash<QString, sys::FileStamp> filesOnDisk_;
};
