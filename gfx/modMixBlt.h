#pragma once
// Pixel arithmetic on rectangles of device contexts: reading rectangles into
// 32-bit pixel arrays (rows bottom-up, bytes blue, green, red, fourth byte),
// compositing, shadows, blur and the parallelogram mappings.
//
// Colours are 32-bit values with red in the lowest byte. Every procedure that
// changes pixels reads its rectangles through one memory context and one
// bitmap, computes, and writes one array back.

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace modMixBlt {

// A rectangle of w x h pixels, index (h - 1 - row) * w + column.
using PixelArray = std::vector<uint32_t>;

// ---------------------------------------------------------------- pixel access and colour depth

// Copies the rectangle (x, y, w, h) of a device context into `pixels`
// (resized to w * h), fills `header` and sets `last` to w * h - 1. Returns
// the scan lines read: h, or 0 when nothing was read (the array is then all 0).
int32_t ReadDIBPixels(gdi::HDC src, int32_t x, int32_t y, int32_t w, int32_t h, PixelArray& pixels,
                      gdi::BITMAPINFO& header, int32_t& last);
// Writes a pixel array described by `header` to the rectangle (x, y, w, h).
void WriteDIBPixels(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const PixelArray& pixels,
                    const gdi::BITMAPINFO& header);

// Planes x bits per pixel, 0 for a palette device.
int32_t GetColorDepth(gdi::HDC dc, int32_t& bitsPixel, int32_t& rasterCaps, int32_t& planes);
// True for 24 or 32 bits per pixel without a palette.
bool IsTrueColorDC(gdi::HDC dc, int32_t& bitsPixel, int32_t& rasterCaps, int32_t& planes);

// (a * alpha + b * (255 - alpha)) / 255, the remainder dropped.
uint8_t MixByte(int32_t a, int32_t b, uint8_t alpha);
// (a * factor) / 255, the remainder dropped.
uint8_t ScaleByte(int32_t a, uint8_t factor);
int32_t MinLong(int32_t a, int32_t b);
int32_t MaxLong(int32_t a, int32_t b);

// Seconds of the product's clock, to four decimals.
double PreciseTimer();

// x / 255 with the remainder dropped, exact for x in 0..65025 (any product of
// two bytes, or a sum of two such products with weights adding up to 255).
constexpr uint32_t DivBy255(uint32_t x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// ---------------------------------------------------------------- compositing

// Each returns false when the destination's colour depth is not 16, 24 or 32
// (nothing drawn), true otherwise. All inputs are read at the destination's
// size. A mask is the blue byte of a mask pixel: 255 takes the first input.

bool MaskMixBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                int32_t sy, gdi::HDC bg, int32_t bx, int32_t by, gdi::HDC mask, int32_t mx, int32_t my);
bool MaskMixBltAlpha(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                     int32_t sy, gdi::HDC bg, int32_t bx, int32_t by, gdi::HDC mask, int32_t mx, int32_t my,
                     uint8_t alpha);
bool InvMaskMixBltAlpha(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first, int32_t fx,
                        int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, gdi::HDC mask, int32_t mx,
                        int32_t my, uint8_t alpha);
bool AlphaMixBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first, int32_t fx,
                 int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, uint8_t alpha);
// Mixes only the indexes start, start + step, ... (a dissolve).
bool AlphaMixBltStep(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first, int32_t fx,
                     int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, uint8_t alpha, int32_t start,
                     int32_t step);
// The source over the destination with opacity 255 - transparency.
bool AlphaBlendBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                   int32_t sy, uint8_t transparency);
bool ColorMixBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                 int32_t sy, int32_t color, uint8_t alpha);
bool ColorMaskBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                  int32_t sy, int32_t color, gdi::HDC mask, int32_t mx, int32_t my);
// Like ColorMaskBlt, but only on a frame `frame` pixels wide along the edges.
bool ColorMaskFrameBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                       int32_t sy, int32_t color, gdi::HDC mask, int32_t mx, int32_t my, int32_t frame);
bool TwoColorMaskBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t color1, int32_t color2,
                     gdi::HDC mask, int32_t mx, int32_t my);

// The pixel procedures behind the fronts above.
void MaskMixBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                   int32_t sy, gdi::HDC bg, int32_t bx, int32_t by, gdi::HDC mask, int32_t mx, int32_t my);
void MaskMixBltAlphaDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                        int32_t sy, gdi::HDC bg, int32_t bx, int32_t by, gdi::HDC mask, int32_t mx,
                        int32_t my, uint8_t alpha);
void InvMaskMixBltAlphaDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first,
                           int32_t fx, int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, gdi::HDC mask,
                           int32_t mx, int32_t my, uint8_t alpha);
void AlphaMixBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first, int32_t fx,
                    int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, uint8_t alpha);
void AlphaMixBltStepDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC first, int32_t fx,
                        int32_t fy, gdi::HDC second, int32_t sx, int32_t sy, uint8_t alpha, int32_t start,
                        int32_t step);
void ColorMixBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                    int32_t sy, int32_t color, uint8_t alpha);
void ColorMaskBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                     int32_t sy, int32_t color, gdi::HDC mask, int32_t mx, int32_t my);
void ColorMaskFrameBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                          int32_t sy, int32_t color, gdi::HDC mask, int32_t mx, int32_t my, int32_t frame);
void TwoColorMaskBltDIB(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t color1,
                        int32_t color2, gdi::HDC mask, int32_t mx, int32_t my);

// ---------------------------------------------------------------- shadows and blur

// Darkens a strip with a brightness ramp across it (down it when `vertical`),
// from 255 - strength at the inner edge towards 255; the start can be cut
// diagonally or rounded, the end rounded.
bool DrawShadow(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                int32_t sy, bool vertical, uint8_t strength, bool reverse, bool taperStart, bool roundStart,
                bool roundEnd, bool quadratic);
// Averages each pixel with its neighbours in place: 3 x 3 when `full`, else 2 x 2.
void BlurArea(gdi::HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, bool full);

// ---------------------------------------------------------------- parallelograms and quadrilaterals

// The box of a figure in a surface: its top left corner and size.
struct Box {
    int32_t minX = 0, minY = 0;
    int32_t bw = 0, bh = 0;
};
// The bounding box of the parallelogram p1, p2, p3 (its fourth corner lies
// opposite p1), widened by `widen` on every side, starting no further out
// than `low` and ending on the last column and row of a w x h surface. Empty
// (0 x 0) when less than 2 x 2 pixels remain or the box is too large for a
// surface.
Box ParallelogramBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int64_t widen,
                     int64_t low, int32_t w, int32_t h);

// Copies the source rectangle onto the parallelogram p1 (upper left), p2
// (upper right), p3 (lower left) of the destination, whose surface is
// destW x destH. 1 after drawing, 0 when nothing was drawn.
int32_t ParallelogramBlt(gdi::HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         int32_t destW, int32_t destH, gdi::HDC src, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh);
// The same onto any quadrilateral p1 (upper left), p2 (upper right), p3
// (lower left), p4 (lower right).
int32_t QuadBlt(gdi::HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                int32_t x4, int32_t y4, int32_t destW, int32_t destH, gdi::HDC src, int32_t sx, int32_t sy,
                int32_t sw, int32_t sh);

// Like ParallelogramBlt with bilinear sampling; the edges fade into the
// background. 1 after the work (also for a flat figure), 0 on failure.
int32_t ParallelogramBltSmooth(gdi::HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                               int32_t y3, int32_t destW, int32_t destH, gdi::HDC src, int32_t sx, int32_t sy,
                               int32_t sw, int32_t sh);
// Draws the source parallelogram p1 (to the top left), p2 (top right), p3
// (bottom left) upright into the rectangle (x, y, w, h); srcW x srcH is the
// source surface. `quarterTurn`: the p1-p2 edge runs up or down. 1 when the
// destination was written.
int32_t ParallelogramToRectBlt(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src,
                               int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                               int32_t srcW, int32_t srcH, bool quarterTurn);

// ParallelogramToRectBlt in its two steps, for pictures off any surface: the
// source parallelogram's box is stretched (HALFTONE) to SW x SH, and the
// target rectangle sampled from it, its corners u/v in the stretched box.
struct UprightMap {
    Box box;
    int32_t SW = 0, SH = 0;
    int64_t u1 = 0, v1 = 0, u2 = 0, v2 = 0, u3 = 0, v3 = 0;
};
// False when nothing can be drawn: a box under 2 pixels, or a size no
// surface may have.
bool UprightMapOf(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                  int32_t y3, int32_t srcW, int32_t srcH, bool quarterTurn, UprightMap& map);
// Samples the stretched box into the w x h target, bilinear, wherever all four
// samples lie in it; elsewhere the target keeps its pixels. Row r of either
// lies at its first row + r * stride (in pixels). Any thread may draw.
void DrawUpright(const UprightMap& map, const uint32_t* stretched, ptrdiff_t stretchedStride,
                 uint32_t* target, ptrdiff_t targetStride, int32_t w, int32_t h);

// ---------------------------------------------------------------- column strips

// A vertical strip: source columns x to x + w - 1, rows sy to sy + sh - 1,
// drawn at the same columns into rows y to y + h - 1.
struct ColumnStrip {
    int32_t x = 0, w = 0;
    int32_t y = 0, h = 0;
    int32_t sy = 0, sh = 0;
};
// Draws the strips as one COLORONCOLOR StretchBlt per strip would (the
// nearest source row, columns one to one), without a division per pixel;
// clipped to both surfaces. Strips must not overlap each other, and the
// source must be another surface than the destination. Returns false when
// nothing could be drawn.
bool StretchColumnsBlt(gdi::HDC dst, gdi::HDC src, const ColumnStrip* strips, size_t count);

} // namespace modMixBlt
