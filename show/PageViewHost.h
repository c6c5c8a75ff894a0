#pragma once
// What the page view asks of the program that opens it. The editor's main
// window and the viewer open the same page view; each answers these
// questions its own way (the viewer has no edit mode, no icon bar, no
// context help and menus of its own).

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

class AlbumDocument;
class frmPageView;

class PageViewHost {
public:
    virtual ~PageViewHost() = default;

    // The album the page view shows: its items, and the history its edits are filed in.
    virtual AlbumDocument& Album() = 0;
    // The size of the page view's window (the screen).
    virtual QSize WindowSize() = 0;
    // Where the opening program shows its page picture, in window pixels:
    // the book opens exactly there.
    virtual QRect BookRect() = 0;
    // The album's page limits, as stored (the page view clamps them).
    virtual int32_t PhotosPerSinglePage() = 0;
    virtual int32_t PhotosPerDoublePage() = 0;
    // The file a stored path names.
    virtual QString CompletePath(const QString& Path) = 0;
    // The picture of the program's own windows as they lie on the screen,
    // drawn into dc at window pixels (the opening grows out of it).
    virtual void CopyScreenToDC(gdi::HDC dc, int32_t Width, int32_t Height) = 0;
    // The page picture the closing animation ends on (BookRect's size).
    virtual std::shared_ptr<gdi::Picture> ClosingPicture() = 0;
    // Whether closing animates (the editor's edit mode closes at once).
    virtual bool AnimateClosing() = 0;
    // The presentation mode the album is in (1 show, 2 two pages, 3 one page)
    // and the switch to another.
    virtual int32_t ShowMode() = 0;
    virtual void ChangeShowMode(int32_t NewMode) = 0;
    // Starts the album show at an album item (the page view closes after).
    virtual void StartShowAt(int32_t AlbumIndex) = 0;
    // The icon bar of the presentation modes is offered.
    virtual bool HasIconBar() = 0;
    // F1: the manual at the topic (nothing where there is no manual).
    virtual void ShowHelp(const QString& Topic) = 0;
    // The right-click menu: on a photo of the page (OnPhoto) or off the
    // photos, at window point (X, Y), with "next page" as the default entry
    // when DefaultNext, else "previous page".
    virtual void PopupMenu(frmPageView& View, bool OnPhoto, int32_t X, int32_t Y, bool DefaultNext) = 0;
    // The page view was unloaded.
    virtual void PageViewUnloaded() = 0;
    // A click on the page ends the caption edit in progress: the program
    // stores it. A program without edits keeps this, which does nothing.
    virtual void FinishEdit(frmPageView& /*View*/) {}
};
