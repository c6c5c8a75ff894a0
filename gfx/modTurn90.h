#pragma once
// Quarter turns of 32-bit pixels (0, 90, 180 or 270 degrees clockwise on
// screen) with a tone curve applied to every colour channel in the same pass.
// Any other angle keeps the geometry and only maps the colours.

#include "gfx/modMixBlt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

class CGradation;

namespace modTurn90 {

// A drawing target turned in place: a picture box (or anything with a
// persistent surface behind hDC) that can be moved, cleared and refreshed.
template <typename Target>
concept TurnTarget = requires(Target& target, int v)
{
    {
        target.hDC()
        } -> std::convertible_to<gdi::HDC>;
    {
        target.ScaleWidth()
        } -> std::convertible_to<int32_t>;
    {
        target.ScaleHeight()
        } -> std::convertible_to<int32_t>;
    {
        target.Left()
        } -> std::convertible_to<int32_t>;
    {
        target.Top()
        } -> std::convertible_to<int32_t>;
    {
        target.Width()
        } -> std::convertible_to<int32_t>;
    {
        target.Height()
        } -> std::convertible_to<int32_t>;
    target.Move(v, v, v, v);
    target.Cls();
    target.Refresh();
};

// Whether an angle is a quarter turn (90 or 270), which exchanges width and height.
inline bool IsQuarter(int32_t angle)
{
    return angle == 90 || angle == 270;
}

namespace detail {

// The tone lookup table: entry i is the curve's ByteValue(i).
struct ToneTable {
    bool active = false;
    uint8_t entry[256] = {};
};
// Active only for a curve that is given and set.
ToneTable BuildToneTable(const CGradation* gradation);

// 0 for a device of 16, 24 or 32 bits per pixel (planes x bits), -2 for
// another depth (or no context), -3 for a palette device; the depth is
// tested first.
int32_t DeviceStatus(int32_t bitsPixel, int32_t planes, int32_t rasterCaps);
int32_t DeviceStatus(gdi::HDC dc);

// Maps source index i of a w x h array (rows bottom-up) to its place after
// the turn, applying the table to bytes 0, 1 and 2 of every pixel; `to`
// holds w x h pixels. The result is h x w after 90 and 270, w x h otherwise.
// `from` and `to` may be the same array unless the angle is 90 or 270.
void TurnPixels(const uint32_t* from, uint32_t* to, int32_t w, int32_t h, int32_t angle,
                const ToneTable& tone);

// Reads the rectangle of a context, turns it and maps its colours. False
// when nothing could be read.
bool ReadTurned(gdi::HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle, const ToneTable& tone,
                modMixBlt::PixelArray& result);
// Writes a turned result of a w x h source at (x, y).
void WriteTurned(gdi::HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle,
                 const modMixBlt::PixelArray& result);
// Turns pixel rows (strides in pixels, negative for rows stored bottom-up;
// see TurnPixels) from the top row of the source to the top row of the result.
void TurnRows(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
              int32_t h, int32_t angle, const ToneTable& tone);
// The same in `bands` parts side by side (as TurnRows does for a large
// picture; fewer when the picture has too few lines for them).
void TurnRowsInBands(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                     int32_t h, int32_t angle, const ToneTable& tone, int32_t bands);
// The loop that turns: the widest vectors the processor has (AVX-512 VBMI,
// else AVX2, else the plain loop), unless a test or benchmark picks another
// (UseTurnLoop returns the one used before; a loop the processor does not
// offer gives the best one it does).
enum class TurnLoop : uint8_t { Plain, Avx2, Vbmi };
bool TurnLoopOffered(TurnLoop loop);
TurnLoop BestTurnLoop();
TurnLoop UseTurnLoop(TurnLoop loop);
// Turns and maps the rows and writes the result at (x, y) of the context.
void WriteTurnedFrom(const gdi::ConstPixelRows& from, int32_t angle, const ToneTable& tone, gdi::HDC dc,
                     int32_t x, int32_t y);
// The rectangle (x, y, w, h), its far edges kept within the number range.
inline gdi::RECT AreaOf(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return gdi::RECT{x, y, int32_t(std::min<int64_t>(INT32_MAX, int64_t(x) + w)),
                     int32_t(std::min<int64_t>(INT32_MAX, int64_t(y) + h))};
}

} // namespace detail

// Turns the rectangle (x, y, width, height) of the target in place and maps
// it through the tone curve (none, or not set: no colour mapping). A width or
// height of 0 means the target's whole scale width or height. For 90 and 270
// the target itself is moved with its width and height exchanged, cleared,
// and the turned picture is written at (x, y).
template <TurnTarget Target>
void TurnArea(Target& target, int32_t angle, const CGradation* gradation, int32_t x, int32_t y, int32_t width,
              int32_t height)
{
    const detail::ToneTable tone = detail::BuildToneTable(gradation);
    if (!tone.active && angle == 0)
        return;
    if (width == 0)
        width = target.ScaleWidth();
    if (height == 0)
        height = target.ScaleHeight();
    if (width < 1 || height < 1)
        return;
    gdi::HDC dc = target.hDC();
    if (detail::DeviceStatus(dc) != 0)
        return;
    if (!IsQuarter(angle)) {
        // Turned in place, row by row, when the area lies wholly on the surface.
        if (const gdi::PixelRows rows(dc, detail::AreaOf(x, y, width, height)); rows) {
            detail::TurnRows(rows.Row(0), rows.Stride(), rows.Row(0), rows.Stride(), width, height, angle,
                             tone);
            target.Refresh();
            return;
        }
    } else if (const gdi::ConstPixelRows before(dc, detail::AreaOf(x, y, width, height)); before) {
        // The pixels as they were stay readable while the target takes its new size.
        target.Move(target.Left(), target.Top(), target.Height(), target.Width());
        // Cleared where the turned picture does not cover it.
        if (x != 0 || y != 0 || height != target.ScaleWidth() || width != target.ScaleHeight())
            target.Cls();
        detail::WriteTurnedFrom(before, angle, tone, target.hDC(), x, y);
        target.Refresh();
        return;
    }
    modMixBlt::PixelArray result;
    if (!detail::ReadTurned(dc, x, y, width, height, angle, tone, result))
        return;
    if (IsQuarter(angle)) {
        target.Move(target.Left(), target.Top(), target.Height(), target.Width());
        target.Cls();
        dc = target.hDC();
    }
    detail::WriteTurned(dc, x, y, width, height, angle, result);
    target.Refresh();
}

// Turns a photo held at its full size by the angle and maps it through the
// tone curve, as TurnArea does on a surface; a quarter turn of 90 or 270
// makes a new picture with width and height exchanged. False when no memory
// could be had for that one (the picture then stays as it was).
bool TurnPicture(gdi::FullSizePicture& picture, int32_t angle, const CGradation* gradation);

// Scales the source rectangle to dw x dh (halftone when the size changes),
// turns it, maps it through the tone curve and writes it at (dx, dy) of the
// destination (dh x dw after 90 and 270). 0 done, -1 the scaling copy failed
// (also for an empty or oversized size), -2 the source device has neither 16,
// 24 nor 32 bits per pixel, -3 it is palette-based. Nothing is drawn unless 0.
int32_t StretchTurnBlt(gdi::HDC srcDC, int32_t angle, const CGradation* gradation, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, gdi::HDC destDC, int32_t dx, int32_t dy, int32_t dw,
                       int32_t dh);

} // namespace modTurn90
