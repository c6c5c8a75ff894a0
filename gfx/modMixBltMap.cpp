// Parallelogram and quadrilateral copying, and the smooth parallelogram mappings.
#include "gfx/modMixBlt.h"

#include "gfx/modMixBltPixels.h"
#include "platform/sys/Background.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace gdi;

namespace modMixBlt {

namespace {

using pixels::RoundHalfEven;
using pixels::WorkArray;

// Length of the edge from (xa, ya) to (xb, yb), rounded (halves to even).
int64_t EdgeLength(int32_t xa, int32_t ya, int32_t xb, int32_t yb)
{
    const double dx = double(xb) - xa, dy = double(yb) - ya;
    return int64_t(RoundHalfEven(std::sqrt(dx * dx + dy * dy)));
}

// The bounding box of a figure in a surface of size w x h, clipped to start no
// further out than `low` and to end on the surface's last column and row.
Box BoxOf(const int64_t (&xs)[4], const int64_t (&ys)[4], int64_t widen, int64_t low, int32_t w, int32_t h)
{
    int64_t minX = std::min({xs[0], xs[1], xs[2], xs[3]}) - widen;
    int64_t minY = std::min({ys[0], ys[1], ys[2], ys[3]}) - widen;
    int64_t maxX = std::max({xs[0], xs[1], xs[2], xs[3]}) + widen;
    int64_t maxY = std::max({ys[0], ys[1], ys[2], ys[3]}) + widen;
    minX = std::max(minX, low);
    minY = std::max(minY, low);
    maxX = std::min(maxX, int64_t(w) - 1);
    maxY = std::min(maxY, int64_t(h) - 1);
    const int64_t bw = maxX - minX + 1, bh = maxY - minY + 1;
    if (bw < 2 || bh < 2 || !gdi::SurfaceSizeAllowed(bw, bh))
        return Box{};
    return Box{int32_t(minX), int32_t(minY), int32_t(bw), int32_t(bh)};
}

// A memory context with the arrays of a mapping: the stretched source and
// the box of the destination. Deletes what it made.
class MapCycle {
public:
    explicit MapCycle(HDC reference) : reference_(reference), mem_(CreateCompatibleDC(reference)) {}
    ~MapCycle()
    {
        if (mem_)
            DeleteDC(mem_);
    }
    MapCycle(const MapCycle&) = delete;
    MapCycle& operator=(const MapCycle&) = delete;
    bool Ok() const { return mem_ != nullptr; }

    // Stretches the source rectangle to sw x sh in the given mode and reads it.
    bool ReadStretched(HDC src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sw, int32_t sh, int mode,
                       WorkArray& into)
    {
        return Read(sw, sh, into, [&] {
            SetStretchBltMode(mem_, mode);
            if (!pixels::Reachable(x, y) || !pixels::Reachable(w, h))
                return true; // nothing of the source can be on its surface
            return StretchBlt(mem_, 0, 0, sw, sh, src, x, y, w, h, SRCCOPY);
        });
    }
    // Copies a rectangle as it is and reads it.
    bool ReadPlain(HDC src, int32_t x, int32_t y, int32_t w, int32_t h, WorkArray& into)
    {
        return Read(w, h, into, [&] {
            if (pixels::Reachable(x, y))
                BitBlt(mem_, 0, 0, w, h, src, x, y, SRCCOPY);
            return true;
        });
    }

private:
    template <typename Draw> bool Read(int32_t w, int32_t h, WorkArray& into, Draw draw)
    {
        HBITMAP bitmap = CreateCompatibleBitmap(reference_, w, h);
        if (!bitmap)
            return false;
        HGDIOBJ previous = SelectObject(mem_, bitmap);
        bool ok = previous != nullptr;
        if (ok) {
            ok = draw();
            SelectObject(mem_, previous);
        }
        if (ok) {
            into.resize(size_t(w) * size_t(h));
            BITMAPINFO info = pixels::MakeHeader(w, h);
            const int rows =
                std::max(0, GetDIBits(mem_, bitmap, 0, UINT(h), into.data(), &info, DIB_RGB_COLORS));
            if (rows < h)
                std::fill(into.begin() + ptrdiff_t(rows) * w, into.end(), 0u);
        }
        DeleteObject(bitmap);
        return ok;
    }

    HDC reference_;
    HDC mem_;
};

int32_t WriteBox(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const WorkArray& from)
{
    const BITMAPINFO info = pixels::MakeHeader(w, h);
    return SetDIBitsToDevice(dst, x, y, UINT(w), UINT(h), 0, 0, 0, UINT(h), from.data(), &info,
                             DIB_RGB_COLORS);
}

// n * i / d rounded toward zero, for i = 0, 1, 2, ... in turn, added to a
// base: whole quotient and remainder carried from step to step instead of a
// division at each step (d > 0).
class Steps {
public:
    Steps() = default;
    Steps(int64_t base, int64_t n, int64_t d)
        : value_(base), quotient_((n < 0 ? -1 : 1) * (std::abs(n) / d)), carry_(n < 0 ? -1 : 1),
          remainderStep_(std::abs(n) % d), divisor_(d)
    {
    }
    int64_t Value() const { return value_; }
    void Next()
    {
        value_ += quotient_;
        remainder_ += remainderStep_;
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            value_ += carry_;
        }
    }

private:
    int64_t value_ = 0, quotient_ = 0, carry_ = 1;
    int64_t remainder_ = 0, remainderStep_ = 0, divisor_ = 1;
};

// The forward copy onto the quadrilateral p1 (upper left), p2 (upper right),
// p3 (lower left), p4 (lower right): source row j runs from the point j / SH
// of the way down the left edge to the point as far down the right edge, and
// its pixel i lies i / SW of the way along, every fraction rounded toward
// zero. Each pixel of the stretched source goes there and also to its right
// neighbour, column by column from the top, so that the later pixel stays
// where two meet.
int32_t ForwardCopy(HDC dst, const Box& box, HDC src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    int64_t SW, int64_t SH, int mode, const int64_t (&xs)[4], const int64_t (&ys)[4])
{
    if (box.bw < 2 || !gdi::SurfaceSizeAllowed(SW, SH))
        return 0;
    MapCycle cycle(dst);
    if (!cycle.Ok())
        return 0;
    WorkArray source, boxPixels;
    if (!cycle.ReadStretched(src, sx, sy, sw, sh, int32_t(SW), int32_t(SH), mode, source) ||
        !cycle.ReadPlain(dst, box.minX, box.minY, box.bw, box.bh, boxPixels))
        return 0;
    // Each row's walk along its length, in the box.
    struct RowWalk {
        Steps x, y;
    };
    std::vector<RowWalk> rows(static_cast<size_t>(SH));
    for (int64_t j = 0; j < SH; ++j) {
        const int64_t lx = xs[0] + ((xs[2] - xs[0]) * j) / SH, rx = xs[1] + ((xs[3] - xs[1]) * j) / SH;
        const int64_t ly = ys[0] + ((ys[2] - ys[0]) * j) / SH, ry = ys[1] + ((ys[3] - ys[1]) * j) / SH;
        rows[size_t(j)] = {Steps(lx - box.minX, rx - lx, SW), Steps(ly - box.minY, ry - ly, SW)};
    }
    const uint32_t* const sourceEnd = source.data() + size_t(SH) * size_t(SW);
    for (int64_t i = 0; i < SW; ++i) {
        const uint32_t* from = sourceEnd - SW + i; // row j = 0 is the array's last
        for (RowWalk& row : rows) {
            const int64_t px = row.x.Value(), py = row.y.Value();
            row.x.Next();
            row.y.Next();
            const uint32_t value = *from;
            from -= SW;
            if (px < 0 || px >= box.bw || py < 0 || py >= box.bh)
                continue;
            const size_t at = size_t((box.bh - 1 - py) * box.bw + px);
            boxPixels[at] = value;
            if (px + 1 < box.bw)
                boxPixels[at + 1] = value;
        }
    }
    WriteBox(dst, box.minX, box.minY, box.bw, box.bh, boxPixels);
    return 1;
}

// One channel of the bilinear mix of four samples, rounded to a byte.
inline uint32_t Bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, double wu, double wv,
                         int shift)
{
    auto ch = [shift](uint32_t px) { return double((px >> shift) & 0xFFu); };
    const double v =
        ((1 - wv) * ch(c11) + wv * ch(c10)) * (1 - wu) + ((1 - wv) * ch(c01) + wv * ch(c00)) * wu;
    return uint32_t(std::clamp(RoundHalfEven(v), 0.0, 255.0)) << shift;
}

inline uint32_t BilinearPixel(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, double wu, double wv,
                              uint32_t keep)
{
    return (keep & 0xFF000000u) | Bilinear(c00, c10, c01, c11, wu, wv, 0) |
           Bilinear(c00, c10, c01, c11, wu, wv, 8) | Bilinear(c00, c10, c01, c11, wu, wv, 16);
}

// The same mix in whole numbers: the weights of the first column and row in
// 1 / 65536, the result rounded halves to even.
inline uint32_t BilinearFixed(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint64_t wu,
                              uint64_t wv, uint32_t keep)
{
    const uint64_t w00 = wu * wv, w10 = (65536 - wu) * wv, w01 = wu * (65536 - wv),
                   w11 = (65536 - wu) * (65536 - wv);
    uint32_t result = keep & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint64_t v = ((c00 >> shift) & 0xFF) * w00 + ((c10 >> shift) & 0xFF) * w10 +
                           ((c01 >> shift) & 0xFF) * w01 + ((c11 >> shift) & 0xFF) * w11;
        uint64_t q = v >> 32;
        const uint64_t rest = v & 0xFFFFFFFFu;
        if (rest > 0x80000000u || (rest == 0x80000000u && (q & 1)))
            ++q;
        result |= uint32_t(std::min<uint64_t>(q, 255)) << shift;
    }
    return result;
}

// A weight of the mix in 1 / 65536.
inline uint64_t Weight(double w)
{
    return uint64_t(std::clamp(w * 65536.0 + 0.5, 0.0, 65536.0));
}

} // namespace

Box ParallelogramBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int64_t widen,
                     int64_t low, int32_t w, int32_t h)
{
    const int64_t x4 = int64_t(x2) + x3 - x1, y4 = int64_t(y2) + y3 - y1;
    return BoxOf({x1, x2, x3, x4}, {y1, y2, y3, y4}, widen, low, w, h);
}

// ================================================================ parallelogram and quadrilateral copying

int32_t ParallelogramBlt(HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         int32_t destW, int32_t destH, HDC src, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh)
{
    const Box box = ParallelogramBox(x1, y1, x2, y2, x3, y3, 0, -1, destW, destH);
    const int64_t SW = EdgeLength(x1, y1, x2, y2), SH = EdgeLength(x1, y1, x3, y3);
    const int64_t x4 = int64_t(x2) + x3 - x1, y4 = int64_t(y2) + y3 - y1;
    return ForwardCopy(dst, box, src, sx, sy, sw, sh, SW, SH, HALFTONE, {x1, x2, x3, x4}, {y1, y2, y3, y4});
}

int32_t QuadBlt(HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, int32_t destW, int32_t destH, HDC src, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh)
{
    const Box box = BoxOf({x1, x2, x3, x4}, {y1, y2, y3, y4}, 0, -1, destW, destH);
    const int64_t SW = std::max(EdgeLength(x1, y1, x2, y2), EdgeLength(x3, y3, x4, y4));
    const int64_t SH = std::max(EdgeLength(x1, y1, x3, y3), EdgeLength(x4, y4, x2, y2));
    return ForwardCopy(dst, box, src, sx, sy, sw, sh, SW, SH, COLORONCOLOR, {x1, x2, x3, x4},
                       {y1, y2, y3, y4});
}

// ================================================================ smooth parallelogram mapping

int32_t ParallelogramBltSmooth(HDC dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                               int32_t y3, int32_t destW, int32_t destH, HDC src, int32_t sx, int32_t sy,
                               int32_t sw, int32_t sh)
{
    const Box box = ParallelogramBox(x1, y1, x2, y2, x3, y3, 2, -1, destW, destH);
    if (box.bw < 2)
        return 0;
    const int64_t SW = EdgeLength(x1, y1, x2, y2), SH = EdgeLength(x1, y1, x3, y3);
    if (!gdi::SurfaceSizeAllowed(SW, SH))
        return 0; // a side of length 0 gives no picture to sample
    MapCycle cycle(dst);
    if (!cycle.Ok())
        return 0;
    WorkArray source, boxPixels;
    if (!cycle.ReadStretched(src, sx, sy, sw, sh, int32_t(SW), int32_t(SH), HALFTONE, source) ||
        !cycle.ReadPlain(dst, box.minX, box.minY, box.bw, box.bh, boxPixels))
        return 0;

    const double D = (double(x2) - x1) * (double(y3) - y1) - (double(x3) - x1) * (double(y2) - y1);
    if (D == 0)
        return 1; // a flat figure: nothing to draw
    const double a = (double(y3) - y1) * SW / D, b = (double(x1) - x3) * SW / D;
    const double c = (double(y1) - y2) * SH / D, d = (double(x2) - x1) * SH / D;

    for (int32_t i = 0; i < box.bw; ++i) {
        for (int32_t j = 0; j < box.bh; ++j) {
            const double dx = double(box.minX) - x1 + i, dy = double(box.minY) - y1 + j;
            const double u = dx * a + dy * b, v = dx * c + dy * d;
            // Beyond a band of one source pixel around the picture the background stays.
            if (!(u >= -1 && u <= double(SW) && v >= -1 && v <= double(SH)))
                continue;
            const int64_t uFloor = int64_t(std::floor(u)), uCeil = int64_t(std::ceil(u));
            const int64_t vFloor = int64_t(std::floor(v)), vCeil = int64_t(std::ceil(v));
            const double wu = 1 - std::abs(u - double(uFloor)), wv = 1 - std::abs(v - double(vFloor));
            uint32_t& target = boxPixels[size_t(box.bh - 1 - j) * size_t(box.bw) + size_t(i)];
            auto sample = [&](int64_t col, int64_t row) {
                if (col < 0 || col >= SW || row < 0 || row >= SH)
                    return target; // the background fades in
                return source[size_t((SH - 1 - row) * SW + col)];
            };
            target = BilinearPixel(sample(uFloor, vFloor), sample(uCeil, vFloor), sample(uFloor, vCeil),
                                   sample(uCeil, vCeil), wu, wv, target);
        }
    }
    WriteBox(dst, box.minX, box.minY, box.bw, box.bh, boxPixels);
    return 1;
}

bool UprightMapOf(int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                  int32_t y3, int32_t srcW, int32_t srcH, bool quarterTurn, UprightMap& map)
{
    if (!gdi::SurfaceSizeAllowed(w, h))
        return false;
    const Box box = ParallelogramBox(x1, y1, x2, y2, x3, y3, 0, 0, srcW, srcH);
    if (box.bw < 2)
        return false;
    const double s = double(quarterTurn ? h : w) / box.bw;
    const double SWd = RoundHalfEven(box.bw * s), SHd = RoundHalfEven(box.bh * s);
    if (!gdi::SurfaceSizeAllowed(int64_t(std::min(SWd, 1e9)), int64_t(std::min(SHd, 1e9))))
        return false;
    // The corners in the stretched box.
    auto move = [s](int32_t v, int32_t origin) { return int64_t(RoundHalfEven((double(v) - origin) * s)); };
    map.box = box;
    map.SW = int32_t(SWd);
    map.SH = int32_t(SHd);
    map.u1 = move(x1, box.minX), map.u2 = move(x2, box.minX), map.u3 = move(x3, box.minX);
    map.v1 = move(y1, box.minY), map.v2 = move(y2, box.minY), map.v3 = move(y3, box.minY);
    return true;
}

void DrawUpright(const UprightMap& map, const uint32_t* stretched, ptrdiff_t stretchedStride,
                 uint32_t* target, ptrdiff_t targetStride, int32_t w, int32_t h)
{
    const int64_t SW = map.SW, SH = map.SH;
    // The steps along a row, once; then row by row, writing along the rows.
    std::vector<double> stepU(static_cast<size_t>(w)), stepV(static_cast<size_t>(w));
    for (int32_t i = 0; i < w; ++i) {
        stepU[size_t(i)] = double((map.u2 - map.u1) * i) / w;
        stepV[size_t(i)] = double((map.v2 - map.v1) * i) / w;
    }
    for (int32_t j = 0; j < h; ++j) {
        const double uj = double((map.u3 - map.u1) * j) / h, vj = double((map.v3 - map.v1) * j) / h;
        uint32_t* out = target + j * targetStride;
        for (int32_t i = 0; i < w; ++i) {
            const double u = double(map.u1) + stepU[size_t(i)] + uj;
            const double v = double(map.v1) + stepV[size_t(i)] + vj;
            // Only where all four samples lie in the stretched box.
            if (!(u >= 0 && u <= double(SW - 1) && v >= 0 && v <= double(SH - 1)))
                continue;
            const double uFloor = std::floor(u), vFloor = std::floor(v);
            const int64_t col = int64_t(uFloor), row = int64_t(vFloor);
            const int64_t nextCol = col + (u > uFloor ? 1 : 0), nextRow = row + (v > vFloor ? 1 : 0);
            const uint32_t* rowAt = stretched + row * stretchedStride;
            const uint32_t* nextRowAt = stretched + nextRow * stretchedStride;
            out[i] = BilinearFixed(rowAt[col], rowAt[nextCol], nextRowAt[col], nextRowAt[nextCol],
                                   Weight(1 - (u - uFloor)), Weight(1 - (v - vFloor)), out[i]);
        }
    }
}

int32_t ParallelogramToRectBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t x1,
                               int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t srcW,
                               int32_t srcH, bool quarterTurn)
{
    UprightMap map;
    if (!UprightMapOf(w, h, x1, y1, x2, y2, x3, y3, srcW, srcH, quarterTurn, map))
        return 0;
    MapCycle cycle(dst);
    if (!cycle.Ok())
        return 0;
    WorkArray source, target;
    if (!cycle.ReadStretched(src, map.box.minX, map.box.minY, map.box.bw, map.box.bh, map.SW, map.SH,
                             HALFTONE, source) ||
        !cycle.ReadPlain(dst, x, y, w, h, target))
        return 0;
    // Both arrays hold their bottom row first.
    DrawUpright(map, source.data() + size_t(map.SH - 1) * size_t(map.SW), -ptrdiff_t(map.SW),
                target.data() + size_t(h - 1) * size_t(w), -ptrdiff_t(w), w, h);
    return WriteBox(dst, x, y, w, h, target) > 0 ? 1 : 0;
}

// ================================================================ column strips

bool StretchColumnsBlt(HDC dst, HDC src, const ColumnStrip* strips, size_t count)
{
    if (!IsValidDC(dst) || !IsValidDC(src) || (!strips && count > 0))
        return false;
    SIZE targetSize, sourceSize;
    if (!GetBitmapSize(dst->bitmap, &targetSize) || !GetBitmapSize(src->bitmap, &sourceSize))
        return false;
    if (SameSurface(dst, src))
        return false;
    if (dst->hasClip) {
        // Rare: the blits themselves honour the clip region.
        for (size_t i = 0; i < count; ++i) {
            const ColumnStrip& s = strips[i];
            StretchBlt(dst, s.x, s.y, s.w, s.h, src, s.x, s.sy, s.w, s.sh, SRCCOPY);
        }
        return true;
    }
    const PixelRows target(dst, RECT{0, 0, targetSize.cx, targetSize.cy});
    const ConstPixelRows source(src, RECT{0, 0, sourceSize.cx, sourceSize.cy});
    if (!target || !source)
        return false;
    const int32_t width = std::min(target.Width(), source.Width());
    // The rows the strips reach, in bands side by side on the cores; within
    // a band, strip after strip.
    int64_t reachTop = target.Height(), reachBottom = 0;
    for (size_t i = 0; i < count; ++i) {
        reachTop = std::min(reachTop, std::max<int64_t>(strips[i].y, 0));
        reachBottom = std::max(reachBottom, std::min<int64_t>(int64_t(strips[i].y) + strips[i].h, target.Height()));
    }
    if (reachBottom <= reachTop)
        return true;
    const int32_t bands = int32_t(std::clamp<int64_t>((reachBottom - reachTop) / 128, 1, sys::ParallelParts(8)));
    sys::RunInParallel(bands, [&](int32_t band) {
        const int64_t bandTop = reachTop + (reachBottom - reachTop) * band / bands;
        const int64_t bandBottom = reachTop + (reachBottom - reachTop) * (band + 1) / bands;
        for (size_t i = 0; i < count; ++i) {
            const ColumnStrip& s = strips[i];
            const int32_t left = std::max(s.x, 0);
            const int32_t right = int32_t(std::min<int64_t>(int64_t(s.x) + s.w, width));
            const int64_t top = std::max<int64_t>(s.y, bandTop);
            const int64_t bottom = std::min<int64_t>(int64_t(s.y) + s.h, bandBottom);
            if (s.h <= 0 || s.sh <= 0 || right <= left || bottom <= top)
                continue;
            // Source row of destination row `row` of the strip: (2 row + 1) sh / (2 h),
            // stepped from row to row by its quotient and remainder.
            const int64_t d = 2 * int64_t(s.h), step = 2 * int64_t(s.sh);
            const int64_t stepQ = step / d, stepR = step % d;
            const int64_t first = (2 * (top - s.y) + 1) * s.sh;
            int64_t q = first / d, r = first % d;
            for (int64_t y = top; y < bottom; ++y) {
                const int64_t sy = s.sy + q;
                if (sy >= 0 && sy < source.Height()) {
                    const uint32_t* in = source.Row(int32_t(sy));
                    uint32_t* out = target.Row(int32_t(y));
                    for (int32_t x = left; x < right; ++x)
                        out[x] = in[x];
                }
                q += stepQ;
                r += stepR;
                if (r >= d) {
                    r -= d;
                    ++q;
                }
            }
        }
    });
    return true;
}

} // namespace modMixBlt
