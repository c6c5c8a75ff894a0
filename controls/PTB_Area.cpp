#include "controls/PTB_Area.h"

#include "platform/gdi/Picture.h"

namespace {

// The stored mask: black where x + y is even, white where it is odd.
std::shared_ptr<gdi::Picture> CheckerMask()
{
    return gdi::PictureFromPixels(
        100, 100, [](int x, int y) { return (x + y) % 2 == 0 ? 0 : gdi::RGB(255, 255, 255); });
}

} // namespace

PTB_Area::PTB_Area(forms::Container* container) : face_(container)
{
    face_.SetVisible(false);
    face_.SetAutoRedraw(true);
    face_.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    face_.Move(0, 0, 300, 100);
    face_.SetPicture(CheckerMask().get());
}

void PTB_Area::Init()
{
    gdi::HDC dc = face_.hDC();
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
    const gdi::RECT cell{100, 0, 200, 100};
    gdi::FillRect(dc, &cell, brush);
    gdi::DeleteObject(brush);
    // ((r XOR p) AND m) XOR p: the pattern colour where the mask is black.
    gdi::BitBlt(dc, 200, 0, 100, 100, dc, 100, 0, gdi::SRCINVERT);
    gdi::BitBlt(dc, 200, 0, 100, 100, dc, 0, 0, gdi::SRCAND);
    gdi::BitBlt(dc, 200, 0, 100, 100, dc, 100, 0, gdi::SRCINVERT);
}

gdi::HDC PTB_Area::GetBitDC()
{
    return face_.hDC();
}
