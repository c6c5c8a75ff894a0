#pragma once
// The editor's main window as the photo and album dialogs see it: the album
// it holds, the photo list and the pictures of its album page that a dialog
// starts from, the redraws that follow a dialog's change, the album's export
// and the window's looks.
// A dialog reaches the window through TheEditorWindow() when it needs it and
// knows nothing else of it.

#include "core/PhotoProperties.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>

class AlbumDocument;
class PhotoListPage;

namespace forms {
class Image;
} // namespace forms

namespace modThumbnails {
struct ThumbSource;
}

// The animations and looks of the window that the dialog "Visuelle Effekte"
// shows and sets.
struct WindowLook {
    bool AnimateEditMode = true;
    bool ExtendedWelcomePage = true;
    bool BarAnimations = true;
    bool AnimateOpenAlbum = true;
    bool AnimateShelves = true;
    bool AnimateAlbums = true;
    bool DrawShadows = true;
};

class EditorWindow {
public:
    // The open album.
    virtual AlbumDocument& EditorAlbum() = 0;

    // The photo list of the photos page, and whether that page has been
    // filled for the open album.
    virtual PhotoListPage& EditedPhotoList() = 0;
    virtual bool PhotoListLoaded() const = 0;

    // The current photo as the property panel shows it, and the image the
    // panel shows while several photos are selected (its picture is null
    // when there is none).
    virtual gdi::HDC ActivePhotoDC() = 0;
    virtual const forms::Image& SeveralPhotosImage() const = 0;

    // Item Photo's thumbnail made again from Pic.
    virtual void RedrawThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic) = 0;
    // The album's cover drawn anew from its title and subtitle.
    virtual void RedrawCover() = 0;

    // The value of the item property Prop that every selected item shares;
    // none when they differ.
    virtual PropValue SharedItemProperty(const QString& Prop) const = 0;

    // A copy of the open album written as Path/FileName.kvb: its files as
    // they are (CopyAll: rebuilt with every file in its own photos folder,
    // DontCopyHidden: without the items hidden in the show), optionally as an
    // album with the viewer, started by the medium (CreateAutoPlay) and with
    // the program's show settings (OvertakeSettings).
    virtual void ExportEditedAlbum(const QString& Path, const QString& FileName, bool CopyAll,
                                   bool DontCopyHidden, bool WithViewer, bool CreateAutoPlay,
                                   bool OvertakeSettings) = 0;

    // The window's looks, and new looks put to work at once.
    virtual WindowLook Look() const = 0;
    virtual void SetLook(const WindowLook& Look) = 0;

protected:
    ~EditorWindow() = default;
};

// The editor's main window; made and loaded when it is not there yet.
EditorWindow& TheEditorWindow();
// The editor's main window when it is loaded, else none.
EditorWindow* LoadedEditorWindow();
