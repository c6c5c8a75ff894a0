#pragma once
// A small off-screen surface for the pixel tests of modMixBlt.
#include "platform/gdi/Gdi.h"

namespace mixtest {

// A memory context with its own bitmap, freed at the end of the test.
struct Surface {
    gdi::HDC dc = nullptr;
    gdi::HBITMAP bitmap = nullptr;
    Surface(int w, int h, gdi::COLORREF fill = 0)
    {
        dc = gdi::CreateCompatibleDC(nullptr);
        bitmap = gdi::CreateCompatibleBitmap(dc, w, h);
        gdi::SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~Surface()
    {
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    int Width() const { return bitmap->image.width(); }
    int Height() const { return bitmap->image.height(); }
    void Fill(gdi::COLORREF c) { bitmap->image.fill(gdi::ColorToPixel(c)); }
    void Set(int x, int y, gdi::COLORREF c) { gdi::SetPixel(dc, x, y, c); }
    gdi::COLORREF At(int x, int y) const { return gdi::GetPixel(dc, x, y); }
};

// A colour as the three colour bytes of an array pixel.
inline uint32_t Px(gdi::COLORREF c)
{
    return gdi::ColorToPixel(c) & 0xFFFFFFu;
}

} // namespace mixtest
