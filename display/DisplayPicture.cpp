// A hidden picture box of the photo display.
#include "display/DisplayPicture.h"

#include <algorithm>
#include <cmath>

using namespace gdi;

DisplayPicture::DisplayPicture() : dc_(CreateCompatibleDC(nullptr)) {}

// Free must come first: it takes the bitmap out of the device context, which can then be deleted.
DisplayPicture::~DisplayPicture()
{
    Free();
    DeleteDC(dc_);
}

// A size noted by FollowSize gets its surface here, when somebody wants to draw. The context is
// returned even if that fails, so Print tests bitmap_ too.
HDC DisplayPicture::hDC() const
{
    if (Following())
        MakeSurface(true);
    return dc_;
}

bool DisplayPicture::SetSize(int32_t width, int32_t height)
{
    if (!dc_ || !SurfaceSizeAllowed(width, height))
        return false;
    const int32_t oldWidth = width_, oldHeight = height_;
    width_ = width;
    height_ = height;
    if (!Following())
        return true;
    if (MakeSurface(true))
        return true;
    // A size that was only followed so far stays followed.
    if (oldWidth != madeWidth_ || oldHeight != madeHeight_) {
        width_ = oldWidth;
        height_ = oldHeight;
    }
    return false;
}

// Notes the size without making a bitmap, so a run of size changes stays cheap. A size that is not
// allowed leaves the old one.
void DisplayPicture::FollowSize(int32_t width, int32_t height)
{
    if (!dc_ || !SurfaceSizeAllowed(width, height))
        return;
    width_ = width;
    height_ = height;
}

bool DisplayPicture::MakeSurface(bool keep) const
{
    // The whole surface gets the back colour at once; what still fits is
    // copied over it.
    HBITMAP bitmap = CreateFilledBitmap(width_, height_, BackColor & 0xFFFFFF);
    if (!bitmap) {
        // On failure the size again matches the bitmap that is still there, or 0 without one.
        width_ = bitmap_ ? madeWidth_ : 0;
        height_ = bitmap_ ? madeHeight_ : 0;
        return false;
    }
    if (keep && bitmap_) {
        // The old bitmap is still selected in dc_, so the new one needs a context of its own for
        // the copy. Going from 100 x 80 to 200 x 60 copies 100 x 60.
        HDC fresh = CreateCompatibleDC(dc_);
        HGDIOBJ freshFirst = SelectObject(fresh, bitmap);
        BitBlt(fresh, 0, 0, std::min(width_, madeWidth_), std::min(height_, madeHeight_), dc_, 0, 0, SRCCOPY);
        // A bitmap can be selected into one context at a time, so it must leave this one before
        // dc_ takes it.
        SelectObject(fresh, freshFirst);
        DeleteDC(fresh);
    }
    HGDIOBJ previous = SelectObject(dc_, bitmap);
    // The first bitmap replaced is the context's own; Free needs it to release ours.
    if (!firstBitmap_)
        firstBitmap_ = previous;
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    madeWidth_ = width_;
    madeHeight_ = height_;
    return true;
}

void DisplayPicture::Free()
{
    width_ = 0;
    height_ = 0;
    if (!bitmap_)
        return;
    SelectObject(dc_, firstBitmap_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    madeWidth_ = 0;
    madeHeight_ = 0;
}

void DisplayPicture::Cls()
{
    // A surface still to be made at a new size keeps nothing: it is made
    // in the back colour.
    if (Following() && MakeSurface(false))
        return;
    // Also reached when making the new surface failed: the size is then that of the old surface,
    // which is filled instead.
    if (!bitmap_)
        return;
    HBRUSH brush = CreateSolidBrush(BackColor & 0xFFFFFF);
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

HFONT DisplayPicture::MakeFont() const
{
    LOGFONT lf;
    // Points become pixels at 96 per inch, and the minus sign asks for character height without
    // internal leading: 12 points give -16. The caller must delete the font.
    lf.lfHeight = -int32_t(std::lround(FontSize * 96.0f / 72.0f));
    lf.lfWeight = FontBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FontItalic ? 1 : 0;
    lf.lfUnderline = FontUnderline ? 1 : 0;
    lf.lfStrikeOut = FontStrikethru ? 1 : 0;
    lf.lfCharSet = uint8_t(FontCharset);
    lf.lfFaceName = FontName;
    return CreateFontIndirect(&lf);
}

int32_t DisplayPicture::TextWidth(const QString& text) const
{
    HFONT font = MakeFont();
    HGDIOBJ old = SelectObject(dc_, font);
    SIZE size;
    GetTextExtentPoint32(dc_, text, &size);
    // The font must leave the context before it is deleted.
    SelectObject(dc_, old);
    DeleteObject(font);
    return size.cx;
}

// The text plays no part: the result is the height of one line with the gap to the next.
int32_t DisplayPicture::TextHeight(const QString&) const
{
    HFONT font = MakeFont();
    HGDIOBJ old = SelectObject(dc_, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc_, &tm);
    SelectObject(dc_, old);
    DeleteObject(font);
    return tm.tmHeight + tm.tmExternalLeading;
}

void DisplayPicture::Print(int32_t x, int32_t y, const QString& text, COLORREF color)
{
    // Calling hDC makes a surface that is still due, so the text lands on the new size.
    if (!hDC() || !bitmap_)
        return;
    HFONT font = MakeFont();
    HGDIOBJ old = SelectObject(dc_, font);
    SetTextColor(dc_, color & 0xFFFFFF);
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP);
    TextOut(dc_, x, y, text);
    SelectObject(dc_, old);
    DeleteObject(font);
}
