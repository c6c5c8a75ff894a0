#pragma once
// The open album as a document: its header, its state and the paths of its
// photos, with what the procedures on it (undo, moving and copying items) ask
// of the window that shows it. The editor's main window is the album document
// and redraws itself when asked; without it, the procedures work on a
// document of their own that draws nothing.

#include "core/AlbumFileFormat.h"
#include "core/AlbumHeaderFields.h"
#include "core/CStringStack.h"

#include <QString>
#include <cstdint>

class QWidget;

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
    // The window that file operations show their progress over; none without windows.
    virtual QWidget* FileOpsOwner() const { return nullptr; }

    // How the procedures reach the editor's main window, which is made on
    // first use; set by the main window's own file when the program has it.
    static inline AlbumDocument& (*MainWindow)() = nullptr;
};

// The open album: the editor's main window, else the document without windows.
AlbumDocument& TheAlbum();
