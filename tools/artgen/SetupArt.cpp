// The setup's pictures, drawn here and compiled into the setup program as
// PNG bytes, so the program needs no data file beside it.
//
// One sheet, 88 x 256 pixels:
//   x 0..55, rows 0..236: the side bar's parts
//     rows   0..4    mask of the top corners (black inside, white outside)
//     rows   5..9    mask of the bottom corners
//     rows  10..215  the bar picture (top edge, body, bottom edge)
//     rows 216..236  the emblem shown in the middle of tall bars
//   x 56..87: the 32 x 32 icons of the choice buttons, one below the other,
//     on the button face colour.

#include "SetupArt.h"

#include "Raster.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <cmath>

namespace artgen {

namespace {

constexpr int BarWidth = 56;
constexpr int BarHeight = 206;
const QColor Face(212, 208, 200);
const QColor Wine(112, 24, 38);
const QColor Red(196, 42, 40);
const QColor LightRed(232, 140, 120);
const QColor Cream(255, 244, 226);
const QColor Blue(38, 86, 160);

// Coverage of a bar with rounded corners at the top (or bottom), sampled 8 x 8
// per pixel; the mask is black inside.
QImage CornerMask(bool top)
{
    QImage mask(BarWidth, 5, QImage::Format_RGB32);
    const double r = 5.0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < BarWidth; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 8; ++sy) {
                for (int sx = 0; sx < 8; ++sx) {
                    const double px = x + (sx + 0.5) / 8.0;
                    const double py = (top ? y : 4 - y) + (sy + 0.5) / 8.0;
                    const double cx = px < r ? r : (px > BarWidth - r ? BarWidth - r : px);
                    const double cy = py < r ? r : py;
                    inside += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
                }
            }
            const int grey = 255 - (inside * 255 + 32) / 64;
            mask.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return mask;
}

QPainterPath Arrow(qreal x, qreal y, qreal length, qreal height)
{
    const qreal shaft = height * 0.42;
    const qreal head = length * 0.45;
    QPainterPath path;
    path.moveTo(x, y - shaft / 2);
    path.lineTo(x + length - head, y - shaft / 2);
    path.lineTo(x + length - head, y - height / 2);
    path.lineTo(x + length, y);
    path.lineTo(x + length - head, y + height / 2);
    path.lineTo(x + length - head, y + shaft / 2);
    path.lineTo(x, y + shaft / 2);
    path.closeSubpath();
    return path;
}

// The bar: a deep red field with a light arrow and tilted photos that fade
// into white; low down a round emblem with an open album.
QImage BarPicture()
{
    QImage bar(BarWidth, BarHeight, QImage::Format_RGB32);
    bar.fill(Qt::white);
    QPainter p(&bar);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient field(0, 0, 0, 150);
    field.setColorAt(0.0, Wine);
    field.setColorAt(0.45, Red);
    field.setColorAt(0.78, LightRed);
    field.setColorAt(1.0, Qt::white);
    p.fillRect(QRectF(0, 0, BarWidth, 150), field);

    // Tilted photos in the fading part.
    const struct {
        qreal x, y, angle, alpha;
    } photos[] = {{8, 70, -12, 0.55}, {26, 84, 9, 0.45}, {12, 104, -4, 0.3}};
    for (const auto& photo : photos) {
        p.save();
        p.translate(photo.x + 12, photo.y + 9);
        p.rotate(photo.angle);
        p.setOpacity(photo.alpha);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-12, -9, 24, 18));
        p.setBrush(LightRed.darker(120));
        p.drawRect(QRectF(-9, -6, 18, 12));
        p.restore();
    }

    // The arrow near the top, with a soft shade.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 0, 10, 90));
    p.drawPath(Arrow(9, 34, 40, 26));
    p.setBrush(Cream);
    p.drawPath(Arrow(7, 32, 40, 26));

    // The emblem: a blue ring with an open album.
    const QPointF centre(BarWidth / 2.0, 187);
    QRadialGradient disc(centre + QPointF(-4, -4), 16);
    disc.setColorAt(0, Blue.lighter(150));
    disc.setColorAt(1, Blue);
    p.setBrush(disc);
    p.setPen(QPen(Blue.darker(130), 1));
    p.drawEllipse(centre, 14, 14);
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath book;
    book.moveTo(centre + QPointF(0, -4));
    book.quadTo(centre + QPointF(-4, -7), centre + QPointF(-8, -5));
    book.lineTo(centre + QPointF(-8, 5));
    book.quadTo(centre + QPointF(-4, 3), centre + QPointF(0, 6));
    book.quadTo(centre + QPointF(4, 3), centre + QPointF(8, 5));
    book.lineTo(centre + QPointF(8, -5));
    book.quadTo(centre + QPointF(4, -7), centre + QPointF(0, -4));
    book.lineTo(centre + QPointF(0, 6));
    p.drawPath(book);
    return bar;
}

// A pale red swash for the middle of tall bars.
QImage Emblem()
{
    QImage emblem(BarWidth, 21, QImage::Format_RGB32);
    emblem.fill(Qt::white);
    QPainter p(&emblem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(236, 176, 166), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(8, 4, 40, 26), 30 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 150, 136));
    p.drawEllipse(QPointF(28, 14), 2.2, 2.2);
    return emblem;
}

// ------------------------------------------------------------ choice icons

void RedArrow(QPainter& p, qreal x, qreal y, qreal length, qreal height)
{
    p.setPen(QPen(Wine, 1));
    p.setBrush(Red);
    p.drawPath(Arrow(x, y, length, height));
}

void GreyArrow(QPainter& p, qreal x, qreal y, qreal length, qreal height)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(160, 160, 160));
    p.drawPath(Arrow(x, y, length, height));
}

void Spark(QPainter& p, QPointF c, qreal r)
{
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal d = i % 2 ? r * 0.4 : r;
        const QPointF at = c + QPointF(std::cos(a) * d, std::sin(a) * d);
        i ? star.lineTo(at) : star.moveTo(at);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(180, 120, 0), 1));
    p.setBrush(QColor(255, 214, 40));
    p.drawPath(star);
}

void CheckBox(QPainter& p, qreal x, qreal y)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 0.5, y + 0.5, 9, 9));
    p.setPen(QPen(QColor(0, 110, 0), 1.8));
    p.drawPolyline(QPolygonF({QPointF(x + 2.5, y + 5), QPointF(x + 4.5, y + 7.5), QPointF(x + 8, y + 2.5)}));
}

void Computer(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(230, 226, 214));
    p.drawRect(QRectF(2.5, 4.5, 15, 12));
    p.setBrush(QColor(60, 120, 190));
    p.drawRect(QRectF(4.5, 6.5, 11, 8));
    p.setBrush(QColor(230, 226, 214));
    p.drawRect(QRectF(6.5, 17.5, 7, 2));
    p.drawRect(QRectF(1.5, 20.5, 17, 4));
}

void WasteBin(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(170, 176, 184));
    QPainterPath bin;
    bin.moveTo(3.5, 9.5);
    bin.lineTo(16.5, 9.5);
    bin.lineTo(15, 25.5);
    bin.lineTo(5, 25.5);
    bin.closeSubpath();
    p.drawPath(bin);
    p.drawRect(QRectF(2.5, 6.5, 15, 3));
    p.drawRect(QRectF(8, 4.5, 4, 2));
    for (qreal x : {7.5, 10.0, 12.5})
        p.drawLine(QPointF(x, 12), QPointF(x, 23));
}

QImage Icon(int which)
{
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Face);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case 0: // install: a large arrow
        RedArrow(p, 2, 16, 28, 24);
        break;
    case 1: // update: arrow before a chevron
        RedArrow(p, 1, 16, 20, 18);
        p.setPen(QPen(QColor(120, 120, 120), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(22, 8), QPointF(29, 16), QPointF(22, 24)}));
        break;
    case 2: // remove the old version first: arrow with a spark
        RedArrow(p, 1, 19, 24, 18);
        Spark(p, QPointF(24, 9), 7);
        break;
    case 3: // side by side: a grey arrow above a red one
        GreyArrow(p, 3, 9, 24, 13);
        RedArrow(p, 3, 23, 24, 13);
        break;
    case 4: // new components: two check boxes before an arrow
        CheckBox(p, 1, 5);
        CheckBox(p, 1, 17);
        RedArrow(p, 13, 16, 18, 16);
        break;
    case 5: // repair: a computer before an arrow
        Computer(p);
        RedArrow(p, 17, 16, 14, 14);
        break;
    case 6: // reinstall: a spark before an arrow
        Spark(p, QPointF(9, 16), 8);
        RedArrow(p, 15, 16, 16, 16);
        break;
    default: // uninstall: a waste bin before an arrow
        WasteBin(p);
        RedArrow(p, 18, 16, 13, 14);
        break;
    }
    return icon;
}

constexpr int IconCount = 8;

QImage Sheet()
{
    QImage sheet(BarWidth + 32, 32 * IconCount, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, CornerMask(true));
    p.drawImage(0, 5, CornerMask(false));
    p.drawImage(0, 10, BarPicture());
    p.drawImage(0, 216, Emblem());
    for (int i = 0; i < IconCount; ++i)
        p.drawImage(BarWidth, 32 * i, Icon(i));
    return sheet;
}

void WriteSource(const QByteArray& png, const QString& path)
{
    QByteArray text = "// Made by korvi_artgen setup; do not edit.\n"
                      "#include \"setup/SetupArtwork.h\"\n\n"
                      "namespace {\nconst unsigned char Bytes[] = {";
    for (qsizetype i = 0; i < png.size(); ++i) {
        if (i % 20 == 0)
            text += "\n   ";
        text += ' ' + QByteArray::number(uint8_t(png[i])) + ',';
    }
    text += "\n};\n} // namespace\n\n"
            "QByteArray instavo::SetupArtwork()\n{\n"
            "    return QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes), sizeof(Bytes));\n}\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        Fail(QStringLiteral("cannot write ") + path);
}

} // namespace

bool RunSetupArt(const QStringList& args)
{
    if (args.size() != 4 || args[1] != QLatin1String("setup"))
        return false;
    for (const QString& path : {args[2], args[3]})
        QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage sheet = Sheet();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!sheet.save(&buffer, "PNG"))
        Fail(QStringLiteral("cannot encode the setup's pictures"));
    WriteSource(png, args[2]);
    SavePng(sheet.scaled(sheet.size() * 3), args[3]);
    return true;
}

} // namespace artgen
