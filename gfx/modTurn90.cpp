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

template <bool Tone>
void Turn(const uint32_t* from, uint32_t* to, int32_t w, int32_t h, int32_t angle, const uint8_t* t)
{
    const size_t n = size_t(w) * size_t(h);
    if (angle == 180) {
        // Index i goes to n - 1 - i; pairs are swapped so this works in place too.
        for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
            const uint32_t a = from[i], b = from[j];
            to[i] = Map<Tone>(b, t);
            to[j] = Map<Tone>(a, t);
        }
        if (n % 2)
            to[n / 2] = Map<Tone>(from[n / 2], t);
        return;
    }
    if (!IsQuarter(angle)) {
        for (size_t i = 0; i < n; ++i)
            to[i] = Map<Tone>(from[i], t);
        return;
    }
    // Source row r (bottom-up), column c goes to row w - 1 - c, column r of
    // the h wide result after 90, and to row c, column h - 1 - r after 270.
    // Done in blocks that stay in the cache.
    constexpr int32_t kBlock = 64;
    const size_t stride = size_t(h);
    for (int32_t r0 = 0; r0 < h; r0 += kBlock) {
        const int32_t r1 = std::min(h, r0 + kBlock);
        for (int32_t c0 = 0; c0 < w; c0 += kBlock) {
            const int32_t c1 = std::min(w, c0 + kBlock);
            // Writes run along result rows; the reads of a block stay in the cache.
            for (int32_t c = c0; c < c1; ++c) {
                const uint32_t* column = from + size_t(c);
                uint32_t* out = angle == 90 ? to + size_t(w - 1 - c) * stride : to + size_t(c) * stride;
                if (angle == 90) {
                    for (int32_t r = r0; r < r1; ++r)
                        out[r] = Map<Tone>(column[size_t(r) * size_t(w)], t);
                } else {
                    for (int32_t r = r0; r < r1; ++r)
                        out[h - 1 - r] = Map<Tone>(column[size_t(r) * size_t(w)], t);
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

void TurnPixels(const uint32_t* from, uint32_t* to, int32_t w, int32_t h, int32_t angle,
                const ToneTable& tone)
{
    if (w < 1 || h < 1 || !from || !to)
        return;
    if (tone.active)
        Turn<true>(from, to, w, h, angle, tone.entry);
    else
        Turn<false>(from, to, w, h, angle, tone.entry);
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
