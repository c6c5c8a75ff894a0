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

    gdi::HDC hDC() const { return dc_; }
    int32_t ScaleWidth() const { return width_; }
    int32_t ScaleHeight() const { return height_; }

    // A new surface of the size, keeping what still fits (the rest is back
    // colour). False when no surface of that size can be made; the picture
    // box then keeps its old surface and contents.
    bool SetSize(int32_t width, int32_t height);
    // Lets go of the surface (Unload); drawing afterwards does nothing.
    void Free();
    bool Invalid() const { return bitmap_ == nullptr; }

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

    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HGDIOBJ firstBitmap_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
