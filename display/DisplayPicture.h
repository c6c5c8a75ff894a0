#pragma once
// A hidden picture box of the photo display: a persistent surface of its own
// size (the display size, or wider for a panorama buffer) with a back colour
// that clearing fills with, a caption font and text output. Nothing is shown
// from it directly; the display copies it onto its own surface.

#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>

class DisplayPicture {
public:
    DisplayPicture();
    ~DisplayPicture();
    DisplayPicture(const DisplayPicture&) = delete;
    DisplayPicture& operator=(const DisplayPicture&) = delete;

    // The context of the surface; a surface following a new size is made first.
    gdi::HDC hDC() const;
    int32_t ScaleWidth() const { return width_; }
    int32_t ScaleHeight() const { return height_; }

    // A new surface of the size, keeping what still fits (the rest is back
    // colour). False when no surface of that size can be made; the picture
    // box then keeps its old surface and contents.
    bool SetSize(int32_t width, int32_t height);
    // Takes the size of the display it belongs to. The surface is made at
    // that size only when it is drawn on or read (hDC), keeping what still
    // fits, or when it is cleared: a display opened or resized fills no
    // surface that its next picture paints over anyway. Where no surface of
    // the size can be made then, the old one stays with its size.
    void FollowSize(int32_t width, int32_t height);
    // Lets go of the surface (Unload); drawing afterwards does nothing.
    void Free();
    bool Invalid() const { return bitmap_ == nullptr && !Following(); }

    // What clearing fills with.
    gdi::COLORREF BackColor = 0;
    // Fills the whole surface with the back colour.
    void Cls();

    // The caption font. Size in points.
    QString FontName = QStringLiteral("Times New Roman");
    float FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    int32_t FontCharset = 0;

    // Width of a text and the line height of the font, in whole pixels.
    int32_t TextWidth(const QString& text) const;
    int32_t TextHeight(const QString& text) const;
    // Prints one line of text with its top left corner at (x, y),
    // transparently, in a colour (0x00BBGGRR).
    void Print(int32_t x, int32_t y, const QString& text, gdi::COLORREF color);

    // The members quarter turns in place work with: the box lies at (0, 0)
    // and is as large as its surface.
    int32_t Left() const { return 0; }
    int32_t Top() const { return 0; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void Move(int32_t, int32_t, int32_t width, int32_t height) { SetSize(width, height); }
    void Refresh() {}

private:
    gdi::HFONT MakeFont() const;
    // The size set differs from the surface's: it is made on first use.
    bool Following() const
    {
        return dc_ && width_ > 0 && (!bitmap_ || width_ != madeWidth_ || height_ != madeHeight_);
    }
    // Makes the surface of the size set, keeping what still fits or not;
    // false (and the size of the old surface) when it cannot be made.
    bool MakeSurface(bool keep) const;

    gdi::HDC dc_ = nullptr;
    // The surface is made when it is first used: hDC is a look at it.
    mutable gdi::HBITMAP bitmap_ = nullptr;
    mutable gdi::HGDIOBJ firstBitmap_ = nullptr;
    // The size set, and the size of the surface made.
    mutable int32_t width_ = 0;
    mutable int32_t height_ = 0;
    mutable int32_t madeWidth_ = 0;
    mutable int32_t madeHeight_ = 0;
};
