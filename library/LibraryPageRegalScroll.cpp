// The shelf view shows the back buffer's lines at the scroll bar's value;
// a newly chosen shelf slides in over the old one.
#include "library/LibraryPage.h"

#include "gfx/modMixBlt.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <cmath>
#include <numbers>

void LibraryPage::ShowRegalBuffer()
{
    const gdi::HDC view = picRegal.hDC();
    const gdi::HDC buffer = picRegalTemp.hDC();
    if (!view || !buffer)
        return;
    const int32_t W = picRegal.ScaleWidth(), H = picRegal.ScaleHeight();
    // A buffer not built for this view (before the shelf's first layout, or
    // released with the page) never reaches the screen: the view stays white.
    if (Regal_RowDrawn.empty() || picRegalTemp.ScaleWidth() < W) {
        gdi::BitBlt(view, 0, 0, W, H, nullptr, 0, 0, gdi::WHITENESS);
        return;
    }
    const int32_t Y = RegalViewInBuffer();
    if (settings_.DrawShadows) {
        const bool docked = !settings_.AutoHideShelves || Host.InEditMode();
        modMixBlt::DrawShadow(view, 0, 0, W, 5, buffer, 0, Y, true, 100, false, docked, false, false, false);
        gdi::BitBlt(view, 0, 5, W, H - 5, buffer, 0, Y + 5, gdi::SRCCOPY);
    } else {
        gdi::BitBlt(view, 0, 0, W, H, buffer, 0, Y, gdi::SRCCOPY);
    }
}

int32_t LibraryPage::RegalViewInBuffer()
{
    const int32_t V = RegalScroll.Enabled() ? RegalScroll.Value() : 0;
    DrawRegalRows(V, V + picRegal.ScaleHeight());
    return V - Regal_BufferTop;
}

void LibraryPage::RegalScroll_Change()
{
    if (Regal_IgnoreScroll)
        return;
    Regal_LastMarkedAlbum = 0;
    ShowRegalBuffer();
}

void LibraryPage::RegalScroll_Scroll()
{
    RegalScroll_Change();
}

void LibraryPage::SlideRegal(int32_t Direction, gdi::HDC ViewDC, gdi::HDC NewDC, int32_t Width,
                             int32_t Height)
{
    const int32_t W = Width, H = Height;
    // The frames reach the screen without a paint of the view in between.
    const bool autoRedraw = picRegal.AutoRedraw();
    picRegal.SetAutoRedraw(true);
    int32_t p = Direction == 1 ? W : Direction == 4 ? H : 0;
    for (int32_t k = 1; k <= 30; ++k) {
        const double t0 = sys::GetClock();
        const double e = (1 - std::cos(std::numbers::pi * k / 30)) / 2;
        switch (Direction) {
        case 1: { // from the right: the old picture moves left
            const int32_t x = sys::CLng(W - e * W);
            gdi::BitBlt(ViewDC, 0, 0, x, H, ViewDC, p - x, 0, gdi::SRCCOPY);
            gdi::BitBlt(ViewDC, x, 0, W - x, H, NewDC, 0, 0, gdi::SRCCOPY);
            p = x;
            break;
        }
        case 3: { // from the left: the old picture moves right
            const int32_t x = sys::CLng(e * W);
            gdi::BitBlt(ViewDC, x, 0, W - x, H, ViewDC, p, 0, gdi::SRCCOPY);
            gdi::BitBlt(ViewDC, 0, 0, x, H, NewDC, W - x, 0, gdi::SRCCOPY);
            p = x;
            break;
        }
        case 2: { // from the top: the old picture moves down
            const int32_t y = sys::CLng(e * H);
            gdi::BitBlt(ViewDC, 0, y, W, H - y, ViewDC, 0, p, gdi::SRCCOPY);
            gdi::BitBlt(ViewDC, 0, 0, W, y, NewDC, 0, H - y, gdi::SRCCOPY);
            p = y;
            break;
        }
        case 4: { // from the bottom: the old picture moves up
            const int32_t y = sys::CLng(H - e * H);
            gdi::BitBlt(ViewDC, 0, 0, W, y, ViewDC, 0, p - y, gdi::SRCCOPY);
            gdi::BitBlt(ViewDC, 0, y, W, H - y, NewDC, 0, 0, gdi::SRCCOPY);
            p = y;
            break;
        }
        default:
            break;
        }
        picRegal.Refresh();
        if (RegalSlideFrameShown)
            RegalSlideFrameShown(k);
        sys::WaitUntil(t0 + 0.009);
    }
    picRegal.SetAutoRedraw(autoRedraw);
}
