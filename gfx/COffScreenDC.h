#pragma once
// An off-screen drawing surface: a memory device context with one selected
// bitmap, its size in pixels and, when the pixels came from a picture file,
// the picture object. Skins are loaded into surfaces once; back buffers are
// surfaces that follow the size of their window.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>

// The reference window of a surface: the device context that new contexts
// are made compatible with, and its conversion of lengths from hundredths of
// a millimetre to pixels. Made from a device context or from any window or
// control that offers one (hDC()).
class AnyForm {
public:
    AnyForm(gdi::HDC dc = nullptr) : dc_(dc) {}
    template <typename Window>
    requires requires(Window& w)
    {
        {
            w.hDC()
            } -> std::convertible_to<gdi::HDC>;
    }
    AnyForm(Window& window) : dc_(window.hDC()) {}

    gdi::HDC hDC() const { return dc_; }
    // Hundredths of a millimetre to pixels, horizontally and vertically.
    double ScaleX(double himetric) const;
    double ScaleY(double himetric) const;

private:
    gdi::HDC dc_;
};

class COffScreenDC {
public:
    COffScreenDC() = default;
    ~COffScreenDC();
    COffScreenDC(const COffScreenDC&) = delete;
    COffScreenDC& operator=(const COffScreenDC&) = delete;

    // True when there is no device context or no bitmap.
    bool Invalid() const { return dc_ == nullptr || bitmap_ == nullptr; }
    gdi::HDC hdc() const { return dc_; }

    // Loads an artwork file (gdi::LoadArtwork); a file that cannot be loaded
    // (or an icon) turns a surface that has a device context into a 1 x 1
    // surface. Never fails.
    void LoadPicture(const AnyForm& anyForm, const QString& FileName);
    // The same for a photo, read for the size it is shown at (gdi::LoadPicture).
    void LoadPhoto(const AnyForm& anyForm, const QString& FileName, QSize fitInto);
    // The same with a picture already read (null: as a file that cannot be loaded).
    void TakePicture(const AnyForm& anyForm, std::shared_ptr<gdi::Picture> picture);
    // Puts a picture that is already in memory into the surface; returns the
    // bitmap selected before, which the caller selects back or deletes.
    gdi::HBITMAP PutPicture(const AnyForm& anyForm, std::shared_ptr<gdi::Picture> TPic);
    // Makes the device context when there is none, then Resize.
    void Create(gdi::HDC CompatibleDC, int32_t Width, int32_t Height);
    // A new bitmap of the size, only when the size differs from the current one.
    void Resize(int32_t Width, int32_t Height, gdi::HDC CompatibleDC = nullptr);
    // Destroys the device context and lets go of the bitmap and the picture.
    void Free();

    int32_t ScaleWidth() const { return scaleWidth_; }
    int32_t ScaleHeight() const { return scaleHeight_; }
    // The picture last taken by LoadPicture or PutPicture, or null.
    const std::shared_ptr<gdi::Picture>& Picture() const { return picture_; }

    // Filled shapes with an outline (LineColor below 0 or LineWidth below 1:
    // no outline) and a line (then nothing at all). Colours are 0x00BBGGRR.
    void DrawPlg(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                 int32_t Y4, int32_t FillColor, int32_t LineColor, int32_t LineWidth);
    void DrawRect(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t FillColor, int32_t LineColor,
                  int32_t LineWidth);
    void DrawRoundRect(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t RoundWidth,
                       int32_t RoundHeight, int32_t FillColor, int32_t LineColor, int32_t LineWidth);
    void DrawEllipse(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t FillColor, int32_t LineColor,
                     int32_t LineWidth);
    void drawline(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t LineColor, int32_t LineWidth);

private:
    // Selects a bitmap and lets go of the one selected before (deleted when
    // the surface made it, left to its picture otherwise).
    void TakeBitmap(gdi::HBITMAP bitmap, bool own);
    bool MakeDc(gdi::HDC reference);
    void PictureSize(const AnyForm& anyForm, const gdi::Picture& picture);

    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP bitmap_ = nullptr;
    bool ownBitmap_ = false; // bitmap_ was made by Create or Resize
    int32_t scaleWidth_ = 0;
    int32_t scaleHeight_ = 0;
    std::shared_ptr<gdi::Picture> picture_;
};
