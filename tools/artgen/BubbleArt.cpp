// The help bubble's skin bubble.kxg (238 x 108):
//   0, 0, 108, 108     body picture, drawn as a nine-region frame (corners
//                      left 26, top 25, right 21, bottom 21)
//   108, 0, 108, 108   body mask (white = bubble)
//   216, 0 / 216, 11   arrow on the left edge, 22 x 11, and its mask
//   216, 22 / 216, 33  arrow on the right edge and its mask
//   216, 44 / 216, 62  arrow on the bottom edge, 11 x 18, and its mask
//   227, 44 / 227, 62  arrow on the top edge and its mask
// The body's edge lies 15 pixels inside the left, 14 inside the top, right
// and bottom of the frame; each arrow piece repeats the strip of the body it
// overlaps, so the arrow joins the body without a seam.

#include "BubbleArt.h"
#include "Raster.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace artgen {

namespace {

constexpr int SkinW = 238, SkinH = 108, Body = 108;
constexpr qreal EdgeLeft = 15, EdgeTop = 14, EdgeRight = Body - 14, EdgeBottom = Body - 14;

struct Look {
    QColor fillTop, fillBottom, edge, shadow;
    qreal radius = 7;
};

Look ReadLook(const QString& path)
{
    Look look;
    bool seen[5] = {};
    for (const Line& line : ReadDescription(path)) {
        const QString where = QStringLiteral("bubble.txt:%1").arg(line.number);
        if (line.fields.size() != 2)
            Fail(where + QStringLiteral(": expected a key and a value"));
        const QString& key = line.fields[0];
        if (key == QLatin1String("fill-top"))
            look.fillTop = ParseColor(line.fields[1], where), seen[0] = true;
        else if (key == QLatin1String("fill-bottom"))
            look.fillBottom = ParseColor(line.fields[1], where), seen[1] = true;
        else if (key == QLatin1String("edge"))
            look.edge = ParseColor(line.fields[1], where), seen[2] = true;
        else if (key == QLatin1String("shadow"))
            look.shadow = ParseColor(line.fields[1], where), seen[3] = true;
        else if (key == QLatin1String("radius"))
            look.radius = ParseInt(line.fields[1], where), seen[4] = true;
        else
            Fail(where + QStringLiteral(": unknown key ") + key);
    }
    for (bool s : seen)
        if (!s)
            Fail(QStringLiteral("bubble.txt: fill-top, fill-bottom, edge, shadow and radius are all needed"));
    return look;
}

// Paints a shape of the bubble (body, or an arrow joined to a strip of the
// body) into a transparent piece; origin is where the piece lies on a
// bubble of 108 x 108, so the fill's gradient runs as on the body.
QImage PaintPiece(const Look& look, QSize size, QPointF origin, const QPainterPath& shape, bool shadow)
{
    QImage piece(size, QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-origin);
    if (shadow) {
        QColor c = look.shadow;
        for (int i = 2; i >= 1; --i) {
            c.setAlpha(30 * (3 - i));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPath(shape.translated(i, i));
        }
    }
    QLinearGradient fill(0, EdgeTop, 0, EdgeBottom);
    fill.setColorAt(0, look.fillTop);
    fill.setColorAt(1, look.fillBottom);
    p.setBrush(fill);
    p.setPen(QPen(look.edge, 1.0));
    p.drawPath(shape);
    return piece;
}

QPainterPath BodyPath(const Look& look)
{
    QPainterPath body;
    body.addRoundedRect(
        QRectF(QPointF(EdgeLeft + 0.5, EdgeTop + 0.5), QPointF(EdgeRight - 0.5, EdgeBottom - 0.5)),
        look.radius, look.radius);
    return body;
}

// The arrow as a triangle from its tip into the body, joined with the body.
QPainterPath ArrowPath(const Look& look, const QPolygonF& triangle)
{
    QPainterPath arrow;
    arrow.addPolygon(triangle);
    arrow.closeSubpath();
    return BodyPath(look).united(arrow).simplified();
}

void Put(QImage& skin, const QImage& piece, int x, int y, int maskY)
{
    QPainter p(&skin);
    p.drawImage(x, y, OpaquePart(piece));
    p.drawImage(x, maskY, MaskPart(piece));
}

} // namespace

bool RunBubbleArt(const QStringList& args)
{
    if (args.size() != 4 || args[1] != QLatin1String("bubble"))
        return false;
    const Look look = ReadLook(args[2]);
    QImage skin(SkinW, SkinH, QImage::Format_RGB32);
    skin.fill(Qt::black);

    // The body and its mask.
    const QImage body = PaintPiece(look, QSize(Body, Body), QPointF(0, 0), BodyPath(look), true);
    {
        QPainter p(&skin);
        p.drawImage(0, 0, OpaquePart(body));
        p.drawImage(Body, 0, MaskPart(body));
    }

    // Arrows, each drawn where it lies on a bubble with its arrow at A = 54.
    const qreal A = 54;
    // On the left edge (tip at 0, A), piece at (0, A - 2).
    Put(skin,
        PaintPiece(look, QSize(22, 11), QPointF(0, A - 2),
                   ArrowPath(look, QPolygonF({QPointF(0.5, A - 0.5), QPointF(EdgeLeft + 4, A - 0.5),
                                              QPointF(EdgeLeft + 4, A + 8.5)})),
                   false),
        216, 0, 11);
    // On the right edge (tip at Body, A), piece at (Body - 22, A - 2).
    Put(skin,
        PaintPiece(look, QSize(22, 11), QPointF(Body - 22, A - 2),
                   ArrowPath(look, QPolygonF({QPointF(Body - 0.5, A - 0.5), QPointF(EdgeRight - 4, A - 0.5),
                                              QPointF(EdgeRight - 4, A + 9.5)})),
                   false),
        216, 22, 33);
    // On the bottom edge (tip at A, Body), piece at (A - 2, Body - 18).
    Put(skin,
        PaintPiece(look, QSize(11, 18), QPointF(A - 2, Body - 18),
                   ArrowPath(look, QPolygonF({QPointF(A - 0.5, Body - 0.5), QPointF(A - 0.5, EdgeBottom - 4),
                                              QPointF(A + 7.5, EdgeBottom - 4)})),
                   false),
        216, 44, 62);
    // On the top edge (tip at A, 0), piece at (A - 2, 0).
    Put(skin,
        PaintPiece(look, QSize(11, 18), QPointF(A - 2, 0),
                   ArrowPath(look, QPolygonF({QPointF(A - 0.5, 0.5), QPointF(A - 0.5, EdgeTop + 4),
                                              QPointF(A + 8.5, EdgeTop + 4)})),
                   false),
        227, 44, 62);

    SavePng(skin, args[3]);
    return true;
}

} // namespace artgen
