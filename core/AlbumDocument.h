#pragma once
// The open album as a document: its header, its state and the paths of its
// photos, the file work of opening and saving it with its side files, and
// what the procedures on it (undo, moving and copying items) ask of the
// window that shows it. The editor's main window is the album document and
// redraws itself and answers the questions when asked; without it, the
// procedures work on a document of their own that draws nothing and answers
// the safe way.

#include "core/AlbumFileFormat.h"
#include "core/AlbumHeaderFields.h"
#include "core/CStringStack.h"
#include "platform/sys/FileOps.h"

#include <QString>
#include <cstdint>
#include <memory>

class AlbumDocument {
public:
    virtual ~AlbumDocument() = default;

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
    // The current item of the photo list (0: none) and the number of selected items.
    int32_t Album_MarkedPhoto = 0;
    int32_t SelectedCount = 0;
    int32_t Album_ShowMode = 1; // 1 album show, 2 two-page view, 3 one-page view
    // The version the album file was written with; the mode its view settings held
    // (-1: none); the cells of its thumbnail strip.
    QString AlbumVersion = QStringLiteral("1.0");
    int32_t LoadedShowMode = -1;
    int32_t ThumbnailCellCount = 0;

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
    QString GetMovedFilesFile(const QString& FileName) const;
    void LoadMovedFiles(const QString& FileName);
    void SaveMovedFiles(const QString& FileName);
    // Drops the entries whose file the items refer to in the photos folder
    // of the album file FileName.
    void DropReferencedMovedFiles(const QString& FileName);

    // The photos folder <album>_Photos of an album file, "" when it is no album file.
    QString GetAlbumPhotosPath(const QString& FileName) const;
    // A stored path with the photos-folder token replaced by the open album's photos folder.
    QString CompletePath(const QString& FilePath) const;

    // ------------------------------------------------------------ the window's side
    // The edit bar's undo and redo commands follow the two lists.
    virtual void ChangeUndoState() {}
    virtual void ChangeRedoState() {}
    // The selection of the items changed (OnlyChanged: the one item that did, 0 all).
    virtual void SelsChanged(int32_t /*OnlyChanged*/, bool /*Draw*/) {}
    // The photo list is laid out and drawn anew.
    virtual void InitPhotosList(bool /*OnlyScrollBar*/) {}
    virtual void RedrawPhotoList(bool /*Buffered*/) {}
    virtual void DrawWholePhotoToTemp(int32_t /*Index*/, bool /*DrawBackground*/, bool /*Complex*/) {}
    virtual void TmpMovePhoto(int32_t /*FromIndex*/, int32_t /*ToIndex*/) {}
    // The title page shows the header anew.
    virtual void ReloadTitlePage() {}
    // Where file operations show their progress and ask their questions;
    // without windows they work quietly (sys::FileOpsUi).
    virtual sys::FileOpsUi* FileOps() const { return nullptr; }
    // A question of the document, answered Yes (true) or No; without windows No.
    virtual bool AskYesNo(const QString& /*Question*/) { return false; }
    // A message of the document (a failure and its reason).
    virtual void ShowMessage(const QString& /*Message*/) {}
    // While the returned object lives, the window shows that the program is busy.
    virtual std::shared_ptr<void> ShowBusy() { return nullptr; }
    // Writes the thumbnail strip the window holds to File; without windows
    // there is none to write.
    virtual bool SaveThumbnailStrip(const QString& /*File*/, QString* /*Error*/) { return true; }

    // How the procedures reach the editor's main window, which is made on
    // first use; set by the main window's own file when the program has it.
    static inline AlbumDocument& (*MainWindow)() = nullptr;
};

// The open album: the editor's main window, else the document without windows.
AlbumDocument& TheAlbum();
