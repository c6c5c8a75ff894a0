// The shelves panel of the library page: its hide button, the slides in and
// out when it hides itself in view mode, its shadow over the shelf view, the
// view hint above the docked panel, and the shelf view's paint.
#include "library/LibraryPage.h"

#include "controls/DesignObjectSrc.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <cmath>

namespace {

// Cubic ease-out of step i of 14.
double PanelEase(int i)
{
    // The start is fast and the end slow: i = 1 gives about 0.2, i = 7 gives 0.875 and i = 14
    // exactly 1, so the last frame lands on its target without a remainder.
    return double(float(1.0 - std::pow(1.0 - i / 14.0, 3)));
}

} // namespace

void LibraryPage::fraHideShelves_MouseDown(int, int, float, float)
{
    // Pressed: one pixel lower.
    fraHideShelves.SetTop(treBretter.Height());
}

// Each release flips between the docked and the self-hiding panel. The setting changes before the
// page is laid out again, and the view hint bubble follows only when hiding was switched on.
void LibraryPage::fraHideShelves_MouseUp(int, int, float, float)
{
    fraHideShelves.SetTop(treBretter.Height() - 1);
    settings_.AutoHideShelves = !settings_.AutoHideShelves;
    Host.ShowFlickerFree();
    Host.picPage_Resize(0);
    if (settings_.AutoHideShelves) {
        // The panel shows once more over the whole-width shelf, then slides away.
        fraShelves.SetVisible(true);
        Host.Overlay().SetVisible(false);
        // Painted while ShelvesSlidIn is not yet set here; the flag then has to be true, or
        // HideShelvesPanel would return at once.
        picRegal_Paint();
        ShelvesSlidIn = true;
        HideShelvesPanel(true);
    }
    Host.HideFlickerFree(&picRegal);
    picRegal_Paint();
    if (settings_.AutoHideShelves)
        Host.ShowStateBubbles(10, false, false);
}

// Does nothing unless the panel hides itself and is slid in, so a repeated call is harmless. In
// edit mode the panel goes without frames.
void LibraryPage::HideShelvesPanel(bool Animate)
{
    if (Host.InEditMode())
        Animate = false;
    if (!settings_.AutoHideShelves || !ShelvesSlidIn)
        return;
    // Cleared before the closing picRegal_Paint, which would otherwise draw the panel's shadow
    // again.
    ShelvesSlidIn = false;
    const int32_t W = fraShelves.Width();
    const int32_t H = picRegal.ScaleHeight();
    // The frames are shown as drawn, without the view's own paint.
    const bool autoRedraw = picRegal.AutoRedraw();
    picRegal.SetAutoRedraw(true);
    const gdi::HDC view = picRegal.hDC();
    // The panel's last picture stays on the shelf view while it goes.
    if (Animate && view && W > 0 && H > 0) {
        // The picture has to be taken before the panel is made invisible below.
        if (const auto panel = fraShelves.Grab()) {
            gdi::HDC panelDc = gdi::CreateBitmapDC(panel->Handle());
            // The panel's top counts from the page, the view's lines from picRegal's top, hence
            // the subtraction.
            gdi::BitBlt(view, fraShelves.Left(), fraShelves.Top() - picRegal.Top(),
                        panel->PixelSize().width(), panel->PixelSize().height(), panelDc, 0, 0, gdi::SRCCOPY);
            gdi::DeleteDC(panelDc);
        }
    }
    fraShelves.SetVisible(false);
    if (Animate && view) {
        const gdi::HDC buffer = picRegalTemp.hDC();
        // Draws the rows in sight if needed and gives the view's first line in the buffer: scroll
        // value 700 with the buffer starting at 600 gives 100.
        const int32_t V = RegalViewInBuffer();
        int32_t prev = W;
        for (int i = 1; i <= 14; ++i) {
            const double t0 = sys::GetClock();
            // The panel's right edge in this frame: with W = 280 it stands at 224 after frame 1,
            // at 35 after frame 7 and at 0 after frame 14.
            const int32_t x = sys::CLng(W - W * PanelEase(i));
            // The view is its own source: the panel's picture moves left by the distance since the
            // last frame, prev - x.
            gdi::BitBlt(view, 0, 0, x, H, view, prev - x, 0, gdi::SRCCOPY);
            // Shelf lines fill the uncovered strip; the 10 extra pixels wipe out the shadow the
            // last frame left right of prev.
            gdi::BitBlt(view, x, 0, prev - x + 10, H, buffer, x, V, gdi::SRCCOPY);
            modMixBlt::DrawShadow(view, x, 0, 10, H, buffer, x, V, false, 140, false, false, false, false,
                                  false);
            modMixBlt::DrawShadow(view, x, 0, prev - x + 10, 5, view, x, 0, true, 100, false, false, false,
                                  false, false);
            picRegal.Refresh();
            if (ShelvesPanelFrameShown)
                ShelvesPanelFrameShown(i);
            if (i < 14)
                sys::WaitUntil(t0 + 0.02);
            prev = x;
        }
    }
    picRegal_Paint();
    picRegal.Refresh();
    picRegal.SetAutoRedraw(autoRedraw);
}

// The counterpart of HideShelvesPanel, but here the real panel window moves instead of a picture
// of it.
void LibraryPage::ShowShelvesPanel()
{
    if (!settings_.AutoHideShelves || ShelvesSlidIn)
        return;
    ShelvesSlidIn = true;
    const int32_t W = fraShelves.Width();
    // Placed wholly outside the left edge before it becomes visible, so it doesn't flash up at its
    // old place.
    fraShelves.SetLeft(-W);
    fraShelves.SetVisible(true);
    fraShelves.ZOrder(0);
    treBretter.SetFocus();
    const bool autoRedraw = picRegal.AutoRedraw();
    picRegal.SetAutoRedraw(true);
    const gdi::HDC view = picRegal.hDC();
    const gdi::HDC buffer = picRegalTemp.hDC();
    const int32_t V = RegalViewInBuffer();
    for (int i = 1; i <= 14; ++i) {
        const double t0 = sys::GetClock();
        // Left runs from -W to 0: with W = 280, frame 7 gives -35 and a right edge R of 245.
        fraShelves.SetLeft(sys::CLng(-W + PanelEase(i) * W));
        const int32_t R = fraShelves.Left() + fraShelves.Width();
        const int32_t H = picRegal.ScaleHeight();
        if (view && buffer) {
            // Taken fresh from the buffer, so shadows don't add up. What the last frame drew left
            // of R now lies under the panel.
            modMixBlt::DrawShadow(view, R, 0, 10, H, buffer, R, V, false, 140, false, false, false, false,
                                  false);
            modMixBlt::DrawShadow(view, R, 0, 10, 5, view, R, 0, true, 100, false, false, false, false,
                                  false);
        }
        picRegal.Refresh();
        fraShelves.Refresh();
        if (ShelvesPanelFrameShown)
            ShelvesPanelFrameShown(i);
        if (i < 14)
            sys::WaitUntil(t0 + 0.02);
    }
    picRegal.SetAutoRedraw(autoRedraw);
}

// Drawn only in view mode with the panel docked, and only if the design picture is valid and holds
// the hint.
void LibraryPage::DrawLibraryViewHint()
{
    const COffScreenDC* design = Host.DesignPicture();
    if (Host.InEditMode() || settings_.AutoHideShelves || !design || design->Invalid())
        return;
    const auto hint = Host.DesignObject(QStringLiteral("LibViewHint"));
    if (!hint)
        return;
    forms::PictureBox& page = Host.LibraryArea();
    gdi::BitBlt(page.hDC(), 0, 0, hint->Width, hint->Height, design->hdc(), hint->Left(1), hint->Top(1),
                gdi::SRCCOPY);
    page.Refresh();
}

void LibraryPage::picRegal_Paint()
{
    // The order matters: the buffer overwrites the view, so the marked album and the shadow have
    // to follow it.
    ShowRegalBuffer();
    DrawMarkedAlbum(false);
    // The slid-in panel casts its shadow on the shelf.
    if (ShelvesSlidIn && settings_.AutoHideShelves && !Host.InEditMode()) {
        const gdi::HDC view = picRegal.hDC();
        const int32_t W = fraShelves.Width();
        // The view is source and target here, so the shadow also falls on the marked album;
        // without the fresh copy above it would grow darker with each paint.
        modMixBlt::DrawShadow(view, W, 0, 10, picRegal.ScaleHeight(), view, W, 0, false, 150, false, false,
                              false, false, false);
    }
}
