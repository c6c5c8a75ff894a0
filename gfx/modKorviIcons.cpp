// The icon strip and small shared procedures of the editor.
#include "gfx/modKorviIcons.h"

#include "gfx/modMixBlt.h"
#include "platform/forms/Screen.h"

#include <algorithm>

namespace modKorvi {

namespace {

constexpr int64_t kIconWidth = 40;

} // namespace

void DrawDialogIcon(int32_t icon, forms::PictureBox& picture, const forms::Label& topLabel)
{
    picture.Move(topLabel.Left() / 2 - 20, topLabel.Top(), 40, 40);
    picture.SetAutoRedraw(true);
    picture.Cls();
    DrawStripIcon(icon, picture.hDC(), 0, 0, 40, 255);
    picture.Refresh();
}

void DrawStripIcon(int32_t icon, gdi::HDC destDC, int32_t x, int32_t y, int32_t size, uint8_t opacity)
{
    if (size < 1 || IconStrip.Invalid())
        return;
    // The picture's column, and the mask below it or in the next column.
    const int64_t px = (int64_t(icon) - 1) * kIconWidth;
    const int64_t mx = size > kIconWidth ? px + kIconWidth : px;
    const int64_t my = size > kIconWidth ? 0 : kIconWidth;
    // Only the part of the icon whose picture and mask lie in the strip: a
    // number or size beyond the strip has no pixels there to draw.
    const int64_t stripW = IconStrip.ScaleWidth(), stripH = IconStrip.ScaleHeight();
    int64_t w = std::min({kIconWidth, stripW - px, stripW - mx});
    int64_t h = std::min({int64_t(size), stripH, stripH - my});
    if (px < 0 || w < 1 || h < 1)
        return;
    // Only the part that lies on the destination: an icon larger than a
    // small button shows its middle there.
    const int64_t cutX = x < 0 ? -int64_t(x) : 0, cutY = y < 0 ? -int64_t(y) : 0;
    gdi::SIZE dest;
    if (gdi::GetBitmapSize(dynamic_cast<gdi::HBITMAP>(gdi::GetCurrentObject(destDC, gdi::OBJ_BITMAP)),
                           &dest)) {
        w = std::min(w, int64_t(dest.cx) - x);
        h = std::min(h, int64_t(dest.cy) - y);
    }
    w -= cutX;
    h -= cutY;
    if (w < 1 || h < 1)
        return;
    const int32_t dx = int32_t(x + cutX), dy = int32_t(y + cutY);
    const int32_t sx = int32_t(px + cutX), sy = int32_t(cutY);
    const int32_t kx = int32_t(mx + cutX), ky = int32_t(my + cutY);
    gdi::HDC strip = IconStrip.hdc();
    if (opacity == 255)
        modMixBlt::MaskMixBlt(destDC, dx, dy, int32_t(w), int32_t(h), strip, sx, sy, destDC, dx, dy, strip,
                              kx, ky);
    else
        modMixBlt::MaskMixBltAlpha(destDC, dx, dy, int32_t(w), int32_t(h), strip, sx, sy, destDC, dx, dy,
                                   strip, kx, ky, opacity);
}

void DrawAlphaPicture(const gdi::AlphaImage& picture, gdi::HDC destDC, int32_t x, int32_t y, int32_t size)
{
    // The picture and its mask (alpha as grey) at the drawn size.
    gdi::BitmapPtr colours, mask;
    if (!gdi::SplitAlpha(picture, size, size, &colours, &mask))
        return;
    gdi::HDC pdc = gdi::CreateBitmapDC(colours.get());
    gdi::HDC mdc = gdi::CreateBitmapDC(mask.get());
    modMixBlt::MaskMixBlt(destDC, x, y, size, size, pdc, 0, 0, destDC, x, y, mdc, 0, 0);
    gdi::DeleteDC(pdc);
    gdi::DeleteDC(mdc);
}

void LoadFontList(bool onlyIfMissing)
{
    if (onlyIfMissing && FontList)
        return;
    auto list = std::make_unique<CStringStack>();
    list->SizeStep = 20;
    const int count = forms::Screen.FontCount();
    for (int i = 0; i < count; ++i)
        list->AddItem(forms::Screen.Fonts(i));
    FontList = std::move(list);
}

} // namespace modKorvi
