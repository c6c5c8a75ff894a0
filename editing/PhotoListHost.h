#pragma once
// What the photo list asks of the window it lies on: the window itself (the
// parent of the list's hidden pictures and the owner of its menus), the open
// album, the photos page's state, the property panel's current-photo box and
// the few window commands the list starts. The editor's main window answers
// them.

#include <QString>
#include <QStringList>
#include <cstdint>

class COffScreenDC;

namespace forms {
class Form;
class Image;
class PictureBox;
} // namespace forms

class PhotoListHost {
public:
    virtual forms::Form& HostWindow() = 0;
    // The design picture the list's state icons come from; null before the design is read.
    virtual const COffScreenDC* DesignPicture() const = 0;
    // The simple list style is chosen (else the extended one with state icons).
    virtual bool SimplePhotoListChosen() const = 0;
    // Fades and moves are animated.
    virtual bool BarAnimationsOn() const = 0;

    // The photos page has been filled for the open album.
    virtual bool PhotoListLoaded() const = 0;
    // The photos page is the page shown (edit page, photos register).
    virtual bool PhotosPageShown() const = 0;
    // The photos page shows the edit page (large view) instead of the properties.
    virtual bool EditPageShown() const = 0;
    virtual void ShowPropertiesPage() = 0;
    // Kind of the selection: 0 photos, 1 videos, -1 mixed.
    virtual int32_t SelectionItemType() const = 0;
    // Makes item Index the current one (0 none) and fills the property panel for it.
    virtual void MarkPhoto(int32_t& Index, bool AfterSel, bool Draw) = 0;
    // The property panel's picture of the current item and the picture that stands for several.
    virtual forms::PictureBox& ActivePhotoBox() = 0;
    virtual const forms::Image& SeveralPhotosImage() const = 0;

    // Window commands the list starts.
    virtual void ShowStateBubbles(int32_t State, bool Force, bool DoWait) = 0;
    virtual void InitPhotoMenu() = 0;
    virtual void PhotoRemove() = 0;
    virtual void PreviewTransition(int32_t Index, int32_t Effect, bool AtListCell) = 0;
    virtual bool AddPhotosFromFiles(QStringList& Paths, bool OnlyVideos, int32_t InsertBefore) = 0;

protected:
    ~PhotoListHost() = default;
};
