#pragma once
// What the library page asks of the window it lies on: the window itself (the
// parent of the shelf view and the owner of the page's dialogs), the page's
// area, the open album, the mode, the flicker-free overlay and the few window
// commands the page starts. The editor's main window answers them.

#include <QString>
#include <cstdint>
#include <memory>

class AlbumDocument;
class COffScreenDC;
class DesignObjectSrc;

namespace forms {
class Control;
class Form;
class PictureBox;
} // namespace forms

class LibraryHost {
public:
    // The window, and the page area the shelves panel and the scroll bar lie on.
    virtual forms::Form& HostWindow() = 0;
    virtual forms::PictureBox& LibraryArea() = 0;
    // The open album's document: its album hold and the names of its side files.
    virtual AlbumDocument& Document() = 0;
    // The window is in edit mode (else view mode); the library page is the page shown.
    virtual bool InEditMode() const = 0;
    virtual bool LibraryShown() const = 0;

    // Makes an album the open album: a new one (IsNew) or the album file
    // FileName. True when an album is open afterwards.
    virtual bool OpenAlbum(const QString& FileName, bool IsNew) = 0;
    // An album is being opened or closed (its steps let the window's events
    // run): no command opens another meanwhile.
    virtual bool AlbumOpenOrCloseUnderWay() const = 0;
    // Copies an album file chosen by the user into the shown shelf.
    virtual void ImportAlbum() = 0;
    // Opens the shelf management window over the library page.
    virtual void EditShelvesNow() = 0;
    // The library edit bar follows the page's click modes.
    virtual void SetLibraryBarItems() = 0;
    // Shows the help bubbles of State unless they were shown before.
    virtual void ShowStateBubbles(int32_t State, bool Force, bool DoWait) = 0;
    // Fits page PageIndex (-1: the page shown) below the title bar and lays it
    // out; lays page Index out where it is.
    virtual void PlacePage(int32_t PageIndex) = 0;
    virtual void picPage_Resize(int32_t Index) = 0;

    // The overlay that keeps the page area's last picture on the screen while
    // a page is laid out anew underneath, and the animations drawn onto it.
    virtual forms::PictureBox& Overlay() = 0;
    virtual void ShowFlickerFree() = 0;
    virtual void HideFlickerFree(forms::Control* KeepWindow1 = nullptr, forms::Control* KeepWindow2 = nullptr,
                                 bool CutScrollBar = false) = 0;
    virtual void HideFlickerFree2() = 0;

    // The design picture and its object Name (null when the design has none).
    virtual const COffScreenDC* DesignPicture() const = 0;
    virtual std::shared_ptr<DesignObjectSrc> DesignObject(const QString& Name) const = 0;

protected:
    ~LibraryHost() = default;
};
