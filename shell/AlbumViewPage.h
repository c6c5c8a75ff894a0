#pragma once
// The album view page of the main window (its page 2): the open album's cover
// as its show mode presents it, the caption and comment written on it, and
// the icon bar that picks the mode. The window holds one and switches to it;
// what the page asks of the window it asks its host (shell/AlbumViewHost.h).

#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "shell/AlbumViewHost.h"

#include <QRect>
#include <QString>
#include <memory>

class CShowOSD;

class AlbumViewPage {
public:
    // Makes the page's controls on Page, the window's page area it fills.
    AlbumViewPage(AlbumViewHost& Host, forms::PictureBox& Page);
    ~AlbumViewPage();
    AlbumViewPage(const AlbumViewPage&) = delete;
    AlbumViewPage& operator=(const AlbumViewPage&) = delete;

    // Draws the page anew for its size, the show mode and the cover design.
    void Layout();
    // A press on the page at (X, Y): an icon of the bar picks the mode, the
    // cover starts the show (left: first photo, middle: last) or opens its menu.
    void MouseDown(int Button, int Shift, float X, float Y);

    // ------------------------------------------------------------ the icon bar
    // Makes the icon bar (start-up) and lets it go (the window's end).
    void InitIconBar();
    void ReleaseIconBar();
    // The show mode changed: the bar shows the new one over the page drawn anew.
    void ShowModeChanged();
    // The bar goes at once (the page view takes the screen).
    void HideIconBar();
    // The bar keeps to the right edge of a window WindowWidth wide.
    void KeepIconBarRight(int32_t WindowWidth);
    // The bar, null before InitIconBar; the control it is drawn on (a test
    // clicks it through its own mouse events).
    const CShowOSD* IconBar() const { return IconBar_.get(); }
    forms::PictureBox& IconBarCarrier() { return picOSD; }

    // ------------------------------------------------------------ the texts
    // The album's caption and comment (lines split by CR LF).
    void SetTexts(const QString& Caption, const QString& Comment);
    // The hidden labels holding the texts with their font, colour and
    // rectangle: the cover page gives them their look; their clicks act on
    // the page at their place.
    forms::Label& CaptionLabel() { return lblAlbumCaption; }
    forms::Label& CommentLabel() { return lblAlbumComment; }
    const forms::Label& CaptionLabel() const { return lblAlbumCaption; }
    const forms::Label& CommentLabel() const { return lblAlbumComment; }

    // Writes Text into Page in Lbl's colour and font, centred and wrapped
    // inside Rect, "&" shown as it is.
    static void DrawCoverText(forms::PictureBox& Page, const forms::Label& Lbl, const QString& Text,
                              const QRect& Rect);

private:
    AlbumViewHost& Host;
    forms::PictureBox& Page;
    // The icon bar's own surface over the page, and the timer of its fading.
    forms::PictureBox picOSD;
    forms::Timer tmrOSD;
    // Hold the album's caption and comment; never shown, their text is drawn
    // into the page.
    forms::Label lblAlbumCaption;
    forms::Label lblAlbumComment;
    std::unique_ptr<CShowOSD> IconBar_;
};
