// Lines, shapes, draw modes, 3-D edges, frame controls and system colours.
//
// Every shape becomes horizontal runs of pixels on rows; each pixel of a
// shape is touched once, with the context's draw mode, and only the rows and
// columns on the drawable area are ever computed, so coordinates far off the
// surface cost nothing and cannot overflow.
#include "platform/gdi/GdiInternal.h"

#include "platform/gdi/BlendRows.h"
#include "platform/gdi/WideLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

using Wide = __int128;

// ---------------------------------------------------------------- paint

// What pixels are painted with: one colour, or a brush whose colour depends
// on the place. Hatch gaps take the background colour in the opaque
// background mode and are left alone in the transparent one.
struct Paint {
    int style = BS_SOLID; // BS_SOLID, BS_NULL, BS_HATCHED or BS_PATTERN
    uint32_t color = kOpaque;
    uint32_t back = kOpaque;
    bool opaque = true;
    int hatch = 0;
    const QImage* pattern = nullptr;
    POINT origin;

    static Paint Solid(COLORREF c)
    {
        Paint p;
        p.color = ColorToPixel(c);
        return p;
    }
    static Paint Null()
    {
        Paint p;
        p.style = BS_NULL;
        return p;
    }
    static Paint Of(const Brush* brush, const Dc& dc)
    {
        if (!brush)
            return Null();
        Paint p = Solid(brush->color);
        p.style = brush->style;
        p.back = ColorToPixel(dc.bkColor);
        p.opaque = dc.bkMode != TRANSPARENT;
        p.hatch = brush->hatch;
        p.origin = dc.brushOrigin;
        if (p.style == BS_PATTERN) {
            if (brush->pattern.isNull() || brush->pattern.format() != QImage::Format_RGB32)
                p.style = BS_SOLID;
            else
                p.pattern = &brush->pattern;
        }
        if (p.style < BS_SOLID || p.style > BS_PATTERN)
            p.style = BS_SOLID;
        return p;
    }
    bool None() const { return style == BS_NULL; }
    // Whether a hatch line passes through a pixel.
    bool OnHatch(int x, int y) const { return gdi::OnHatch(hatch, x, y, origin); }
};

// One row of pixels combined with a source by a draw mode.
template <typename Src, typename Op> inline void RunOp(uint32_t* d, int n, const Src& src, Op op)
{
    for (int i = 0; i < n; ++i)
        d[i] = op(src(i), d[i]) | kOpaque;
}

// One row painted in one colour, the commonest draw of all.
GDI_WIDE_LOOP void FillRow(uint32_t* d, int n, uint32_t colour)
{
    std::fill_n(d, n, colour | kOpaque);
}

template <typename Src> void Combine(int rop, uint32_t* d, int n, const Src& src)
{
    switch (rop) {
    case R2_BLACK:
        return RunOp(d, n, src, [](uint32_t, uint32_t) { return 0u; });
    case R2_NOTMERGEPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return ~(p | q); });
    case R2_MASKNOTPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return ~p & q; });
    case R2_NOTCOPYPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t) { return ~p; });
    case R2_MASKPENNOT:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return p & ~q; });
    case R2_NOT:
        return RunOp(d, n, src, [](uint32_t, uint32_t q) { return ~q; });
    case R2_XORPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return p ^ q; });
    case R2_NOTMASKPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return ~(p & q); });
    case R2_MASKPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return p & q; });
    case R2_NOTXORPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return ~(p ^ q); });
    case R2_NOP:
        return;
    case R2_MERGENOTPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return ~p | q; });
    case R2_MERGEPENNOT:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return p | ~q; });
    case R2_MERGEPEN:
        return RunOp(d, n, src, [](uint32_t p, uint32_t q) { return p | q; });
    case R2_WHITE:
        return RunOp(d, n, src, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    default:
        return RunOp(d, n, src, [](uint32_t p, uint32_t) { return p; });
    }
}

// ---------------------------------------------------------------- canvas

// The drawable area of a context (surface bounds and clip region) with a
// draw mode: writes runs of pixels, cut to the area.
class Canvas {
public:
    Canvas(Dc& dc, int rop) : image_(dc.Surface()), rop_(rop)
    {
        bits_ = reinterpret_cast<uint8_t*>(image_.bits());
        stride_ = image_.bytesPerLine();
        SetArea(dc.DrawableRegion());
    }
    // Draws only inside a region as well.
    void Restrict(const QRegion& region) { SetArea(area_.intersected(region)); }
    const QRect& Bounds() const { return bounds_; }
    const std::vector<QRect>& Rects() const { return rects_; }
    bool Idle() const { return rects_.empty() || rop_ == R2_NOP || !bits_; }

    // Paints the pixels x0..x1 (inclusive) of row y.
    void Span(int64_t y, int64_t x0, int64_t x1, const Paint& paint)
    {
        if (Idle() || paint.None() || x0 > x1 || y < bounds_.top() || y > bounds_.bottom() ||
            x1 < bounds_.left() || x0 > bounds_.right())
            return;
        const int row = int(y);
        auto it = std::lower_bound(rects_.begin(), rects_.end(), row,
                                   [](const QRect& r, int v) { return r.bottom() < v; });
        for (; it != rects_.end() && it->top() <= row; ++it) {
            const int a = int(std::max<int64_t>(x0, it->left()));
            const int b = int(std::min<int64_t>(x1, it->right()));
            if (a <= b)
                Put(row, a, b, paint);
        }
    }

private:
    void SetArea(const QRegion& region)
    {
        area_ = region;
        rects_.assign(region.begin(), region.end());
        bounds_ = region.boundingRect();
    }
    void Put(int y, int x0, int x1, const Paint& paint)
    {
        uint32_t* d = reinterpret_cast<uint32_t*>(bits_ + qsizetype(y) * stride_) + x0;
        const int n = x1 - x0 + 1;
        switch (paint.style) {
        case BS_HATCHED:
            if (paint.opaque) {
                Combine(rop_, d, n,
                        [&](int i) { return paint.OnHatch(x0 + i, y) ? paint.color : paint.back; });
            } else {
                // Only the hatch lines are painted.
                for (int i = 0; i < n;) {
                    if (!paint.OnHatch(x0 + i, y)) {
                        ++i;
                        continue;
                    }
                    int j = i + 1;
                    while (j < n && paint.OnHatch(x0 + j, y))
                        ++j;
                    const uint32_t c = paint.color;
                    Combine(rop_, d + i, j - i, [c](int) { return c; });
                    i = j;
                }
            }
            return;
        case BS_PATTERN: {
            const QImage& tile = *paint.pattern;
            const uint32_t* line = reinterpret_cast<const uint32_t*>(
                tile.constScanLine(Mod(int64_t(y) - paint.origin.y, tile.height())));
            const int w = tile.width();
            const int start = Mod(int64_t(x0) - paint.origin.x, w);
            Combine(rop_, d, n, [&](int i) { return line[(start + i) % w] | kOpaque; });
            return;
        }
        default: {
            const uint32_t c = paint.color;
            if (rop_ == R2_COPYPEN)
                return FillRow(d, n, c);
            Combine(rop_, d, n, [c](int) { return c; });
            return;
        }
        }
    }

    QImage& image_;
    int rop_;
    uint8_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRegion area_;
    std::vector<QRect> rects_;
    QRect bounds_;
};

// ---------------------------------------------------------------- pens

// A pen as drawn: nothing, a 1-pixel (cosmetic) pen with an optional dash
// pattern, or a wide pen centred on the path with round ends and joins.
struct PenSpec {
    enum Kind { None, Thin, Thick } kind = None;
    Paint ink;
    Paint gap = Paint::Null(); // dash gaps: the background colour when opaque
    uint32_t dashMask = 0;     // bit i set: pixel i of the period is ink
    int period = 0;            // 0: solid
    int width = 1;
    bool insideFrame = false;

    bool Ink(int64_t index) const { return period == 0 || (dashMask >> Mod(index, period)) & 1u; }
};

PenSpec PenOf(const Dc& dc)
{
    PenSpec look;
    const Pen* pen = dc.pen;
    if (!pen || pen->style == PS_NULL)
        return look;
    look.ink = Paint::Solid(pen->color);
    look.width = std::max(1, pen->width);
    look.kind = look.width > 1 ? PenSpec::Thick : PenSpec::Thin;
    look.insideFrame = pen->style == PS_INSIDEFRAME;
    // Styled pens are cosmetic patterns; wider styled pens draw solid.
    static const std::array<std::vector<int>, 4> patterns = {std::vector<int>{18, 6}, std::vector<int>{3, 3},
                                                             std::vector<int>{9, 6, 3, 6},
                                                             std::vector<int>{9, 3, 3, 3, 3, 3}};
    if (look.kind == PenSpec::Thin && pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT) {
        int at = 0;
        bool ink = true;
        for (int run : patterns[size_t(pen->style - PS_DASH)]) {
            for (int i = 0; i < run; ++i, ++at)
                if (ink)
                    look.dashMask |= 1u << at;
            ink = !ink;
        }
        look.period = at;
        if (dc.bkMode != TRANSPARENT)
            look.gap = Paint::Solid(dc.bkColor);
    }
    return look;
}

// ---------------------------------------------------------------- 1-pixel lines

Wide CeilDiv(Wide a, Wide b) // b > 0
{
    Wide q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return q;
}

// Octants 1..8 as the classic line drawing counts them (y down).
int Octant(int64_t dx, int64_t dy)
{
    if (dy > 0) {
        if (dx > 0)
            return dx > dy ? 1 : 2;
        return -dx > dy ? 4 : 3;
    }
    if (dx < 0)
        return -dx > -dy ? 5 : 6;
    return dx > -dy ? 8 : 7;
}

// Visits the pixels of a 1-pixel line from (x0, y0) to (x1, y1), end pixel
// left out, as runs on rows: fn(y, xFirst, count, xStep, index) with index
// the position of the run's first pixel along the line. Only pixels inside
// bounds are visited; the line's pixels are those of the classic Bresenham
// walk with its direction bias, so a line and its reverse share their inner
// pixels.
template <typename Fn>
void LinePixels(const QRect& bounds, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Fn fn)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t len = std::max(adx, ady);
    if (len == 0 || bounds.isEmpty())
        return;
    const int bit = Octant(dx, dy) - 1;
    const bool xMajor = (0x99 >> bit) & 1;
    const int bias = (0xB4 >> bit) & 1;
    const int xInc = ((0xC3 >> bit) & 1) ? 1 : -1;
    const int yInc = ((0x0F >> bit) & 1) ? 1 : -1;
    const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int64_t majStart = xMajor ? x0 : y0, minStart = xMajor ? y0 : x0;
    const int majInc = xMajor ? xInc : yInc, minInc = xMajor ? yInc : xInc;
    const int64_t majLo = xMajor ? bounds.left() : bounds.top();
    const int64_t majHi = xMajor ? bounds.right() : bounds.bottom();
    const int64_t minLo = xMajor ? bounds.top() : bounds.left();
    const int64_t minHi = xMajor ? bounds.bottom() : bounds.right();

    // Minor-axis offset of pixel k: ceil((2k minor - major + bias) / (2 major)).
    auto offset = [&](int64_t k) -> int64_t {
        return int64_t(CeilDiv(Wide(2) * k * minor - major + bias, Wide(2) * major));
    };
    int64_t kLo = 0, kHi = len - 1;
    if (majInc > 0) {
        kLo = std::max(kLo, majLo - majStart);
        kHi = std::min(kHi, majHi - majStart);
    } else {
        kLo = std::max(kLo, majStart - majHi);
        kHi = std::min(kHi, majStart - majLo);
    }
    if (kLo > kHi)
        return;
    const int64_t sLo = minInc > 0 ? minLo - minStart : minStart - minHi;
    const int64_t sHi = minInc > 0 ? minHi - minStart : minStart - minLo;
    // The offset never decreases along the line: search the visible part.
    {
        int64_t lo = kLo, hi = kHi + 1;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (offset(mid) >= sLo)
                hi = mid;
            else
                lo = mid + 1;
        }
        kLo = lo;
        lo = kLo, hi = kHi + 1;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (offset(mid) > sHi)
                hi = mid;
            else
                lo = mid + 1;
        }
        kHi = lo - 1;
    }
    if (kLo > kHi)
        return;

    int64_t s = offset(kLo);
    int64_t err = int64_t(Wide(2) * (kLo + 1) * minor - major - Wide(2) * major * s);
    const int64_t stepSame = 2 * minor, stepNext = 2 * minor - 2 * major;
    if (xMajor) {
        // Runs of pixels on one row.
        int64_t runStart = kLo;
        int64_t runS = s;
        for (int64_t k = kLo; k <= kHi; ++k) {
            if (s != runS) {
                fn(minStart + runS * minInc, majStart + runStart * majInc, k - runStart, majInc, runStart);
                runStart = k;
                runS = s;
            }
            if (err + bias > 0) {
                ++s;
                err += stepNext;
            } else {
                err += stepSame;
            }
        }
        fn(minStart + runS * minInc, majStart + runStart * majInc, kHi + 1 - runStart, majInc, runStart);
    } else {
        for (int64_t k = kLo; k <= kHi; ++k) {
            fn(majStart + k * majInc, minStart + s * minInc, 1, 1, k);
            if (err + bias > 0) {
                ++s;
                err += stepNext;
            } else {
                err += stepSame;
            }
        }
    }
}

// A run of pen pixels on a row, for drawing and for keeping fills off the outline.
struct PenRun {
    int64_t y;
    int64_t x0;
    int64_t x1;
    bool ink;
};

// The pixels of a 1-pixel polyline (each segment without its last pixel),
// with the dash pattern running on from segment to segment.
std::vector<PenRun> ThinPolyline(const QRect& bounds, const PenSpec& pen, const POINT* points, int count,
                                 bool closed)
{
    std::vector<PenRun> runs;
    int64_t dash = 0;
    auto segment = [&](const POINT& a, const POINT& b) {
        LinePixels(bounds, a.x, a.y, b.x, b.y, [&](int64_t y, int64_t x, int64_t n, int step, int64_t k) {
            if (pen.period == 0) {
                const int64_t last = x + (n - 1) * step;
                runs.push_back(PenRun{y, std::min(x, last), std::max(x, last), true});
                return;
            }
            for (int64_t i = 0; i < n; ++i) {
                const bool ink = pen.Ink(dash + k + i);
                if (ink || !pen.gap.None())
                    runs.push_back(PenRun{y, x + i * step, x + i * step, ink});
            }
        });
        const int64_t len = std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y));
        dash = pen.period ? Mod(dash + len, pen.period) : 0;
    };
    for (int i = 0; i + 1 < count; ++i)
        segment(points[i], points[i + 1]);
    if (closed && count > 1)
        segment(points[count - 1], points[0]);
    return runs;
}

void DrawRuns(Canvas& canvas, const PenSpec& pen, const std::vector<PenRun>& runs)
{
    for (const PenRun& r : runs)
        canvas.Span(r.y, r.x0, r.x1, r.ink ? pen.ink : pen.gap);
}

// ---------------------------------------------------------------- row intervals

struct Interval {
    int64_t a; // first pixel
    int64_t b; // last pixel
};

void MergeIntervals(std::vector<Interval>& v)
{
    std::sort(v.begin(), v.end(), [](const Interval& p, const Interval& q) { return p.a < q.a; });
    size_t out = 0;
    for (const Interval& i : v) {
        if (i.a > i.b)
            continue;
        if (out > 0 && i.a <= v[out - 1].b + 1)
            v[out - 1].b = std::max(v[out - 1].b, i.b);
        else
            v[out++] = i;
    }
    v.resize(out);
}

// Paints the parts of [a, b] that none of the (merged, sorted) holes covers.
void SpanExcept(Canvas& canvas, int64_t y, int64_t a, int64_t b, const std::vector<Interval>& holes,
                const Paint& paint)
{
    for (const Interval& h : holes) {
        if (h.b < a)
            continue;
        if (h.a > b)
            break;
        if (h.a > a)
            canvas.Span(y, a, h.a - 1, paint);
        a = h.b + 1;
        if (a > b)
            return;
    }
    canvas.Span(y, a, b, paint);
}

// Pixel columns from a real interval, kept near the drawable area so huge
// values stay in range.
bool PixelRange(double lo, double hi, const QRect& bounds, int64_t& a, int64_t& b)
{
    const double left = bounds.left() - 2.0, right = bounds.right() + 2.0;
    lo = std::clamp(lo, left, right);
    hi = std::clamp(hi, left, right);
    a = int64_t(std::ceil(lo));
    b = int64_t(std::floor(hi));
    return a <= b;
}

// Samples are taken a hair right of and below pixel centres, so a wide pen
// of even width covers one pixel more above and left of its path than below
// and right, as the classic wide pens do.
constexpr double kNudge = 1.0 / 4096;

// ---------------------------------------------------------------- wide lines

struct Segment {
    double ax, ay, bx, by;
};

// Cuts a segment to a box (Liang-Barsky); false when nothing is left.
bool ClipSegment(long double x0, long double y0, long double x1, long double y1, long double left,
                 long double top, long double right, long double bottom, Segment& out)
{
    long double t0 = 0, t1 = 1;
    const long double dx = x1 - x0, dy = y1 - y0;
    auto edge = [&](long double p, long double q) {
        if (p == 0)
            return q >= 0;
        const long double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, x0 - left) || !edge(dx, right - x0) || !edge(-dy, y0 - top) || !edge(dy, bottom - y0))
        return false;
    out = Segment{double(x0 + t0 * dx), double(y0 + t0 * dy), double(x0 + t1 * dx), double(y0 + t1 * dy)};
    return true;
}

// The set of X with lower <= coef * X <= upper, cut into [lo, hi].
bool LinearRange(double coef, double lower, double upper, double& lo, double& hi)
{
    if (coef == 0)
        return lower <= 0 && 0 <= upper;
    double a = lower / coef, b = upper / coef;
    if (coef < 0)
        std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

// Where row Y meets the points within h of a segment (a capsule).
bool CapsuleRow(const Segment& s, double h, double Y, double& lo, double& hi)
{
    lo = INFINITY;
    hi = -INFINITY;
    for (const auto& [cx, cy] : {std::pair{s.ax, s.ay}, std::pair{s.bx, s.by}}) {
        const double d = Y - cy;
        if (std::abs(d) <= h) {
            const double r = std::sqrt(h * h - d * d);
            lo = std::min(lo, cx - r);
            hi = std::max(hi, cx + r);
        }
    }
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
        const double len = std::sqrt(len2);
        const double ry = Y - s.ay;
        double a = -INFINITY, b = INFINITY;
        // Along the segment: 0 <= (X - ax) dx + ry dy <= len2.
        // Across it: |(X - ax) dy - ry dx| <= h len.
        if (LinearRange(dx, -ry * dy + s.ax * dx, len2 - ry * dy + s.ax * dx, a, b) &&
            LinearRange(dy, ry * dx + s.ax * dy - h * len, ry * dx + s.ax * dy + h * len, a, b)) {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
    return lo <= hi;
}

// Draws a wide polyline (round ends and joins) as the union of its segments'
// capsules; fills the polygon's inside first when fill rows are given.
class ThickOutline {
public:
    ThickOutline(const QRect& bounds, const PenSpec& pen, const POINT* points, int count, bool closed)
        : bounds_(bounds), h_(pen.width / 2.0)
    {
        const long double margin = h_ + 2;
        auto add = [&](const POINT& a, const POINT& b) {
            Segment s;
            if (ClipSegment(a.x, a.y, b.x, b.y, bounds.left() - margin, bounds.top() - margin,
                            bounds.right() + margin, bounds.bottom() + margin, s))
                segments_.push_back(s);
        };
        for (int i = 0; i + 1 < count; ++i)
            add(points[i], points[i + 1]);
        if (closed && count > 1)
            add(points[count - 1], points[0]);
        if (count == 1)
            add(points[0], points[0]);
        for (const Segment& s : segments_) {
            top_ = std::min(top_, std::min(s.ay, s.by) - h_);
            bottom_ = std::max(bottom_, std::max(s.ay, s.by) + h_);
        }
    }
    int64_t FirstRow() const { return std::max<int64_t>(bounds_.top(), int64_t(std::floor(top_))); }
    int64_t LastRow() const { return std::min<int64_t>(bounds_.bottom(), int64_t(std::ceil(bottom_))); }
    // The pen's pixels on a row, merged.
    const std::vector<Interval>& Row(int64_t y)
    {
        row_.clear();
        const double Y = double(y) + kNudge;
        for (const Segment& s : segments_) {
            double lo, hi;
            int64_t a, b;
            if (CapsuleRow(s, h_, Y, lo, hi) && PixelRange(lo - kNudge, hi - kNudge, bounds_, a, b))
                row_.push_back(Interval{a, b});
        }
        MergeIntervals(row_);
        return row_;
    }

private:
    QRect bounds_;
    double h_;
    std::vector<Segment> segments_;
    std::vector<Interval> row_;
    double top_ = INFINITY, bottom_ = -INFINITY;
};

// ---------------------------------------------------------------- polygons

// The inside of a polygon on a row: pixel x is inside when the point (x, y)
// is, with left and top edges inside and right and bottom edges outside.
void PolygonRow(const POINT* points, int count, bool winding, int64_t y, std::vector<Interval>& out)
{
    struct Cross {
        int64_t x; // first pixel right of the crossing
        int dir;
    };
    std::vector<Cross> crosses;
    for (int i = 0; i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        if (p.y == q.y)
            continue;
        const bool down = q.y > p.y;
        const POINT& u = down ? p : q; // upper end
        const POINT& v = down ? q : p;
        if (y < u.y || y >= v.y)
            continue;
        const Wide num = Wide(u.x) * (int64_t(v.y) - u.y) + Wide(y - u.y) * (int64_t(v.x) - u.x);
        const Wide x = CeilDiv(num, Wide(int64_t(v.y) - u.y));
        crosses.push_back(Cross{int64_t(x), down ? 1 : -1});
    }
    std::sort(crosses.begin(), crosses.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    int wind = 0;
    for (size_t i = 0; i + 1 < crosses.size(); ++i) {
        wind += winding ? crosses[i].dir : 1;
        const bool inside = winding ? wind != 0 : (wind & 1) != 0;
        if (inside && crosses[i].x < crosses[i + 1].x)
            out.push_back(Interval{crosses[i].x, crosses[i + 1].x - 1});
    }
}

// ---------------------------------------------------------------- rounded shapes

// A rectangle with elliptic corners (rx, ry: corner radii) in pixel-centre
// coordinates; rectangles have radii 0, ellipses half their extent.
struct Rounded {
    double left, top, right, bottom, rx, ry;
};

// The x extent of a rounded shape on a horizontal line.
bool RoundedRow(const Rounded& s, double y, double& lo, double& hi)
{
    if (!(y >= s.top && y <= s.bottom) || s.left > s.right)
        return false;
    double dy = 0;
    if (s.ry > 0) {
        const double upper = s.top + s.ry, lower = s.bottom - s.ry;
        if (y < upper)
            dy = upper - y;
        else if (y > lower)
            dy = y - lower;
    }
    if (dy > 0) {
        const double t = std::min(1.0, dy / s.ry);
        const double hw = s.rx * std::sqrt(std::max(0.0, 1 - t * t));
        lo = s.left + s.rx - hw;
        hi = s.right - s.rx + hw;
    } else {
        lo = s.left;
        hi = s.right;
    }
    return true;
}

// The pixels of a row of a shape drawn with a 1-pixel pen: a flat stretch of
// the curve takes the pixels the curve passes within half a pixel of
// vertically, a steep one those within half a pixel horizontally.
bool ThinExtent(const Rounded& s, int64_t y, const QRect& bounds, int64_t& xl, int64_t& xr)
{
    const double Y = double(y);
    if (Y < s.top || Y > s.bottom)
        return false;
    const double centre = (s.top + s.bottom) / 2;
    const double inner = Y < centre ? std::min(Y + 0.5, centre) : std::max(Y - 0.5, centre);
    double lo1, hi1, lo2, hi2;
    if (!RoundedRow(s, inner, lo1, hi1) || !RoundedRow(s, Y, lo2, hi2))
        return false;
    const double cx = (s.left + s.right) / 2;
    const double lo = std::max(s.left, std::min({lo1, lo2 - 0.5, std::floor(cx)})) - 1e-9;
    const double hi = std::min(s.right, std::max({hi1, hi2 + 0.5, std::ceil(cx)})) + 1e-9;
    return PixelRange(lo, hi, bounds, xl, xr);
}

// One row of a shape with a 1-pixel outline: the outline runs and the inside.
struct ThinParts {
    Interval left{0, -1}, right{0, -1}, inside{0, -1};
};

bool ThinRow(const Rounded& s, int64_t y, const QRect& bounds, ThinParts& parts)
{
    int64_t xl, xr;
    // A wider area than the drawable one, so runs reaching off it stay whole.
    const QRect wide = bounds.adjusted(-2, 0, 2, 0);
    if (!ThinExtent(s, y, wide, xl, xr))
        return false;
    parts = ThinParts{};
    const double centre = (s.top + s.bottom) / 2;
    const int64_t outer = double(y) <= centre ? y - 1 : y + 1;
    int64_t ol, orr;
    if (!ThinExtent(s, outer, wide, ol, orr)) {
        parts.left = Interval{xl, xr}; // top or bottom row: all outline
        return true;
    }
    const int64_t leftEnd = std::max(xl, ol - 1);
    const int64_t rightStart = std::min(xr, orr + 1);
    if (leftEnd + 1 >= rightStart) {
        parts.left = Interval{xl, xr};
        return true;
    }
    parts.left = Interval{xl, leftEnd};
    parts.right = Interval{rightStart, xr};
    parts.inside = Interval{leftEnd + 1, rightStart - 1};
    return true;
}

// Draws the outline of a rounded shape with a dashed 1-pixel pen, the pattern
// running clockwise from the top-left end of the top row.
void DashedOutline(Canvas& canvas, const Rounded& s, int64_t top, int64_t bottom, const PenSpec& pen)
{
    // The pattern needs the whole outline in order, so walk it on rows whose
    // pixels are kept near the shape, not the drawable area.
    const QRect near(QPoint(int(std::floor(s.left)) - 4, int(top) - 1),
                     QPoint(int(std::ceil(s.right)) + 4, int(bottom) + 1));
    const size_t rows = size_t(bottom - top + 1);
    std::vector<ThinParts> parts(rows);
    std::vector<char> drawn(rows);
    for (size_t i = 0; i < rows; ++i)
        drawn[i] = ThinRow(s, top + int64_t(i), near, parts[i]);
    const double centre = (s.top + s.bottom) / 2;
    int64_t index = 0;
    auto walk = [&](int64_t y, int64_t from, int64_t to) {
        const int64_t step = from <= to ? 1 : -1;
        for (int64_t x = from;; x += step) {
            const bool ink = pen.Ink(index++);
            canvas.Span(y, x, x, ink ? pen.ink : pen.gap);
            if (x == to)
                break;
        }
    };
    // Down the right side (rows that are outline all through included), then up the left.
    for (size_t i = 0; i < rows; ++i) {
        const ThinParts& p = parts[i];
        const int64_t y = top + int64_t(i);
        const bool upper = double(y) <= centre;
        if (!drawn[i])
            continue;
        if (p.right.a > p.right.b)
            walk(y, upper ? p.left.a : p.left.b, upper ? p.left.b : p.left.a);
        else
            walk(y, upper ? p.right.a : p.right.b, upper ? p.right.b : p.right.a);
    }
    for (size_t i = rows; i-- > 0;) {
        const ThinParts& p = parts[i];
        const int64_t y = top + int64_t(i);
        if (drawn[i] && p.right.a <= p.right.b)
            walk(y, double(y) <= centre ? p.left.a : p.left.b, double(y) <= centre ? p.left.b : p.left.a);
    }
}

// Draws a rectangle, round rectangle or ellipse in the box l, t, r, b (right
// and bottom edge left out) with corner ellipses cw x ch.
bool DrawRounded(HDC dc, int left, int top, int right, int bottom, int64_t cw, int64_t ch, bool ellipse)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return false;
    int64_t l = left, t = top, r = right, b = bottom;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (l == r || t == b)
        return true;
    Canvas canvas(*d, d->rop2);
    if (canvas.Idle())
        return true;
    const QRect& bounds = canvas.Bounds();
    const PenSpec pen = PenOf(*d);
    const Paint fill = Paint::Of(d->brush, *d);
    if (ellipse) {
        cw = r - l;
        ch = b - t;
    }
    cw = std::clamp<int64_t>(std::abs(cw), 0, r - l);
    ch = std::clamp<int64_t>(std::abs(ch), 0, b - t);

    // The path through pixel centres.
    int64_t L = l, T = t, R = r - 1, B = b - 1;
    if (pen.kind == PenSpec::Thick && pen.insideFrame) {
        L += pen.width / 2;
        T += pen.width / 2;
        R -= (pen.width - 1) / 2;
        B -= (pen.width - 1) / 2;
        if (R < L)
            L = R = l + (r - l) / 2;
        if (B < T)
            T = B = t + (b - t) / 2;
    }
    auto radius = [](int64_t size, int64_t extent) {
        return std::clamp((double(size) - 1) / 2, 0.0, double(extent) / 2);
    };

    if (pen.kind == PenSpec::None) {
        // Only the inside, one pixel smaller on the right and bottom.
        if (fill.None() || R - 1 < L || B - 1 < T)
            return true;
        const Rounded s{double(L),
                        double(T),
                        double(R - 1),
                        double(B - 1),
                        radius(cw - 1, R - 1 - L),
                        radius(ch - 1, B - 1 - T)};
        for (int64_t y = std::max<int64_t>(T, bounds.top()); y <= std::min<int64_t>(B - 1, bounds.bottom());
             ++y) {
            ThinParts p;
            if (ThinRow(s, y, bounds, p)) {
                const int64_t a = p.left.a, z = p.right.b >= p.right.a ? p.right.b : p.left.b;
                canvas.Span(y, a, z, fill);
            }
        }
        return true;
    }

    if (pen.kind == PenSpec::Thin && pen.period == 0 && !ellipse && cw == 0 && ch == 0) {
        // A plain rectangle: its first and last rows are outline, each row
        // between holds the inside with a pixel of outline at either end.
        for (int64_t y = std::max<int64_t>(T, bounds.top()); y <= std::min<int64_t>(B, bounds.bottom());
             ++y) {
            if (y == T || y == B || R - L < 2) {
                canvas.Span(y, L, R, pen.ink);
                continue;
            }
            canvas.Span(y, L + 1, R - 1, fill);
            canvas.Span(y, L, L, pen.ink);
            canvas.Span(y, R, R, pen.ink);
        }
        return true;
    }
    const Rounded path{double(L), double(T), double(R), double(B), radius(cw, R - L), radius(ch, B - T)};
    if (pen.kind == PenSpec::Thin) {
        // A dashed outline follows its pattern around the corners; on curved
        // shapes too large to walk (over 65536 pixels a side) it is drawn solid.
        const bool dashedRect = pen.period != 0 && cw == 0 && ch == 0;
        const bool dashedCurve = pen.period != 0 && !dashedRect && R - L <= 65536 && B - T <= 65536;
        for (int64_t y = std::max<int64_t>(T, bounds.top()); y <= std::min<int64_t>(B, bounds.bottom());
             ++y) {
            ThinParts p;
            if (!ThinRow(path, y, bounds, p))
                continue;
            canvas.Span(y, p.inside.a, p.inside.b, fill);
            if (!dashedRect && !dashedCurve) {
                canvas.Span(y, p.left.a, p.left.b, pen.ink);
                canvas.Span(y, p.right.a, p.right.b, pen.ink);
            }
        }
        if (dashedCurve)
            DashedOutline(canvas, path, T, B, pen);
        if (dashedRect) {
            const POINT corners[4] = {{int32_t(L), int32_t(T)},
                                      {int32_t(R), int32_t(T)},
                                      {int32_t(R), int32_t(B)},
                                      {int32_t(L), int32_t(B)}};
            DrawRuns(canvas, pen, ThinPolyline(bounds, pen, corners, 4, true));
        }
        return true;
    }

    // A wide pen covers the pixels within half its width of the path.
    const double h = pen.width / 2.0;
    const Rounded outer{path.left - h,   path.top - h, path.right + h,
                        path.bottom + h, path.rx + h,  path.ry + h};
    const Rounded inner{path.left + h,
                        path.top + h,
                        path.right - h,
                        path.bottom - h,
                        std::max(0.0, path.rx - h),
                        std::max(0.0, path.ry - h)};
    const int64_t first = std::max<int64_t>(bounds.top(), int64_t(std::floor(outer.top)));
    const int64_t last = std::min<int64_t>(bounds.bottom(), int64_t(std::ceil(outer.bottom)));
    for (int64_t y = first; y <= last; ++y) {
        const double Y = double(y) + kNudge;
        double lo, hi;
        int64_t a, z;
        if (!RoundedRow(outer, Y, lo, hi) || !PixelRange(lo - kNudge, hi - kNudge, bounds, a, z))
            continue;
        int64_t ia, iz;
        if (RoundedRow(inner, Y, lo, hi) && PixelRange(lo - kNudge, hi - kNudge, bounds, ia, iz) &&
            ia <= iz) {
            canvas.Span(y, a, ia - 1, pen.ink);
            canvas.Span(y, ia, iz, fill);
            canvas.Span(y, iz + 1, z, pen.ink);
        } else {
            canvas.Span(y, a, z, pen.ink);
        }
    }
    return true;
}

// Draws a polyline (and for a polygon its inside) with the context's pen and brush.
bool DrawPoly(Dc& d, const POINT* points, int count, bool polygon)
{
    Canvas canvas(d, d.rop2);
    if (canvas.Idle())
        return true;
    const QRect& bounds = canvas.Bounds();
    const PenSpec pen = PenOf(d);
    const Paint fill = polygon ? Paint::Of(d.brush, d) : Paint::Null();

    std::vector<PenRun> thin;
    if (pen.kind == PenSpec::Thin)
        thin = ThinPolyline(bounds, pen, points, count, polygon);
    std::optional<ThickOutline> thick;
    if (pen.kind == PenSpec::Thick)
        thick.emplace(bounds, pen, points, count, polygon);

    // The inside, kept off the pixels the pen draws.
    if (!fill.None() && count >= 3) {
        int64_t top = INT64_MAX, bottom = INT64_MIN;
        for (int i = 0; i < count; ++i) {
            top = std::min<int64_t>(top, points[i].y);
            bottom = std::max<int64_t>(bottom, points[i].y);
        }
        std::vector<PenRun> sorted = thin;
        std::sort(sorted.begin(), sorted.end(), [](const PenRun& a, const PenRun& b) { return a.y < b.y; });
        std::vector<Interval> inside, holes;
        for (int64_t y = std::max<int64_t>(top, bounds.top());
             y <= std::min<int64_t>(bottom - 1, bounds.bottom()); ++y) {
            inside.clear();
            PolygonRow(points, count, d.polyFillMode == WINDING, y, inside);
            if (inside.empty())
                continue;
            holes.clear();
            auto it = std::lower_bound(sorted.begin(), sorted.end(), y,
                                       [](const PenRun& r, int64_t v) { return r.y < v; });
            for (; it != sorted.end() && it->y == y; ++it)
                holes.push_back(Interval{it->x0, it->x1});
            if (thick)
                holes = thick->Row(y);
            MergeIntervals(holes);
            for (const Interval& i : inside)
                SpanExcept(canvas, y, i.a, i.b, holes, fill);
        }
    }
    if (pen.kind == PenSpec::Thin)
        DrawRuns(canvas, pen, thin);
    if (thick)
        for (int64_t y = thick->FirstRow(); y <= thick->LastRow(); ++y)
            for (const Interval& i : thick->Row(y))
                canvas.Span(y, i.a, i.b, pen.ink);
    return true;
}

// Paints a rectangle (left..right - 1, top..bottom - 1) with one paint.
void PaintRect(Canvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, const Paint& paint)
{
    const QRect& bounds = canvas.Bounds();
    for (int64_t y = std::max<int64_t>(top, bounds.top());
         y <= std::min<int64_t>(bottom - 1, bounds.bottom()); ++y)
        canvas.Span(y, left, right - 1, paint);
}

} // namespace

// ---------------------------------------------------------------- lines and shapes

bool MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return false;
    if (previous)
        *previous = d->position;
    d->position = POINT{x, y};
    return true;
}

bool LineTo(HDC dc, int x, int y)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return false;
    const POINT points[2] = {d->position, POINT{x, y}};
    d->position = points[1];
    return DrawPoly(*d, points, 2, false);
}

bool Polyline(HDC dc, const POINT* points, int count)
{
    Dc* d = LiveDc(dc);
    if (!d || !points || count < 2)
        return false;
    return DrawPoly(*d, points, count, false);
}

bool Polygon(HDC dc, const POINT* points, int count)
{
    Dc* d = LiveDc(dc);
    if (!d || !points || count < 2)
        return false;
    return DrawPoly(*d, points, count, true);
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return DrawRounded(dc, left, top, right, bottom, 0, 0, false);
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    return DrawRounded(dc, left, top, right, bottom, width, height, false);
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return DrawRounded(dc, left, top, right, bottom, 0, 0, true);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    Dc* d = LiveDc(dc);
    Brush* b = As<Brush>(brush, ObjectKind::Brush);
    if (!d || !rect || !b)
        return 0;
    const int64_t l = std::min(rect->left, rect->right), r = std::max(rect->left, rect->right);
    const int64_t t = std::min(rect->top, rect->bottom), bt = std::max(rect->top, rect->bottom);
    Canvas canvas(*d, R2_COPYPEN);
    PaintRect(canvas, l, t, r, bt, Paint::Of(b, *d));
    return 1;
}

int FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return 0;
    Canvas canvas(*d, R2_COPYPEN);
    PaintRect(canvas, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
              Paint::Solid(color));
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    Dc* d = LiveDc(dc);
    Brush* b = As<Brush>(brush, ObjectKind::Brush);
    if (!d || !rect || !b || rect->right <= rect->left || rect->bottom <= rect->top)
        return 0;
    Canvas canvas(*d, R2_COPYPEN);
    const Paint paint = Paint::Of(b, *d);
    const int64_t l = rect->left, t = rect->top, r = rect->right, bt = rect->bottom;
    PaintRect(canvas, l, t, r, t + 1, paint);
    if (bt - 1 > t)
        PaintRect(canvas, l, bt - 1, r, bt, paint);
    PaintRect(canvas, l, t + 1, l + 1, bt - 1, paint);
    if (r - 1 > l)
        PaintRect(canvas, r - 1, t + 1, r, bt - 1, paint);
    return 1;
}

bool InvertRect(HDC dc, const RECT* rect)
{
    Dc* d = LiveDc(dc);
    if (!d || !rect)
        return false;
    Canvas canvas(*d, R2_NOT);
    PaintRect(canvas, std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
              std::max(rect->left, rect->right), std::max(rect->top, rect->bottom), Paint::Solid(0));
    return true;
}

bool FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    Dc* d = LiveDc(dc);
    Region* rgn = As<Region>(region, ObjectKind::Region);
    Brush* b = As<Brush>(brush, ObjectKind::Brush);
    if (!d || !rgn || !b)
        return false;
    Canvas canvas(*d, d->rop2);
    canvas.Restrict(rgn->region);
    const Paint paint = Paint::Of(b, *d);
    const std::vector<QRect> rects = canvas.Rects();
    for (const QRect& r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            canvas.Span(y, r.left(), r.right(), paint);
    return true;
}

// ---------------------------------------------------------------- system colours

COLORREF GetSysColor(int index)
{
    static constexpr std::array<COLORREF, COLOR_INFOBK + 1> palette = {
        RGB(212, 208, 200), // COLOR_SCROLLBAR
        RGB(58, 110, 165),  // COLOR_BACKGROUND
        RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(212, 208, 200), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(212, 208, 200), // COLOR_ACTIVEBORDER
        RGB(212, 208, 200), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(10, 36, 106),   // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(212, 208, 200), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(64, 64, 64),    // COLOR_3DDKSHADOW
        RGB(212, 208, 200), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
    };
    return index >= 0 && index < int(palette.size()) ? palette[size_t(index)] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    static const std::array<HBRUSH, COLOR_INFOBK + 1> brushes = [] {
        std::array<HBRUSH, COLOR_INFOBK + 1> all{};
        for (size_t i = 0; i < all.size(); ++i) {
            all[i] = ObjectTable::Register(new Brush(BS_SOLID, GetSysColor(int(i))));
            ObjectTable::MakeStock(all[i]);
        }
        return all;
    }();
    return index >= 0 && index < int(brushes.size()) ? brushes[size_t(index)] : nullptr;
}

// ---------------------------------------------------------------- 3-D edges

namespace {

// Paints a rectangle of a surface in a system colour, unaffected by the draw mode.
void SysRect(Canvas& canvas, int64_t left, int64_t top, int64_t right, int64_t bottom, int color)
{
    PaintRect(canvas, left, top, right, bottom, Paint::Solid(GetSysColor(color)));
}

// The rings of a 3-D edge, outermost first: top-left and bottom-right colours.
struct Ring {
    int lt;
    int rb;
};

std::vector<Ring> EdgeRings(UINT edge, UINT flags)
{
    std::vector<Ring> rings;
    const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    const bool soft = flags & BF_SOFT;
    if (outer == BDR_RAISEDOUTER || outer == BDR_SUNKENOUTER) {
        if (flags & BF_MONO)
            rings.push_back(Ring{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME});
        else if (flags & BF_FLAT)
            rings.push_back(Ring{COLOR_BTNSHADOW, COLOR_BTNSHADOW});
        else if (outer == BDR_RAISEDOUTER)
            rings.push_back(Ring{soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW});
        else
            rings.push_back(Ring{soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT});
    }
    if (inner == BDR_RAISEDINNER || inner == BDR_SUNKENINNER) {
        if (flags & BF_MONO)
            rings.push_back(Ring{COLOR_WINDOW, COLOR_WINDOW});
        else if (flags & BF_FLAT)
            rings.push_back(Ring{COLOR_BTNFACE, COLOR_BTNFACE});
        else if (inner == BDR_RAISEDINNER)
            rings.push_back(Ring{soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW});
        else
            rings.push_back(Ring{soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT});
    }
    return rings;
}

// Draws the edge on a canvas and shrinks the rectangle by what it drew.
void Edge(Canvas& canvas, RECT& r, UINT edge, UINT flags)
{
    for (const Ring& ring : EdgeRings(edge, flags)) {
        const int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
        if (rt <= l || b <= t)
            break;
        // Top and left first; bottom and right over them, owning two corners.
        if (flags & BF_TOP)
            SysRect(canvas, l, t, rt, t + 1, ring.lt);
        if (flags & BF_LEFT)
            SysRect(canvas, l, t, l + 1, b, ring.lt);
        if (flags & BF_BOTTOM)
            SysRect(canvas, l, b - 1, rt, b, ring.rb);
        if (flags & BF_RIGHT)
            SysRect(canvas, rt - 1, t, rt, b, ring.rb);
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_RIGHT)
            --r.right;
        if (flags & BF_BOTTOM)
            --r.bottom;
    }
    if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
        SysRect(canvas, r.left, r.top, r.right, r.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
}

} // namespace

bool DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    Dc* d = LiveDc(dc);
    if (!d || !rect)
        return false;
    Canvas canvas(*d, R2_COPYPEN);
    RECT r = *rect;
    Edge(canvas, r, edge, flags);
    if (flags & BF_ADJUST)
        *rect = r;
    return true;
}

// ---------------------------------------------------------------- frame controls

namespace {

// A rectangle (right and bottom edge left out) cut to the drawable area, so
// huge rectangles never overflow a QRect.
QRect Cut(int64_t left, int64_t top, int64_t right, int64_t bottom, const QRect& bounds)
{
    left = std::max<int64_t>(left, bounds.left());
    top = std::max<int64_t>(top, bounds.top());
    right = std::min<int64_t>(right - 1, bounds.right());
    bottom = std::min<int64_t>(bottom - 1, bounds.bottom());
    if (left > right || top > bottom)
        return QRect();
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// A square of the given side centred in a rectangle.
RECT CentredSquare(const RECT& r, int64_t side)
{
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    const int64_t l = r.left + (w - side) / 2, t = r.top + (h - side) / 2;
    return RECT{int32_t(l), int32_t(t), int32_t(l + side), int32_t(t + side)};
}

// The arrow of a scroll button: a filled triangle of n rows pointing in a direction.
void Arrow(Canvas& canvas, const RECT& r, UINT direction, int64_t shift, int color)
{
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    const int64_t n = std::max<int64_t>(1, (std::min(w, h) + 1) / 4);
    const Paint paint = Paint::Solid(GetSysColor(color));
    const bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    const bool tipFirst = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT;
    // The triangle's box: 2n - 1 across, n along the arrow.
    const int64_t across = 2 * n - 1;
    const int64_t left = r.left + (w - (vertical ? across : n)) / 2 + shift;
    const int64_t top = r.top + (h - (vertical ? n : across)) / 2 + shift;
    const int64_t rows = vertical ? n : across;
    const int64_t first = std::max<int64_t>(top, canvas.Bounds().top());
    const int64_t last = std::min<int64_t>(top + rows - 1, canvas.Bounds().bottom());
    for (int64_t y = first; y <= last; ++y) {
        if (vertical) {
            // Row j from the top is 2i + 1 wide, i counted from the tip.
            const int64_t j = y - top, i = tipFirst ? j : n - 1 - j;
            canvas.Span(y, left + n - 1 - i, left + n - 1 + i, paint);
        } else {
            const int64_t k = std::abs(y - (top + n - 1));
            if (tipFirst)
                canvas.Span(y, left + k, left + n - 1, paint);
            else
                canvas.Span(y, left, left + n - 1 - k, paint);
        }
    }
}

void ButtonFace(Canvas& canvas, RECT& r, UINT state, bool soft)
{
    const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
    if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    if (state & DFCS_MONO)
        flags |= BF_MONO;
    if (soft && !pushed)
        flags |= BF_SOFT;
    Edge(canvas, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

void CheckBox(Canvas& canvas, const RECT& rect, UINT state)
{
    const int64_t side = std::min(int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top);
    RECT box = CentredSquare(rect, side);
    Edge(canvas, box, EDGE_SUNKEN,
         BF_RECT | ((state & DFCS_FLAT) ? UINT(BF_FLAT) : 0u) | ((state & DFCS_MONO) ? UINT(BF_MONO) : 0u));
    const bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
    SysRect(canvas, box.left, box.top, box.right, box.bottom, grey ? COLOR_BTNFACE : COLOR_WINDOW);
    if (!(state & DFCS_CHECKED))
        return;
    // The tick, 7 x 7, centred in the box.
    static constexpr std::array<uint8_t, 7> tick = {0x01, 0x03, 0x47, 0x6E, 0x7C, 0x38, 0x10};
    const Paint ink = Paint::Solid(GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    canvas.Restrict(QRegion(Cut(box.left, box.top, box.right, box.bottom, canvas.Bounds())));
    const int64_t x0 = box.left + (int64_t(box.right) - box.left - 7) / 2;
    const int64_t y0 = box.top + (int64_t(box.bottom) - box.top - 7) / 2;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (tick[size_t(row)] & (0x40 >> col))
                canvas.Span(y0 + row, x0 + col, x0 + col, ink);
}

void RadioButton(Canvas& canvas, const RECT& rect, UINT state)
{
    const int64_t side = std::min(int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top);
    if (side <= 0)
        return;
    const RECT box = CentredSquare(rect, side);
    const QRect all = canvas.Bounds().adjusted(-2, -2, 2, 2);
    const bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
    const bool flat = state & (DFCS_FLAT | DFCS_MONO);
    auto circle = [&](int64_t inset) {
        const double lo = double(inset), hi = double(side - 1 - inset);
        return Rounded{box.left + lo, box.top + lo,  box.left + hi,
                       box.top + hi,  (hi - lo) / 2, (hi - lo) / 2};
    };
    // Top-left half of a ring in one colour, bottom-right half in another.
    auto ring = [&](const ThinParts& p, int64_t y, int lt, int rb) {
        for (const Interval& run : {p.left, p.right})
            for (int64_t x = std::max<int64_t>(run.a, canvas.Bounds().left());
                 x <= std::min<int64_t>(run.b, canvas.Bounds().right()); ++x) {
                const bool upper = (x - box.left) + (y - box.top) < side - 1;
                canvas.Span(y, x, x, Paint::Solid(GetSysColor(upper ? lt : rb)));
            }
    };
    const Rounded outer = circle(0), inner = circle(1);
    const int64_t dotSide = std::max<int64_t>(2, side / 3);
    const double dotLo = double((side - dotSide) / 2), dotHi = dotLo + double(dotSide - 1);
    const Rounded dot{box.left + dotLo, box.top + dotLo,     box.left + dotHi,
                      box.top + dotHi,  (dotHi - dotLo) / 2, (dotHi - dotLo) / 2};
    const int64_t first = std::max<int64_t>(box.top, canvas.Bounds().top());
    const int64_t last = std::min<int64_t>(int64_t(box.bottom) - 1, canvas.Bounds().bottom());
    for (int64_t y = first; y <= last; ++y) {
        ThinParts p;
        if (ThinRow(outer, y, all, p)) {
            if (flat)
                ring(p, y, (state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW,
                     (state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
            else
                ring(p, y, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        }
        ThinParts q;
        if (ThinRow(inner, y, all, q)) {
            if (flat)
                ring(q, y, COLOR_WINDOW, COLOR_WINDOW);
            else
                ring(q, y, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
            SysRect(canvas, q.inside.a, y, q.inside.b + 1, y + 1, grey ? COLOR_BTNFACE : COLOR_WINDOW);
        }
        ThinParts c;
        if ((state & DFCS_CHECKED) && ThinRow(dot, y, all, c)) {
            const int64_t z = c.right.b >= c.right.a ? c.right.b : c.left.b;
            SysRect(canvas, c.left.a, y, z + 1, y + 1,
                    (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        }
    }
}

// The close cross of a caption button: two diagonals, two pixels thick.
void CloseCross(Canvas& canvas, const RECT& r, int64_t shift, int color)
{
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    const int64_t g = std::max<int64_t>(2, std::min(w, h) - 7); // rows; the cross is g + 1 wide
    const int64_t left = r.left + (w - (g + 1)) / 2 + shift, top = r.top + (h - g) / 2 + shift;
    const Paint paint = Paint::Solid(GetSysColor(color));
    const int64_t first = std::max<int64_t>(0, canvas.Bounds().top() - top);
    const int64_t last = std::min<int64_t>(g - 1, canvas.Bounds().bottom() - top);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t a = i, b = g - 1 - i;
        if (std::abs(a - b) <= 1) {
            canvas.Span(top + i, left + std::min(a, b), left + std::max(a, b) + 1, paint);
        } else {
            canvas.Span(top + i, left + a, left + a + 1, paint);
            canvas.Span(top + i, left + b, left + b + 1, paint);
        }
    }
}

} // namespace

bool DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    Dc* d = LiveDc(dc);
    if (!d || !rect)
        return false;
    RECT r = *rect;
    if (int64_t(r.right) - r.left <= 0 || int64_t(r.bottom) - r.top <= 0)
        return true;
    Canvas canvas(*d, R2_COPYPEN);
    // Nothing of a control reaches out of its rectangle.
    canvas.Restrict(QRegion(Cut(r.left, r.top, r.right, r.bottom, canvas.Bounds())));
    const UINT kind = state & 0x1F;
    const bool inactive = state & DFCS_INACTIVE;
    const int64_t shift = (state & DFCS_PUSHED) ? 1 : 0;
    switch (type) {
    case DFC_SCROLL: {
        const UINT direction = kind == 5 ? DFCS_SCROLLDOWN : kind; // the combo box button points down
        if (direction > DFCS_SCROLLRIGHT)
            return false;
        ButtonFace(canvas, r, state & ~DFCS_CHECKED, false);
        if (inactive) {
            Arrow(canvas, *rect, direction, 1, COLOR_BTNHIGHLIGHT);
            Arrow(canvas, *rect, direction, 0, COLOR_BTNSHADOW);
        } else {
            Arrow(canvas, *rect, direction, shift, COLOR_BTNTEXT);
        }
        return true;
    }
    case DFC_BUTTON:
        if (kind == DFCS_BUTTONPUSH) {
            ButtonFace(canvas, r, state, true);
            return true;
        }
        if (kind == DFCS_BUTTONRADIO) {
            RadioButton(canvas, r, state);
            return true;
        }
        if (kind == DFCS_BUTTONCHECK || kind == 0x8) { // 0x8: the three-state box
            CheckBox(canvas, r, state);
            return true;
        }
        return false;
    case DFC_CAPTION:
        if (kind != DFCS_CAPTIONCLOSE)
            return false;
        ButtonFace(canvas, r, state & ~DFCS_CHECKED, true);
        if (inactive) {
            CloseCross(canvas, *rect, 1, COLOR_BTNHIGHLIGHT);
            CloseCross(canvas, *rect, 0, COLOR_BTNSHADOW);
        } else {
            CloseCross(canvas, *rect, shift, COLOR_BTNTEXT);
        }
        return true;
    default:
        return false;
    }
}

} // namespace gdi
