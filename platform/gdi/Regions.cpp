// Regions and the clip region of a device context.
#include "platform/gdi/GdiInternal.h"

#include <QPainterPath>
#include <QPolygon>

namespace gdi {

namespace {

Region* LiveRegion(HGDIOBJ object)
{
    return As<Region>(object, ObjectKind::Region);
}

QRect Normalised(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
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

// A region of the pixels whose centres lie inside a path.
QRegion FromPath(const QPainterPath& path, const QRect& bounds)
{
    if (bounds.isEmpty())
        return QRegion();
    QImage mask(bounds.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.translate(-bounds.left(), -bounds.top());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.end();
    // Collect the runs of each row.
    QList<QRect> runs;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width() && row[x])
                ++x;
            runs.append(QRect(bounds.left() + start, bounds.top() + y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return Make(QRegion(Normalised(left, top, right, bottom)));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect box = Normalised(left, top, right, bottom);
    QPainterPath path;
    path.addEllipse(QRectF(box.left(), box.top(), box.width(), box.height()));
    return Make(FromPath(path, box));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    const QRect box = Normalised(left, top, right, bottom);
    QPainterPath path;
    path.addRoundedRect(QRectF(box.left(), box.top(), box.width(), box.height()), std::abs(width) / 2.0,
                        std::abs(height) / 2.0);
    return Make(FromPath(path, box));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 3)
        return Make(QRegion());
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return Make(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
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
    r->region.translate(dx, dy);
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
