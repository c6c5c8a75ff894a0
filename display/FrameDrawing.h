#pragma once
// The few drawing steps that transition and animated-effect frames are made
// of, under the names the frame routines use: a plain copy, a stretch and a
// filled box on a device context, and the rounding of positions.

#include "platform/gdi/Gdi.h"
#include "platform/sys/Convert.h"

#include <cstdint>

namespace framedraw {

// The nearest whole number, halves to the even one.
inline int32_t Nearest(double v)
{
    return sys::CLng(v);
}

// copy (x, y, w, h) <- src (sx, sy), clipped to both surfaces.
inline bool Copy(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                 int32_t sy)
{
    return gdi::BitBlt(dst, x, y, w, h, src, sx, sy, gdi::SRCCOPY);
}

// stretch (x, y, w, h) <- src (sx, sy, sw, sh) in the destination's stretch
// mode; a negative source width mirrors.
inline bool Stretch(gdi::HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, gdi::HDC src, int32_t sx,
                    int32_t sy, int32_t sw, int32_t sh)
{
    return gdi::StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, gdi::SRCCOPY);
}

// A filled box from (left, top) to (right, bottom), both corners inside.
inline void FilledBox(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      gdi::HBRUSH brush)
{
    const gdi::RECT box{left, top, right + 1, bottom + 1};
    gdi::FillRect(dc, &box, brush);
}

} // namespace framedraw
