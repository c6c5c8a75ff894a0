// Quarter turns with a tone curve.
#include "gfx/modTurn90.h"

#include "core/CGradation.h"
#include "gfx/modMixBltPixels.h"

#include <algorithm>

using namespace gdi;

namespace modTurn90 {

namespace detail {

ToneTable BuildToneTable(const CGradation* gradation)
{
    ToneTable tone;
    if (!gradation || !gradation->IsSet())
        return tone;
    for (int32_t i = 0; i < 256; ++i)
        tone.entry[i] = gradation->ByteValue(i);
    tone.active = true;
    return tone;
}

int32_t DeviceStatus(int32_t bitsPixel, int32_t planes, int32_t rasterCaps)
{
    const int64_t depth = int64_t(planes) * bitsPixel;
    if (depth != 16 && depth != 24 && depth != 32)
        return -2;
    if (rasterCaps & RC_PALETTE)
        return -3;
    return 0;
}

int32_t DeviceStatus(HDC dc)
{
    // A context that does not exist has no colour depth.
    if (!IsValidDC(dc))
        return -2;
    return DeviceStatus(GetDeviceCaps(dc, BITSPIXEL), GetDeviceCaps(dc, PLANES),
                        GetDeviceCaps(dc, RASTERCAPS));
}

namespace {

// One pixel with its blue, green and red byte through the table (when
// `Tone`); the fourth byte is kept.
template <bool Tone> inline uint32_t Map(uint32_t p, const uint8_t* t)
{
    if constexpr (!Tone) {
        return p;
    } else {
        return (p & 0xFF000000u) | uint32_t(t[p & 0xFF]) | (uint32_t(t[(p >> 8) & 0xFF]) << 8) |
               (uint32_t(t[(p >> 16) & 0xFF]) << 16);
    }
}

// Turns w x h pixels on screen: `from` and `to` point at the top row of the
// source and of the result, the strides (in pixels, negative for rows stored
// bottom-up) lead from one row to the next. The result is h x w after 90
// and 270. `from` and `to` may be the same rows unless the angle is 90 or 270.
template <bool Tone>
void Turn(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w, int32_t h,
          int32_t angle, const uint8_t* t)
{
    if (angle == 180) {
        // Row y goes reversed to row h - 1 - y; pairs are swapped so this works in place too.
        for (int32_t y = 0, y2 = h - 1; y <= y2; ++y, --y2) {
            const uint32_t* a = from + y * fromStride;
            const uint32_t* b = from + y2 * fromStride;
            uint32_t* outA = to + y * toStride;
            uint32_t* outB = to + y2 * toStride;
            const int32_t n = y == y2 ? (w + 1) / 2 : w;
            for (int32_t x = 0, x2 = w - 1; x < n; ++x, --x2) {
                const uint32_t p = a[x], q = b[x2];
                outA[x] = Map<Tone>(q, t);
                outB[x2] = Map<Tone>(p, t);
            }
        }
        return;
    }
    if (!IsQuarter(angle)) {
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* in = from + y * fromStride;
            uint32_t* out = to + y * toStride;
            for (int32_t x = 0; x < w; ++x)
                out[x] = Map<Tone>(in[x], t);
        }
        return;
    }
    // After 90 (clockwise) pixel (x, y) goes to (h - 1 - y, x), after 270 to
    // (y, w - 1 - x). Done in blocks that stay in the cache; writes run along
    // result rows.
    constexpr int32_t kBlock = 64;
    for (int32_t y0 = 0; y0 < h; y0 += kBlock) {
        const int32_t y1 = std::min(h, y0 + kBlock);
        for (int32_t x0 = 0; x0 < w; x0 += kBlock) {
            const int32_t x1 = std::min(w, x0 + kBlock);
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t* column = from + x;
                if (angle == 90) {
                    uint32_t* out = to + x * toStride + (h - 1);
                    for (int32_t y = y0; y < y1; ++y)
                        out[-y] = Map<Tone>(column[y * fromStride], t);
                } else {
                    uint32_t* out = to + (w - 1 - x) * toStride;
                    for (int32_t y = y0; y < y1; ++y)
                        out[y] = Map<Tone>(column[y * fromStride], t);
                }
            }
        }
    }
}

bool SizeUsable(int32_t w, int32_t h)
{
    return w >= 1 && h >= 1 && w <= modMixBlt::pixels::kMaxSide && h <= modMixBlt::pixels::kMaxSide &&
           int64_t(w) * h <= modMixBlt::pixels::kMaxPixels;
}

// Turns a freshly read source array into `result` (in place when the
// geometry allows it).
void TurnInto(modMixBlt::PixelArray& source, int32_t w, int32_t h, int32_t angle, const ToneTable& tone,
              modMixBlt::PixelArray& result)
{
    if (IsQuarter(angle)) {
        result.resize(source.size());
        TurnPixels(source.data(), result.data(), w, h, angle, tone);
    } else {
        TurnPixels(source.data(), source.data(), w, h, angle, tone);
        result = std::move(source);
    }
}

} // namespace

void TurnRows(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
              int32_t h, int32_t angle, const ToneTable& tone)
{
    if (tone.active)
        Turn<true>(from, fromStride, to, toStride, w, h, angle, tone.entry);
    else
        Turn<false>(from, fromStride, to, toStride, w, h, angle, tone.entry);
}

void TurnPixels(const uint32_t* from, uint32_t* to, int32_t w, int32_t h, int32_t angle,
                const ToneTable& tone)
{
    if (w < 1 || h < 1 || !from || !to)
        return;
    // Arrays hold their rows bottom-up.
    const ptrdiff_t rw = IsQuarter(angle) ? h : w, rh = IsQuarter(angle) ? w : h;
    TurnRows(from + ptrdiff_t(h - 1) * w, -ptrdiff_t(w), to + (rh - 1) * rw, -rw, w, h, angle, tone);
}

bool ReadTurned(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle, const ToneTable& tone,
                modMixBlt::PixelArray& result)
{
    modMixBlt::PixelArray source;
    BITMAPINFO header;
    int32_t last = 0;
    if (!SizeUsable(w, h) || modMixBlt::ReadDIBPixels(dc, x, y, w, h, source, header, last) < h)
        return false;
    TurnInto(source, w, h, angle, tone, result);
    return true;
}

void WriteTurned(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle,
                 const modMixBlt::PixelArray& result)
{
    const int32_t rw = IsQuarter(angle) ? h : w;
    const int32_t rh = IsQuarter(angle) ? w : h;
    modMixBlt::WriteDIBPixels(dc, x, y, rw, rh, result, modMixBlt::pixels::MakeHeader(rw, rh));
}

void WriteTurnedFrom(const gdi::ConstPixelRows& from, int32_t angle, const ToneTable& tone, HDC dc, int32_t x,
                     int32_t y)
{
    const int32_t w = from.Width(), h = from.Height();
    const int32_t rw = IsQuarter(angle) ? h : w, rh = IsQuarter(angle) ? w : h;
    if (const gdi::PixelRows to(dc, RECT{x, y, int32_t(std::min<int64_t>(INT32_MAX, int64_t(x) + rw)),
                                         int32_t(std::min<int64_t>(INT32_MAX, int64_t(y) + rh))});
        to) {
        TurnRows(from.Row(0), from.Stride(), to.Row(0), to.Stride(), w, h, angle, tone);
        return;
    }
    // Partly off the surface or cut by the clip: through an array, which is clipped on writing.
    modMixBlt::PixelArray result(size_t(w) * size_t(h));
    TurnRows(from.Row(0), from.Stride(), result.data() + ptrdiff_t(rh - 1) * rw, -ptrdiff_t(rw), w, h, angle,
             tone);
    WriteTurned(dc, x, y, w, h, angle, result);
}

} // namespace detail

int32_t StretchTurnBlt(HDC srcDC, int32_t angle, const CGradation* gradation, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, HDC destDC, int32_t dx, int32_t dy, int32_t dw, int32_t dh)
{
    const detail::ToneTable tone = detail::BuildToneTable(gradation);
    if (const int32_t status = detail::DeviceStatus(srcDC); status != 0)
        return status;
    // No picture can be made of an empty, negative or oversized size.
    if (!detail::SizeUsable(dw, dh) || sw < 1 || sh < 1)
        return -1;

    modMixBlt::PixelArray source;
    if (sw == dw && sh == dh) {
        // Straight from the source's rows when it lies wholly on its surface.
        if (const gdi::ConstPixelRows from(srcDC, detail::AreaOf(sx, sy, sw, sh)); from) {
            detail::WriteTurnedFrom(from, angle, tone, destDC, dx, dy);
            return 0;
        }
    }
    if (sw == dw && sh == dh) {
        BITMAPINFO header;
        int32_t last = 0;
        if (modMixBlt::ReadDIBPixels(srcDC, sx, sy, dw, dh, source, header, last) < dh)
            return -1;
    } else {
        HDC mem = CreateCompatibleDC(srcDC);
        HBITMAP bitmap = mem ? CreateCompatibleBitmap(srcDC, dw, dh) : nullptr;
        bool ok = false;
        if (bitmap) {
            if (HGDIOBJ previous = SelectObject(mem, bitmap)) {
                SetStretchBltMode(mem, HALFTONE);
                ok = StretchBlt(mem, 0, 0, dw, dh, srcDC, sx, sy, sw, sh, SRCCOPY);
                SelectObject(mem, previous);
            }
        }
        if (ok) {
            source.resize(size_t(dw) * size_t(dh));
            BITMAPINFO info = modMixBlt::pixels::MakeHeader(dw, dh);
            ok = GetDIBits(mem, bitmap, 0, UINT(dh), source.data(), &info, DIB_RGB_COLORS) == dh;
        }
        if (bitmap)
            DeleteObject(bitmap);
        if (mem)
            DeleteDC(mem);
        if (!ok)
            return -1;
    }
    modMixBlt::PixelArray result;
    detail::TurnInto(source, dw, dh, angle, tone, result);
    detail::WriteTurned(destDC, dx, dy, dw, dh, angle, result);
    return 0;
}

} // namespace modTurn90
