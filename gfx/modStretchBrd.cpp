// Nine-region border stretching.
#include "gfx/modStretchBrd.h"

#include "platform/sys/Convert.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace gdi;

namespace modStretchBrd {

namespace {

// The destination sizes of two opposite borders: as in the source when both
// fit into the length, else shrunk in proportion (rounded, halves to even).
std::pair<int64_t, int64_t> BorderSizes(int64_t a, int64_t b, int64_t length)
{
    if (a + b <= length)
        return {a, b};
    const int64_t da = int64_t(sys::RoundHalfEven(double(a) / double(a + b) * double(length)));
    return {da, length - da};
}

// A region: destination and source rectangle, and whether it is drawn.
struct Region {
    bool drawn = false;
    int64_t x = 0, y = 0, w = 0, h = 0;
    int64_t sx = 0, sy = 0, sw = 0, sh = 0;
};

constexpr int kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3, kLeft = 4, kRight = 5, kTop = 6,
              kBottom = 7, kCentre = 8;

bool FitsInt(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The nine regions in drawing order. Negative borders count as 0. A region
// whose source or destination is empty, or whose numbers leave the 32-bit
// range, is not drawn.
std::array<Region, 9> NineRegions(int64_t x, int64_t y, int64_t W, int64_t H, int64_t SX, int64_t SY,
                                  int64_t SW, int64_t SH, int64_t L, int64_t T, int64_t R, int64_t B)
{
    std::array<Region, 9> regions{};
    if (W < 1 || H < 1)
        return regions;
    L = std::max<int64_t>(L, 0);
    T = std::max<int64_t>(T, 0);
    R = std::max<int64_t>(R, 0);
    B = std::max<int64_t>(B, 0);
    const auto [dL, dR] = BorderSizes(L, R, W);
    const auto [dT, dB] = BorderSizes(T, B, H);
    const bool midX = dL + dR < W, midY = dT + dB < H;
    auto set = [&](int i, bool drawn, int64_t rx, int64_t ry, int64_t rw, int64_t rh, int64_t sx, int64_t sy,
                   int64_t sw, int64_t sh) {
        Region& r = regions[i];
        r = Region{drawn, rx, ry, rw, rh, sx, sy, sw, sh};
        r.drawn = drawn && rw >= 1 && rh >= 1 && sw >= 1 && sh >= 1 && FitsInt(rx) && FitsInt(ry) &&
                  FitsInt(rx + rw) && FitsInt(ry + rh) && FitsInt(sx) && FitsInt(sy) && FitsInt(sx + sw) &&
                  FitsInt(sy + sh);
    };
    const int64_t rightX = x + W - dR, bottomY = y + H - dB;
    const int64_t srcRight = SX + SW - R, srcBottom = SY + SH - B;
    const int64_t midW = W - dL - dR, midH = H - dT - dB;
    const int64_t srcMidW = SW - L - R, srcMidH = SH - T - B;
    set(kTopLeft, dL >= 1 && dT >= 1, x, y, dL, dT, SX, SY, L, T);
    set(kTopRight, dR >= 1 && dT >= 1, rightX, y, dR, dT, srcRight, SY, R, T);
    set(kBottomLeft, dL >= 1 && dB >= 1, x, bottomY, dL, dB, SX, srcBottom, L, B);
    set(kBottomRight, dR >= 1 && dB >= 1, rightX, bottomY, dR, dB, srcRight, srcBottom, R, B);
    set(kLeft, midY && dL >= 1, x, y + dT, dL, midH, SX, SY + T, L, srcMidH);
    set(kRight, midY && dR >= 1, rightX, y + dT, dR, midH, srcRight, SY + T, R, srcMidH);
    set(kTop, midX && dT >= 1, x + dL, y, midW, dT, SX + L, SY, srcMidW, T);
    set(kBottom, midX && dB >= 1, x + dL, bottomY, midW, dB, SX + L, srcBottom, srcMidW, B);
    set(kCentre, midX && midY, x + dL, y + dT, midW, midH, SX + L, SY + T, srcMidW, srcMidH);
    return regions;
}

// The tiles along one direction that can show on a surface: tiles c = first
// .. last of a run of `length` pixels at `origin`, laid from its start or
// its end, within [0, limit) of the surface.
struct TileSpan {
    int64_t first = 1;
    int64_t last = 0;
};

int64_t CeilDiv(int64_t a, int64_t b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -CeilDiv(-a, b);
}

TileSpan VisibleTiles(int64_t origin, int64_t length, int64_t tile, bool fromEnd, int64_t limit)
{
    const int64_t count = CeilDiv(length, tile);
    const int64_t lo = std::max<int64_t>(0, -origin);
    const int64_t hi = std::min<int64_t>(length, limit - origin);
    if (lo >= hi)
        return {1, 0};
    TileSpan span;
    if (!fromEnd) {
        span.first = FloorDiv(lo, tile) + 1;
        span.last = CeilDiv(hi, tile);
    } else {
        span.first = FloorDiv(length - hi, tile) + 1;
        span.last = CeilDiv(length - lo, tile);
    }
    span.first = std::max<int64_t>(span.first, 1);
    span.last = std::min(span.last, count);
    return span;
}

// Tile c of a run: its length, the offset into the source tile and the
// offset of its place in the run.
struct Tile {
    int64_t length, sourceOffset, offset;
};

Tile TileAt(int64_t c, int64_t length, int64_t tile, bool fromEnd)
{
    Tile t{tile, 0, 0};
    const int64_t over = c * tile - length;
    if (over > 0) {
        t.length = tile - over;
        if (fromEnd)
            t.sourceOffset = over;
    }
    t.offset = fromEnd ? length - (c - 1) * tile - t.length : (c - 1) * tile;
    return t;
}

// Width and height of the surface selected into a context (-1 without one).
std::pair<int64_t, int64_t> SurfaceSize(HDC dc)
{
    SIZE size;
    if (!GetBitmapSize(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), &size))
        return {-1, -1};
    return {size.cx, size.cy};
}

} // namespace

// ---------------------------------------------------------------- between device contexts

void StretchBorderDC(HDC destDC, int32_t x, int32_t y, int32_t W, int32_t H, HDC srcDC, int32_t SX,
                     int32_t SY, int32_t SW, int32_t SH, int32_t L, int32_t T, int32_t R, int32_t B,
                     DWORD rop, bool drawCentre)
{
    const auto regions = NineRegions(x, y, W, H, SX, SY, SW, SH, L, T, R, B);
    for (int i = 0; i < 9; ++i) {
        const Region& r = regions[i];
        if (!r.drawn || (i == kCentre && !drawCentre))
            continue;
        StretchBlt(destDC, int(r.x), int(r.y), int(r.w), int(r.h), srcDC, int(r.sx), int(r.sy), int(r.sw),
                   int(r.sh), rop);
    }
}

// ---------------------------------------------------------------- from a picture

namespace detail {

void PaintBorderPicture(const Painter& target, int32_t x, int32_t y, int32_t W, int32_t H,
                        const gdi::Picture* picture, int32_t SX, int32_t SY, int32_t SW, int32_t SH,
                        int32_t L, int32_t T, int32_t R, int32_t B, DWORD rop, int32_t modeLeft,
                        int32_t modeTop, int32_t modeRight, int32_t modeBottom, int32_t modeCentre)
{
    if (!picture)
        return;
    const auto regions = NineRegions(x, y, W, H, SX, SY, SW, SH, L, T, R, B);
    int32_t modes[9] = {0, 0, 0, 0, modeLeft, modeRight, modeTop, modeBottom, modeCentre};
    for (int i = 0; i < 9; ++i) {
        const Region& r = regions[i];
        if (!r.drawn)
            continue;
        const int32_t rx = int32_t(r.x), ry = int32_t(r.y), rw = int32_t(r.w), rh = int32_t(r.h);
        const int32_t sx = int32_t(r.sx), sy = int32_t(r.sy), sw = int32_t(r.sw), sh = int32_t(r.sh);
        if (i < kLeft)
            PaintRegion(target, rx, ry, rw, rh, picture, sx, sy, sw, sh, rop, false);
        else if (modes[i] == RegionStretch)
            PaintRegion(target, rx, ry, rw, rh, picture, sx, sy, sw, sh, rop, true);
        else
            TileRegion(target, rx, ry, rw, rh, picture, sx, sy, sw, sh, rop, modes[i]);
    }
}

void PaintRegion(const Painter& target, int32_t x, int32_t y, int32_t w, int32_t h,
                 const gdi::Picture* picture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, DWORD rop,
                 bool twoStep)
{
    // An empty source or destination paints nothing.
    if (!picture || !target.paint || w < 1 || h < 1 || sw < 1 || sh < 1)
        return;
    int64_t kx = 0, ky = 0;
    if (twoStep) {
        kx = w / (3 * int64_t(sw));
        ky = h / (3 * int64_t(sh));
    }
    if (kx < 2 && ky < 2) {
        target.paint(picture->Handle(), x, y, w, h, sx, sy, sw, sh, rop);
        return;
    }
    // Enlarged by a whole factor first, then stretched within the target.
    const int32_t mw = kx >= 2 ? int32_t(sw * kx) : w;
    const int32_t mh = ky >= 2 ? int32_t(sh * ky) : h;
    target.paint(picture->Handle(), x, y, mw, mh, sx, sy, sw, sh, SRCCOPY);
    StretchBlt(target.dc, x, y, w, h, target.dc, x, y, mw, mh, SRCCOPY);
}

void TileRegion(const Painter& target, int32_t x, int32_t y, int32_t w, int32_t h,
                const gdi::Picture* picture, int32_t sx, int32_t sy, int32_t sw, int32_t sh, DWORD rop,
                int32_t mode)
{
    // A tile below one pixel would never fill the region: nothing is painted.
    if (mode == RegionNone || !picture || !target.paint || w < 1 || h < 1 || sw < 1 || sh < 1)
        return;
    const bool fromRight = mode == RegionTileRight || mode == RegionTileRightUp;
    const bool fromBottom = mode == RegionTileRightUp || mode == RegionTileUp;
    // Only tiles that can show on the target's surface are painted, so a
    // huge region costs no more than the surface.
    const auto [surfaceW, surfaceH] = SurfaceSize(target.dc);
    if (surfaceW < 1 || surfaceH < 1)
        return;
    const TileSpan rows = VisibleTiles(y, h, sh, fromBottom, surfaceH);
    const TileSpan columns = VisibleTiles(x, w, sw, fromRight, surfaceW);
    for (int64_t r = rows.first; r <= rows.last; ++r) {
        const Tile row = TileAt(r, h, sh, fromBottom);
        for (int64_t c = columns.first; c <= columns.last; ++c) {
            const Tile column = TileAt(c, w, sw, fromRight);
            if (column.length < 1 || row.length < 1)
                continue;
            target.paint(picture->Handle(), int32_t(x + column.offset), int32_t(y + row.offset),
                         int32_t(column.length), int32_t(row.length), int32_t(sx + column.sourceOffset),
                         int32_t(sy + row.sourceOffset), int32_t(column.length), int32_t(row.length), rop);
        }
    }
}

} // namespace detail

} // namespace modStretchBrd
