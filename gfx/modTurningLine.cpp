// Turning lines around rectangles and along polygons.
#include "gfx/modTurningLine.h"

#include "gfx/modMixBlt.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>

using namespace gdi;

namespace modTurningLine {

namespace {

constexpr int64_t kPeriod = 6; // 3 positions dash, 3 positions gap
constexpr int64_t kDash = 3;

int64_t FloorMod(int64_t a, int64_t m)
{
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// One side of the rectangle walked from its first corner: position p lies at
// (sx + dx * p, sy + dy * p) for p in 0..len - 1.
struct Side {
    int64_t sx, sy;
    int dx, dy;
    int64_t len;
};

// The positions [lo, hi) of a side whose pixels lie in 0..areaW - 1, 0..areaH - 1.
void VisibleRange(const Side& side, int64_t areaW, int64_t areaH, int64_t& lo, int64_t& hi)
{
    lo = 0;
    hi = side.len;
    auto cut = [&](int64_t start, int dir, int64_t area) {
        if (dir == 0) {
            if (start < 0 || start >= area)
                hi = lo; // the whole side lies outside
        } else if (dir > 0) {
            lo = std::max(lo, -start);
            hi = std::min(hi, area - start);
        } else {
            lo = std::max(lo, start - area + 1);
            hi = std::min(hi, start + 1);
        }
    };
    cut(side.sx, side.dx, areaW);
    cut(side.sy, side.dy, areaH);
}

} // namespace

namespace detail {

std::vector<DashPiece> DashPieces(int32_t phase, int32_t x, int32_t y, int32_t w, int32_t h, int32_t areaW,
                                  int32_t areaH)
{
    std::vector<DashPiece> pieces;
    if (w < 1 || h < 1)
        return pieces;
    const int64_t r = int64_t(x) + w - 1, b = int64_t(y) + h - 1;
    const Side sides[4] = {
        {x, y, 1, 0, int64_t(w) - 1},  // top, left to right
        {r, y, 0, 1, int64_t(h) - 1},  // right, top to bottom
        {r, b, -1, 0, int64_t(w) - 1}, // bottom, right to left
        {x, b, 0, -1, int64_t(h) - 1}, // left, bottom to top
    };
    int64_t start = 0; // path position of the side's first corner
    for (const Side& side : sides) {
        int64_t lo = 0, hi = 0;
        VisibleRange(side, std::max(0, areaW), std::max(0, areaH), lo, hi);
        if (lo < hi) {
            // The dash under (or the next one after) the first visible position.
            const int64_t first = start + lo;
            const int64_t k = FloorMod(first + phase, kPeriod);
            int64_t dash = k < kDash ? first - k : first + (kPeriod - k);
            for (; dash < start + hi; dash += kPeriod) {
                const int64_t a = std::max(dash, first) - start;
                const int64_t e = std::min(dash + kDash - 1, start + hi - 1) - start;
                if (a > e)
                    continue;
                // From the first pixel of the piece to the one behind its last.
                pieces.push_back({int32_t(side.sx + side.dx * a), int32_t(side.sy + side.dy * a),
                                  int32_t(side.sx + side.dx * (e + 1)),
                                  int32_t(side.sy + side.dy * (e + 1))});
            }
        }
        start += side.len;
    }
    return pieces;
}

FrameBox Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t areaW, int32_t areaH)
{
    auto limit = [](int64_t v, int32_t area) {
        return int32_t(std::clamp<int64_t>(v, -1, std::max(0, area)));
    };
    return {limit(x, areaW), limit(y, areaH), limit(int64_t(x) + w - 1, areaW),
            limit(int64_t(y) + h - 1, areaH)};
}

} // namespace detail

namespace {

// The parameter range [ta, tb] of the segment from (x0, y0) by (dx, dy) that
// lies inside the box; false when none does.
bool ClipSegment(double x0, double y0, double dx, double dy, double left, double top, double right,
                 double bottom, double& ta, double& tb)
{
    ta = 0;
    tb = 1;
    auto edge = [&](double p, double q) {
        // p * t <= q
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            ta = std::max(ta, t);
        else
            tb = std::min(tb, t);
        return ta <= tb;
    };
    return edge(-dx, x0 - left) && edge(dx, right - x0) && edge(-dy, y0 - top) && edge(dy, bottom - y0);
}

} // namespace

void DrawTurningLineDC(HDC hdc, int32_t width, int32_t height, int32_t phase, std::vector<int32_t>& xs,
                       std::vector<int32_t>& ys)
{
    if (xs.empty() || ys.empty())
        return;
    const size_t n = std::min(xs.size(), ys.size()) - 1;
    xs[0] = xs[n];
    ys[0] = ys[n];
    if (n < 1)
        return;

    // The polygon's bounding box, limited to the drawable area.
    int64_t minX = xs[1], maxX = xs[1], minY = ys[1], maxY = ys[1];
    for (size_t i = 2; i <= n; ++i) {
        minX = std::min<int64_t>(minX, xs[i]);
        maxX = std::max<int64_t>(maxX, xs[i]);
        minY = std::min<int64_t>(minY, ys[i]);
        maxY = std::max<int64_t>(maxY, ys[i]);
    }
    const int64_t left = std::max<int64_t>(minX, 0), right = std::min<int64_t>(maxX, int64_t(width) - 1);
    const int64_t top = std::max<int64_t>(minY, 0), bottom = std::min<int64_t>(maxY, int64_t(height) - 1);
    if (right < left || bottom < top)
        return;
    const int32_t bw = int32_t(right - left + 1), bh = int32_t(bottom - top + 1);

    modMixBlt::PixelArray pixels;
    BITMAPINFO header;
    int32_t lastIndex = 0;
    if (modMixBlt::ReadDIBPixels(hdc, int32_t(left), int32_t(top), bw, bh, pixels, header, lastIndex) < bh)
        return;

    int64_t c = phase;
    int64_t last = -1;      // index of the point before, -1 before the first one
    int64_t lastInside = 0; // index of the last point inside the box
    // A point outside the box takes the index of the last point inside, which
    // equals `last` from the second point on: only the very first point of
    // the walk can advance the counter without a pixel.
    auto skipOutside = [&]() {
        if (last == -1) {
            c = (c + 1) % kPeriod;
            last = lastInside;
        }
    };

    for (size_t i = 1; i <= n; ++i) {
        const int64_t x0 = xs[i - 1], y0 = ys[i - 1];
        const int64_t dx = int64_t(xs[i]) - x0, dy = int64_t(ys[i]) - y0;
        const double lenD = sys::RoundHalfEven(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
        const int64_t len = int64_t(lenD);
        if (len < 1)
            continue;

        // Only the points near the box can fall inside it; the margin covers
        // the rounding of the single-precision fraction.
        const double margin = 2.0 + (std::abs(double(dx)) + std::abs(double(dy))) / double(1 << 22);
        double ta = 0, tb = 0;
        int64_t j0 = 1, j1 = 0;
        if (ClipSegment(double(x0), double(y0), double(dx), double(dy), double(left) - margin,
                        double(top) - margin, double(right) + margin, double(bottom) + margin, ta, tb)) {
            j0 = std::max<int64_t>(1, int64_t(std::floor(ta * double(len))) - 1);
            j1 = std::min<int64_t>(len, int64_t(std::ceil(tb * double(len))) + 1);
        }
        if (j0 > j1) {
            skipOutside();
            continue;
        }
        if (j0 > 1)
            skipOutside();
        for (int64_t j = j0; j <= j1; ++j) {
            const float t = float(double(j) / double(len));
            const int64_t px = x0 + int64_t(sys::RoundHalfEven(double(t) * double(dx)));
            const int64_t py = y0 + int64_t(sys::RoundHalfEven(double(t) * double(dy)));
            const bool inside = px >= left && px <= right && py >= top && py <= bottom;
            const int64_t index = inside ? (bh - 1 - (py - top)) * bw + (px - left) : lastInside;
            if (index != last) {
                if (inside) {
                    uint32_t& pixel = pixels[size_t(index)];
                    pixel = (pixel & 0xFF000000u) | (c >= kDash ? 0x00FFFFFFu : 0u);
                }
                c = (c + 1) % kPeriod;
            }
            last = index;
            if (inside)
                lastInside = index;
        }
    }
    modMixBlt::WriteDIBPixels(hdc, int32_t(left), int32_t(top), bw, bh, pixels, header);
}

} // namespace modTurningLine
