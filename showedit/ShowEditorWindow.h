#pragma once
// The editor's main window as the album show and the page view opened from
// it, the edits made during them and the sound dialog see it. The window
// connects itself as it starts, before any of them can load, and goes away
// again as it closes; without it they see a quiet window with an empty
// album of its own, so there is always a window to ask.

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

class AlbumDocument;

namespace gdi {
class Picture;
}

class ShowEditorWindow {
public:
    virtual ~ShowEditorWindow() = default;

    // The open album; whether the window is in edit mode; whether its photo
    // list is loaded (it then shows a move at once).
    virtual AlbumDocument& EditorAlbum() = 0;
    virtual bool EditorInEditMode() const = 0;
    virtual bool PhotoListLoaded() const = 0;

    // Where the page view's book opens: the place on the screen of the page
    // the window shows below its title bar, the album view page or, in edit
    // mode, the album edit page (empty without one); the album view page's
    // picture, into which the book closes; the whole window's picture, with
    // the screen place of its top left corner (no pictures without a window
    // on screen).
    virtual QRect BookScreenRect() const = 0;
    virtual std::shared_ptr<gdi::Picture> BookPicture() const = 0;
    virtual std::shared_ptr<gdi::Picture> WindowPicture(QPoint& ScreenOrigin) const = 0;

    // What the show and the page view ask the window to start: the other
    // presentation mode (1 album show, 2 two pages, 3 one page), the show
    // at an item, the dialog that frees disk space.
    virtual void SwitchShowMode(int32_t NewMode) = 0;
    virtual void OpenPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) = 0;
    virtual void FreeDiskSpace() = 0;
    // The show was cancelled on item ActivePhoto: the list marks it.
    virtual void ShowCancelledAt(int32_t ActivePhoto) = 0;
    // The show or the page view closed: in edit mode what changed in it
    // reaches the list and the panel; with TimesRecorded the list shows the
    // recorded show times.
    virtual void ShowClosed(bool TimesRecorded) = 0;
    // The window takes the keyboard, when it is on screen.
    virtual void TakeTheKeys() = 0;

    // Edits of the album's items, made during the show and the page view or
    // in the sound dialog; each has changed the item already. The album
    // changed during the show (the window shows its current item anew as
    // the show ends); item Index looks different (its tones, its sound);
    // it turned by By degrees; it was hidden in the show; its caption
    // changed; its show time was recorded.
    virtual void EditedDuringShow() = 0;
    virtual void ItemLooksChanged(int32_t Index) = 0;
    virtual void ItemTurned(int32_t Index, int32_t By) = 0;
    virtual void ItemHiddenInShow(int32_t Index) = 0;
    virtual void ItemCaptionChanged(int32_t Index) = 0;
    virtual void ItemShowTimeRecorded(int32_t Index) = 0;
};

// The window connected, else the quiet one.
ShowEditorWindow& ShowEditor();

// The window connects itself once as it starts: the album show and the page
// view opened from then on are the editor's, showing its album. It
// disconnects as it is destroyed.
void ConnectShowEditor(ShowEditorWindow& Window);
void DisconnectShowEditor(const ShowEditorWindow& Window);
