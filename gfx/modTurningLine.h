#pragma once
// Turning lines: dashed outlines whose dashes seem to run around a rectangle
// or a polygon when they are drawn again and again with a changing phase
// (crop frames, the cover preview, the edit frames of the show).

#include "platform/gdi/Gdi.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace modTurningLine {

// A drawing target with a line operation: a picture box, or anything that
// draws lines (without their last pixel) and boxes (both corners inside) in
// a colour and knows the size of its drawable area.
template <typename Target>
concept LineTarget = requires(Target& target, float v, int64_t color)
{
    target.Line(v, v, v, v, color);
    target.Line(v, v, v, v, color, Target::Box);
    {
        target.ScaleWidth()
        } -> std::convertible_to<int32_t>;
    {
        target.ScaleHeight()
        } -> std::convertible_to<int32_t>;
};

namespace detail {

// One visible piece of a dash: a line from (x1, y1) to (x2, y2), the end
// pixel excluded.
struct DashPiece {
    int32_t x1, y1, x2, y2;
};

// The outline rectangle of the frame, its corners moved to just outside the
// drawable area where they lie further out (the pixels drawn stay the same).
struct FrameBox {
    int32_t left, top, right, bottom;
};

// The dash pieces of the turning line around (x, y, w, h) on a drawable area
// of areaW x areaH pixels, cut to that area, in drawing order. Nothing for an
// empty rectangle.
std::vector<DashPiece> DashPieces(int32_t phase, int32_t x, int32_t y, int32_t w, int32_t h, int32_t areaW,
                                  int32_t areaH);
FrameBox Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t areaW, int32_t areaH);

} // namespace detail

// Draws the outline of the rectangle (x, y, w, h) in frameColour, then dashes
// of 3 positions with gaps of 3 in dashColour along its sides, clockwise from
// the top left corner, starting at position -phase. Colours are 0x00BBGGRR.
// A rectangle with a width or height below 1 draws nothing.
template <LineTarget Target>
void DrawTurningLine(Target& target, int32_t phase, int32_t x, int32_t y, int32_t w, int32_t h,
                     int32_t dashColour, int32_t frameColour)
{
    if (w < 1 || h < 1)
        return;
    const int32_t areaW = target.ScaleWidth(), areaH = target.ScaleHeight();
    const detail::FrameBox box = detail::Frame(x, y, w, h, areaW, areaH);
    target.Line(float(box.left), float(box.top), float(box.right), float(box.bottom), int64_t(frameColour),
                Target::Box);
    for (const detail::DashPiece& piece : detail::DashPieces(phase, x, y, w, h, areaW, areaH))
        target.Line(float(piece.x1), float(piece.y1), float(piece.x2), float(piece.y2), int64_t(dashColour));
}

// Sets the pixels along the closed polygon through the points 1..n of xs and
// ys (element 0 is overwritten with point n) alternately black and white in
// runs of 3, starting at `phase` in that cycle (0..2 black, 3..5 white). Only
// pixels inside 0..width - 1, 0..height - 1 and the polygon's bounding box
// are touched; the fourth byte of each pixel is kept.
void DrawTurningLineDC(gdi::HDC hdc, int32_t width, int32_t height, int32_t phase, std::vector<int32_t>& xs,
                       std::vector<int32_t>& ys);

} // namespace modTurningLine
