// Regions and the clip region of a device context.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

Region* LiveRegion(HGDIOBJ object)
{
    return As<Region>(object, ObjectKind::Region);
}

// Regions cover at most the square of +-2^16 pixels around the origin: any
// surface fits into it with room to move, and a shape far larger than a
// surface costs no more than the rows of that square.
constexpr int64_t kRegionLimit = int64_t(1) << 16;

int64_t Limited(int64_t v)
{
    return std::clamp(v, -kRegionLimit, kRegionLimit);
}

QRect Limits()
{
    return QRect(int(-kRegionLimit), int(-kRegionLimit), int(2 * kRegionLimit), int(2 * kRegionLimit));
}

// The rectangle from (left, top) to (right, bottom), right and bottom edges
// left out, in either order, within the limits.
QRect Normalised(int left, int top, int right, int bottom)
{
    int64_t l = Limited(left), t = Limited(top), r = Limited(right), b = Limited(bottom);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(int(l), int(t), int(r - l), int(b - t));
}

int Complexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN Make(QRegion region)
{
    return ObjectTable::Register(new Region(std::move(region)));
}

using Span = std::pair<int64_t, int64_t>; // pixels [first, end)

// Collects a region row by row from spans of pixels, merging rows whose
// spans are the same into one band.
class RowBuilder {
public:
    // The spans of a row, in ascending order.
    void Row(int y, const std::vector<Span>& spans)
    {
        std::vector<std::pair<int, int>> cut;
        for (auto [from, to] : spans) {
            from = Limited(from);
            to = Limited(to);
            if (to <= from)
                continue;
            if (!cut.empty() && cut.back().second >= from)
                cut.back().second = std::max(cut.back().second, int(to));
            else
                cut.emplace_back(int(from), int(to));
        }
        if (cut == band_ && y == bandTop_ + bandHeight_) {
            ++bandHeight_;
            return;
        }
        Flush();
        band_ = std::move(cut);
        bandTop_ = y;
        bandHeight_ = 1;
    }
    QRegion Finish()
    {
        Flush();
        QRegion region;
        region.setRects(rects_.constData(), int(rects_.size()));
        return region;
    }

private:
    void Flush()
    {
        for (const auto& [from, to] : band_)
            rects_.append(QRect(from, bandTop_, to - from, bandHeight_));
        band_.clear();
    }
    QList<QRect> rects_;
    std::vector<std::pair<int, int>> band_;
    int bandTop_ = 0;
    int bandHeight_ = 0;
};

// The pixels whose centres lie strictly between two x positions.
Span CentresBetween(double from, double to)
{
    const double reach = 2.0 * kRegionLimit;
    const double lo = std::clamp(from - 0.5, -reach, reach), hi = std::clamp(to - 0.5, -reach, reach);
    return {int64_t(std::floor(lo)) + 1, int64_t(std::ceil(hi))};
}

// A rectangle with elliptic corners of radii rx, ry (an ellipse when they
// are half its size), as the pixels whose centres lie inside.
QRegion RoundedRows(int left, int top, int right, int bottom, double rx, double ry)
{
    double l = left, t = top, r = right, b = bottom;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    RowBuilder rows;
    for (int64_t y = Limited(int64_t(t)); y < Limited(int64_t(b)); ++y) {
        const double yc = double(y) + 0.5;
        // How far the row reaches into a corner; the straight part keeps the full width.
        const double into = yc < t + ry ? t + ry - yc : (yc > b - ry ? yc - (b - ry) : 0.0);
        double inset = 0;
        if (into > 0) {
            const double q = into / ry;
            inset = rx - rx * std::sqrt(std::max(0.0, 1 - q * q));
        }
        rows.Row(int(y), {CentresBetween(l + inset, r - inset)});
    }
    return rows.Finish();
}

// A polygon as the pixels whose centres it holds by the fill rule.
QRegion PolygonRows(const POINT* points, int count, bool winding)
{
    int64_t minY = INT64_MAX, maxY = INT64_MIN;
    for (int i = 0; i < count; ++i) {
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    RowBuilder rows;
    std::vector<std::pair<double, int>> crossings; // x, direction of the edge
    std::vector<Span> spans;
    for (int64_t y = Limited(minY); y < Limited(maxY); ++y) {
        const double yc = double(y) + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& p = points[i];
            const POINT& q = points[(i + 1) % count];
            const double py = p.y, qy = q.y;
            if ((py <= yc && yc < qy) || (qy <= yc && yc < py))
                crossings.emplace_back(double(p.x) + (yc - py) * (double(q.x) - double(p.x)) / (qy - py),
                                       qy > py ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int inside = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            inside = winding ? inside + crossings[k].second : int(k + 1) % 2;
            if (inside != 0)
                spans.push_back(CentresBetween(crossings[k].first, crossings[k + 1].first));
        }
        rows.Row(int(y), spans);
    }
    return rows.Finish();
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(Normalised(left, top, right, bottom)));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const double rx = std::abs(double(right) - left) / 2, ry = std::abs(double(bottom) - top) / 2;
    return Make(RoundedRows(left, top, right, bottom, rx, ry));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Make(
        RoundedRows(left, top, right, bottom, std::abs(double(width)) / 2, std::abs(double(height)) / 2));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 3)
        return Make(QRegion());
    return Make(PolygonRows(points, count, fillMode == WINDING));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    Region* d = LiveRegion(dst);
    Region* a = LiveRegion(src1);
    Region* b = mode == RGN_COPY ? a : LiveRegion(src2);
    if (!d || !a || !b)
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    case RGN_COPY: d->region = a->region; break;
    default: return RGN_ERROR;
    }
    return Complexity(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Region* r = LiveRegion(region);
    if (!r)
        return RGN_ERROR;
    // Moved within the limits: what leaves them is gone.
    const int64_t reach = 2 * kRegionLimit;
    r->region.translate(int(std::clamp<int64_t>(dx, -reach, reach)),
                        int(std::clamp<int64_t>(dy, -reach, reach)));
    r->region &= Limits();
    return Complexity(r->region);
}

bool PtInRegion(HRGN region, int x, int y)
{
    Region* r = LiveRegion(region);
    return r && r->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, RECT* box)
{
    Region* r = LiveRegion(region);
    if (!r || !box)
        return RGN_ERROR;
    const QRect b = r->region.boundingRect();
    *box = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return Complexity(r->region);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return RGN_ERROR;
    if (!region) {
        d->hasClip = false;
        d->clip = QRegion();
        return SIMPLEREGION;
    }
    Region* r = LiveRegion(region);
    if (!r)
        return RGN_ERROR;
    d->hasClip = true;
    d->clip = r->region;
    return Complexity(d->clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    Dc* d = LiveDc(dc);
    if (!d)
        return RGN_ERROR;
    const QRegion cut(Normalised(left, top, right, bottom));
    d->clip = d->hasClip ? d->clip.intersected(cut) : QRegion(d->Surface().rect()).intersected(cut);
    d->hasClip = true;
    return Complexity(d->clip);
}

} // namespace gdi
