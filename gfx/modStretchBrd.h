#pragma once
// Nine-region border stretching: a framed skin picture drawn into a
// rectangle of any size. The source is cut by four border sizes into four
// corners (copied at their size), four edges (following the target's width
// or height) and a centre; the borders shrink in proportion when the target
// is too small for them.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <concepts>
#include <cstdint>
#include <functional>

namespace modStretchBrd {

// Region modes of PaintBorderPicture (one per edge and for the centre).
enum : int32_t {
    RegionStretch = 0,     // stretched, with the two-step enlargement
    RegionNone = -1,       // left unpainted
    RegionTile = 1,        // tiled from the left, rows from the top (also every other value)
    RegionTileRight = 2,   // columns from the right, rows from the top
    RegionTileRightUp = 3, // columns from the right, rows from the bottom
    RegionTileUp = 4       // columns from the left, rows from the bottom
};

// Copies the source rectangle into the destination rectangle with one
// stretching copy per region and the given raster operation; the centre only
// when `drawCentre`.
void StretchBorderDC(gdi::HDC destDC, int32_t x, int32_t y, int32_t W, int32_t H, gdi::HDC srcDC, int32_t SX,
                     int32_t SY, int32_t SW, int32_t SH, int32_t L, int32_t T, int32_t R, int32_t B,
                     gdi::DWORD rop, bool drawCentre);

// A drawing target of the picture variants: a picture box or anything else
// that paints pictures (PaintPicture) and has a device context (hDC).
template <typename Target>
concept PictureTarget = requires(Target& target, gdi::HBITMAP bitmap, float v, gdi::DWORD rop)
{
    target.PaintPicture(bitmap, v, v, v, v, v, v, v, v, rop);
    {
        target.hDC()
        } -> std::convertible_to<gdi::HDC>;
};

namespace detail {
// A target as the procedures below use it.
struct Painter {
    gdi::HDC dc = nullptr;
    std::function<void(gdi::HBITMAP, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, gdi::DWORD rop)>
        paint;
};
template <PictureTarget Target> Painter PainterOf(Target& target)
{
    Painter painter;
    painter.dc = target.hDC();
    painter.paint = [&target](gdi::HBITMAP bitmap, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                              int32_t sy, int32_t sw, int32_t sh, gdi::DWORD rop) {
        target.PaintPicture(bitmap, float(x), float(y), float(w), float(h), float(sx), float(sy), float(sw),
                            float(sh), rop);
    };
    return painter;
}
void PaintBorderPicture(const Painter& target, int32_t x, int32_t y, int32_t W, int32_t H,
                        const gdi::Picture* picture, int32_t SX, int32_t SY, int32_t SW, int32_t SH,
                        int32_t L, int32_t T, int32_t R, int32_t B, gdi::DWORD rop, int32_t modeLeft,
                        int32_t modeTop, int32_t modeRight, int32_t modeBottom, int32_t modeCentre);
void PaintRegion(const Painter& target, int32_t x, int32_t y, int32_t w, int32_t h,
                 const gdi::Picture* picture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, gdi::DWORD rop,
                 bool twoStep);
void TileRegion(const Painter& target, int32_t x, int32_t y, int32_t w, int32_t h,
                const gdi::Picture* picture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, gdi::DWORD rop,
                int32_t mode);
} // namespace detail

// Paints the source rectangle of a picture into the destination rectangle of
// a target: corners stretched, each edge and the centre stretched or tiled by
// its mode (left, top, right, bottom edge, centre).
template <PictureTarget Target>
void PaintBorderPicture(Target& target, int32_t x, int32_t y, int32_t W, int32_t H,
                        const gdi::Picture* picture, int32_t SX, int32_t SY, int32_t SW, int32_t SH,
                        int32_t L, int32_t T, int32_t R, int32_t B, gdi::DWORD rop, int32_t modeLeft,
                        int32_t modeTop, int32_t modeRight, int32_t modeBottom, int32_t modeCentre)
{
    detail::PaintBorderPicture(detail::PainterOf(target), x, y, W, H, picture, SX, SY, SW, SH, L, T, R, B,
                               rop, modeLeft, modeTop, modeRight, modeBottom, modeCentre);
}

// Paints a source rectangle stretched onto a rectangle of the target. With
// `twoStep`, a target six or more times the source's size is first painted
// at a whole multiple of the source and then stretched within the target.
template <PictureTarget Target>
void PaintRegion(Target& target, int32_t x, int32_t y, int32_t w, int32_t h, const gdi::Picture* picture,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, gdi::DWORD rop, bool twoStep)
{
    detail::PaintRegion(detail::PainterOf(target), x, y, w, h, picture, sx, sy, sw, sh, rop, twoStep);
}

// Fills a rectangle of the target with unscaled tiles of a source rectangle,
// laid from the corner the mode names; partial tiles fall on the far side.
template <PictureTarget Target>
void TileRegion(Target& target, int32_t x, int32_t y, int32_t w, int32_t h, const gdi::Picture* picture,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, gdi::DWORD rop, int32_t mode)
{
    detail::TileRegion(detail::PainterOf(target), x, y, w, h, picture, sx, sy, sw, sh, rop, mode);
}

} // namespace modStretchBrd
