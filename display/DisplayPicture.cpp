// A hidden picture box of the photo display.
#include "display/DisplayPicture.h"

#include <algorithm>
#include <cmath>

using namespace gdi;

DisplayPicture::DisplayPicture() : dc_(CreateCompatibleDC(nullptr)) {}

DisplayPicture::~DisplayPicture()
{
    Free();
    DeleteDC(dc_);
}

bool DisplayPicture::SetSize(int32_t width, int32_t height)
{
    if (!dc_)
        return false;
    if (bitmap_ && width == width_ && height == height_)
        return true;
    HBITMAP bitmap = CreateCompatibleBitmap(dc_, width, height);
    if (!bitmap)
        return false;
    // What still fits is kept; the new area gets the back colour.
    HDC fresh = CreateCompatibleDC(dc_);
    HGDIOBJ freshFirst = SelectObject(fresh, bitmap);
    HBRUSH brush = CreateSolidBrush(BackColor & 0xFFFFFF);
    const RECT all{0, 0, width, height};
    FillRect(fresh, &all, brush);
    DeleteObject(brush);
    if (bitmap_)
        BitBlt(fresh, 0, 0, std::min(width, width_), std::min(height, height_), dc_, 0, 0, SRCCOPY);
    SelectObject(fresh, freshFirst);
    DeleteDC(fresh);
    HGDIOBJ previous = SelectObject(dc_, bitmap);
    if (!firstBitmap_)
        firstBitmap_ = previous;
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    width_ = width;
    height_ = height;
    return true;
}

void DisplayPicture::Free()
{
    if (!bitmap_)
        return;
    SelectObject(dc_, firstBitmap_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void DisplayPicture::Cls()
{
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
    SelectObject(dc_, old);
    DeleteObject(font);
    return size.cx;
}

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
    if (!bitmap_)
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
