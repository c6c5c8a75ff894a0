#include "setup/ctlSideBar.h"

#include "setup/frmEmpty.h"

namespace instavo {

ctlSideBar::ctlSideBar(forms::Container* container) : forms::PictureBox(container)
{
    SetBorderStyle(0);
    SetAutoRedraw(true);
    SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    Resize = [this] { DrawMe(); };
}

void ctlSideBar::DrawMe()
{
    frmEmpty& parts = forms::Instance<frmEmpty>();
    gdi::HDC dc = hDC();
    const int h = ScaleHeight();

    // White with the edge line on the right.
    const gdi::RECT white{0, 0, 56, h};
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(255, 255, 255));
    gdi::FillRect(dc, &white, brush);
    gdi::DeleteObject(brush);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(parts.BarLineColor));
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, 56, 0, nullptr);
    gdi::LineTo(dc, 56, h);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);

    // The top and the bottom of the bar; row 158 is never shown.
    gdi::BitBlt(dc, 0, 0, 57, 158, parts.PicBarhDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(dc, 0, h - 48, 57, 48, parts.PicBarhDC(), 0, 159, gdi::SRCCOPY);

    // The emblem between them on tall bars.
    if (h > 236)
        gdi::BitBlt(dc, 0, (169 + h - 48 - 21) / 2, 56, 21, parts.PicBarPartshDC(), 0, 216, gdi::SRCCOPY);
    Refresh();
}

} // namespace instavo
