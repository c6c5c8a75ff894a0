// The album view page: the album's cover as its show mode presents it (over
// the page-view background in a preview frame, or over the whole page), the
// caption and comment written on it, and the icon bar that picks the mode.
#include "gfx/modMixBlt.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"
#include "shell/LayoutSteps.h"
#include "shell/frmMain.h"
#include "show/modPageView.h"

#include <cmath>

void frmMain::LayoutViewPage()
{
    forms::PictureBox& page = picPage[2];
    const int32_t PW = page.ScaleWidth();
    const int32_t PH = page.ScaleHeight();
    gdi::HDC dc = page.hDC();
    int32_t X = 0, Y = 0, W = 0, H = 0;

    // Both icon bars show the current mode.
    if (ViewOSD)
        ViewOSD->SelectedIcon = Album.Album_ShowMode;
    if (EditOSD)
        EditOSD->SelectedIcon = Album.Album_ShowMode;

    if (!AlbumCover) {
        // Without a cover the page is only cleared.
        page.Cls();
    } else {
        // The page views lie on their background texture.
        if (Album.Album_ShowMode != 1)
            modPageView::DrawPageBackground(dc, 0, 0, PW, PH);
        // The cover as the show mode presents it; the text goes inside its borders.
        const QRect inside = AlbumCover->DrawOnPage(page, Album.Album_ShowMode, PW, PH);
        X = inside.x();
        Y = inside.y();
        W = inside.width();
        H = inside.height();
        if (PW > 100 && PH > 100) {
            // The icon bar takes its background from the page drawn now.
            if (ViewOSD)
                ViewOSD->BGSrcDC = dc;
            // The title bar's shadow.
            modMixBlt::DrawShadow(dc, 0, 0, PW, 5, dc, 0, 0, true, 100, false, false, false, false, false);
        }
    }

    // The text rectangles in the cover's inside.
    const double x = X, y = Y, w = W, h = H;
    if (!lblAlbumComment.Caption().isEmpty()) {
        LayoutSteps::Move(lblAlbumCaption, x + 0.03 * w, y + 0.30 * h, 0.94 * w, 0.24 * h);
        LayoutSteps::Move(lblAlbumComment, x + 0.03 * w, y + 0.55 * h, 0.94 * w, 0.39 * h);
    } else {
        LayoutSteps::Move(lblAlbumCaption, x + 0.03 * w, y + 0.35 * h, 0.94 * w, 0.59 * h);
    }

    // Caption and comment written into the page.
    if (AlbumCover) {
        for (const forms::Label* label : {&lblAlbumCaption, &lblAlbumComment})
            DrawCoverText(page, *label, label->Caption(),
                          QRect(label->Left(), label->Top(), label->Width() - 1, label->Height() - 1));
    }

    page.Refresh();
}

// ---------------------------------------------------------------- the view page's controls and icon bars

void frmMain::InitViewPageControls()
{
    // The labels only hold text, font, colour and rectangle.
    lblAlbumCaption.SetVisible(false);
    lblAlbumComment.SetVisible(false);
    lblAlbumCaption.SetFont(QStringLiteral("Times New Roman"), 26, false, true);
    lblAlbumComment.SetFont(QStringLiteral("Times New Roman"), 22, false, true);
    for (forms::PictureBox* carrier : {&picOSD, &picEditOSD}) {
        carrier->SetAutoRedraw(true);
        carrier->SetVisible(false);
    }
    tmrOSD.OnTimer = [this] {
        if (ViewOSD)
            ViewOSD->OSDTimer_Timer();
    };
    tmrEditOSD.OnTimer = [this] {
        if (EditOSD)
            EditOSD->OSDTimer_Timer();
    };
    // Mouse moves over the view page raise its icon bar.
    picPage[2].MouseMove = [this](int, int, float X, float Y) {
        if (ViewOSD)
            ViewOSD->MouseMoved(sys::CLng(X), sys::CLng(Y));
    };
}

void frmMain::InitOSDs()
{
    struct Setup {
        std::unique_ptr<CShowOSD>& osd;
        forms::PictureBox& carrier;
        forms::PictureBox& background;
        forms::Timer& timer;
    };
    for (const Setup& s : {Setup{ViewOSD, picOSD, picPage[2], tmrOSD},
                           Setup{EditOSD, picEditOSD, picCoverPreview, tmrEditOSD}}) {
        s.osd = std::make_unique<CShowOSD>();
        CShowOSD& osd = *s.osd;
        osd.Height = 50;
        osd.LeftOnDest = 0;
        osd.DestDC = s.carrier.hDC();
        osd.BGSrcDC = s.background.hDC();
        osd.ToolTipControl = &s.background;
        osd.SeperateControl = &s.carrier;
        osd.UseSeperateControl = true;
        osd.NeedRefresh = true;
        osd.OSDTimer = &s.timer;
        osd.SetIconCount(3);
        osd.Width = osd.IconCount() * osd.IconSpace + 60;
        osd.SetIcon(1, 37);
        osd.SetToolTip(1, QStringLiteral("Album-Show"));
        osd.SetIcon(2, 35);
        osd.SetToolTip(2, QStringLiteral("Seitenansicht (Zwei Seiten)"));
        osd.SetIcon(3, 36);
        osd.SetToolTip(3, QStringLiteral("Seitenansicht (Eine Seite)"));
        osd.SelectedIcon = 2;
        s.carrier.Move(0, 0, osd.Width, osd.Height);
    }
}
