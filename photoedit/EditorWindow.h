#pragma once
// The editor's main window as the photo and sound dialogs see it: the album
// it holds, the pictures of its album page that a dialog starts from, the
// redraws that follow a dialog's change, and the window's looks. Whoever
// opens such a dialog hands it the window; the dialog knows nothing else of
// it.

#include "core/PhotoProperties.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>

class AlbumDocument;

namespace forms {
class Image;
class PictureBox;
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
    virtual ~EditorWindow() = default;

    // The open album.
    virtual AlbumDocument& EditedAlbum() = 0;

    // The current photo as the album page shows it: drawn into ToObj (with
    // UseBrightness through its tone curve), and the page's own picture of it.
    virtual void DrawActivePhoto(forms::PictureBox& ToObj, bool UseBrightness) = 0;
    virtual gdi::HDC ActivePhotoDC() = 0;
    // The image the album page shows while several photos are selected
    // (its picture is null when there is none).
    virtual const forms::Image& SeveralPhotosImage() const = 0;

    // The thumbnail strip: pictures for it are loaded fitting its surface,
    // and item Photo's thumbnail is made again from Pic.
    virtual gdi::HDC ThumbnailsDC() = 0;
    virtual void RefreshThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic) = 0;

    // Item Index drawn anew into the photo list's picture (with its
    // background; Complex as the list's own drawing), and from there onto
    // the screen (NoMarking, NoSel: without the current item's mark or the
    // selection).
    virtual void DrawWholePhotoToTemp(int32_t Index, bool DrawBackground, bool Complex) = 0;
    virtual void DrawPhotoToReal(int32_t Index, bool NoMarking, bool NoSel) = 0;
    // The photo list shown anew (OnlyScrollBar: its scroll bar only).
    virtual void InitPhotosList(bool OnlyScrollBar) = 0;
    // The album's cover drawn anew from its title and subtitle.
    virtual void LoadCover() = 0;

    // The value of the item property Prop that every selected item shares;
    // none when they differ.
    virtual PropValue MarkSameProp(const QString& Prop) const = 0;

    // The window's looks, and new looks put to work at once.
    virtual WindowLook Look() const = 0;
    virtual void SetLook(const WindowLook& Look) = 0;
};
