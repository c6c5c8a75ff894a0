// korvi_startart: the artwork of the editor's start and library, drawn from
// procedural sources described in data/startup and data/samples.
//
//   korvi_startart welcome <out.kxg>           welcome page and splash skin
//   korvi_startart library <out.kxg>           shelf view skin
//   korvi_startart product <out.kxg>           product picture of the dialogs (80 x 92)
//   korvi_startart photos  <photos.txt> <out folder>     start-up photos (JPEG)
//   korvi_startart samples <samples.txt> <out folder> <stamp>   sample albums
//
// Skins are opaque pictures stored as PNG bytes; a piece that needs a mask has
// a grey picture beside or below it (blue byte = weight, white = drawn).

#include "Raster.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace artgen;

namespace {

// ------------------------------------------------------------------ helpers

QString Where(const QString& path, const Line& line)
{
    return QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(line.number);
}

void SaveBytes(const QByteArray& bytes, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

void SaveJpeg(const QImage& picture, const QString& path, int quality = 88)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", quality))
        Fail(QStringLiteral("cannot encode %1 (JPEG support missing?)").arg(path));
    SaveBytes(bytes, path);
}

QFont Font(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Paints a transparent piece's colours at (x, y) and its transparency as a
// grey mask at (mx, my).
void PutPiece(QPainter& p, const QImage& piece, int x, int y, int mx, int my)
{
    p.drawImage(x, y, OpaquePart(piece));
    p.drawImage(mx, my, MaskPart(piece));
}

QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A little grain so flat areas look like paper, wood or film.
void AddGrain(QImage& image, int amount, quint32 seed)
{
    QRandomGenerator rng(seed);
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(rng.bounded(2 * amount + 1)) - amount;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                          std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

double Smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ------------------------------------------------------------------ scenes
// Photos are painted from a few simple motifs with their own colours.

void SkyGradient(QPainter& p, int w, int h, QColor top, QColor horizon)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, horizon);
    p.fillRect(0, 0, w, h, g);
}

QPainterPath Hills(int w, double base, double amplitude, double wave, double phase, int bottom)
{
    QPainterPath path;
    path.moveTo(0, bottom);
    for (int x = 0; x <= w; x += 4) {
        const double y = base + amplitude * std::sin(x * wave + phase) +
                         amplitude * 0.45 * std::sin(x * wave * 2.7 + phase * 1.9);
        path.lineTo(x, y);
    }
    path.lineTo(w, bottom);
    path.closeSubpath();
    return path;
}

void Sun(QPainter& p, QPointF centre, double radius, QColor core, QColor glow)
{
    QRadialGradient halo(centre, radius * 6);
    QColor g0 = glow;
    g0.setAlpha(170);
    QColor g1 = glow;
    g1.setAlpha(0);
    halo.setColorAt(0, g0);
    halo.setColorAt(1, g1);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 6, radius * 6);
    p.setBrush(core);
    p.drawEllipse(centre, radius, radius);
}

void Sunset(QImage& img, double hue)
{
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = h * 0.62;
    SkyGradient(p, w, int(horizon) + 2, QColor::fromHsvF(std::fmod(0.62 + hue, 1.0), 0.55, 0.45),
                QColor::fromHsvF(0.07 + hue * 0.2, 0.75, 1.0));
    QLinearGradient warm(0, horizon * 0.4, 0, horizon);
    warm.setColorAt(0, QColor(255, 170, 90, 0));
    warm.setColorAt(1, QColor(255, 190, 110, 150));
    p.fillRect(0, 0, w, int(horizon), warm);
    Sun(p, QPointF(w * 0.63, horizon - h * 0.07), h * 0.05, QColor(255, 236, 190), QColor(255, 160, 70));
    // Thin clouds lit from below.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const double cy = h * (0.12 + 0.055 * i);
        p.setBrush(QColor(255, 150 + 10 * i, 120, 55));
        p.drawEllipse(QPointF(w * (0.15 + 0.13 * i), cy), w * 0.16, h * 0.012);
    }
    // Water with the sun's path.
    QLinearGradient water(0, horizon, 0, h);
    water.setColorAt(0, QColor(235, 140, 80));
    water.setColorAt(1, QColor(60, 50, 80));
    p.fillRect(0, int(horizon), w, h - int(horizon), water);
    for (int i = 0; i < 40; ++i) {
        const double y = horizon + (h - horizon) * i / 40.0;
        const double len = w * 0.02 + (h - horizon) * 0.25 * i / 40.0;
        p.fillRect(QRectF(w * 0.63 - len / 2, y, len, 2), QColor(255, 220, 160, 150 - 3 * i));
    }
    // Hills in layers, the far ones hazy.
    const QColor hills[] = {QColor(150, 90, 110), QColor(105, 60, 85), QColor(60, 35, 55)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(hills[i]);
        p.drawPath(Hills(w, horizon - h * (0.09 - 0.03 * i), h * (0.04 + 0.015 * i), 0.006 + 0.003 * i,
                         1.3 * i + hue * 7, int(horizon) + 1));
    }
    // A dark shore in front.
    p.setBrush(QColor(35, 25, 35));
    p.drawPath(Hills(w, h * 0.9, h * 0.03, 0.004, 2.0, h));
}

void Meadow(QImage& img, double hue, bool flowers)
{
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    SkyGradient(p, w, h, QColor(90, 150, 215), QColor(215, 230, 240));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 200));
        const QPointF c(w * (0.1 + 0.2 * i), h * (0.15 + 0.05 * (i % 2)));
        for (int k = 0; k < 4; ++k)
            p.drawEllipse(c + QPointF(k * w * 0.025, (k % 2) * h * 0.01), w * 0.04, h * 0.035);
    }
    const QColor greens[] = {QColor::fromHsvF(0.28 + hue * 0.1, 0.35, 0.65),
                             QColor::fromHsvF(0.27, 0.55, 0.55), QColor::fromHsvF(0.25, 0.7, 0.45)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(greens[i]);
        p.drawPath(Hills(w, h * (0.5 + 0.1 * i), h * 0.04, 0.005 + 0.002 * i, 0.7 * i + hue * 5, h));
    }
    if (flowers) {
        QRandomGenerator rng(quint32(hue * 1000) + 7);
        const QColor colours[] = {QColor(230, 60, 60), QColor(250, 210, 60), QColor(255, 255, 255),
                                  QColor(180, 90, 200)};
        for (int i = 0; i < 400; ++i) {
            const double y = h * (0.7 + 0.3 * rng.generateDouble());
            const double x = w * rng.generateDouble();
            const double r = 1.5 + 5 * (y - h * 0.7) / (h * 0.3);
            p.setBrush(colours[rng.bounded(4)]);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
    // A tree on the left.
    p.setBrush(QColor(80, 55, 35));
    p.drawRect(QRectF(w * 0.16, h * 0.38, w * 0.02, h * 0.25));
    p.setBrush(QColor(50, 100, 45));
    p.drawEllipse(QPointF(w * 0.17, h * 0.36), w * 0.09, h * 0.13);
    p.setBrush(QColor(70, 125, 55, 200));
    p.drawEllipse(QPointF(w * 0.19, h * 0.32), w * 0.06, h * 0.08);
}

void Mountains(QImage& img, double hue, bool snow)
{
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    SkyGradient(p, w, h, snow ? QColor(150, 175, 205) : QColor(70, 130, 200),
                snow ? QColor(235, 238, 242) : QColor(200, 220, 235));
    p.setPen(Qt::NoPen);
    // Peaks.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath peaks;
        peaks.moveTo(0, h);
        QRandomGenerator rng(quint32(hue * 100) + layer * 17 + 3);
        double x = -w * 0.05;
        peaks.lineTo(x, h * 0.6);
        while (x < w * 1.1) {
            const double top = h * (0.18 + 0.12 * layer + 0.12 * rng.generateDouble());
            x += w * (0.08 + 0.07 * rng.generateDouble());
            peaks.lineTo(x, top);
            x += w * (0.08 + 0.07 * rng.generateDouble());
            peaks.lineTo(x, h * (0.45 + 0.1 * rng.generateDouble()));
        }
        peaks.lineTo(w * 1.1, h);
        peaks.closeSubpath();
        QLinearGradient rock(0, h * 0.2, 0, h * 0.7);
        rock.setColorAt(0, layer ? QColor(120, 120, 135) : QColor(150, 155, 175));
        rock.setColorAt(1, layer ? QColor(70, 75, 85) : QColor(110, 115, 135));
        p.setBrush(rock);
        p.drawPath(peaks);
        // Snow caps: the same outline clipped to the upper band.
        p.save();
        p.setClipRect(QRectF(0, 0, w, h * (0.3 + 0.1 * layer + (snow ? 0.25 : 0))));
        p.setBrush(QColor(248, 250, 252, 235));
        p.drawPath(peaks);
        p.restore();
    }
    QLinearGradient ground(0, h * 0.7, 0, h);
    ground.setColorAt(0, snow ? QColor(235, 240, 248) : QColor(90, 130, 70));
    ground.setColorAt(1, snow ? QColor(200, 210, 225) : QColor(50, 85, 40));
    p.setBrush(ground);
    p.drawPath(Hills(w, h * 0.74, h * 0.025, 0.007, hue * 4, h));
    // A few dark firs.
    for (int i = 0; i < 9; ++i) {
        const double x = w * (0.05 + 0.11 * i + 0.02 * std::sin(i * 3.1));
        const double base = h * (0.86 + 0.04 * std::sin(i * 1.7));
        const double th = h * (0.12 + 0.04 * std::cos(i * 2.3));
        QPolygonF tree;
        tree << QPointF(x, base - th) << QPointF(x - th * 0.28, base) << QPointF(x + th * 0.28, base);
        p.setBrush(snow ? QColor(40, 70, 60) : QColor(30, 60, 35));
        p.drawPolygon(tree);
    }
}

void Beach(QImage& img, double hue)
{
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    SkyGradient(p, w, int(h * 0.5), QColor(60, 140, 215), QColor(180, 220, 240));
    p.setPen(Qt::NoPen);
    Sun(p, QPointF(w * 0.8, h * 0.15), h * 0.04, QColor(255, 252, 230), QColor(255, 250, 200));
    QLinearGradient sea(0, h * 0.5, 0, h * 0.72);
    sea.setColorAt(0, QColor(30, 110, 170));
    sea.setColorAt(1, QColor(60, 180, 190));
    p.fillRect(QRectF(0, h * 0.5, w, h * 0.25), sea);
    QLinearGradient sand(0, h * 0.68, 0, h);
    sand.setColorAt(0, QColor(235, 215, 170));
    sand.setColorAt(1, QColor(210, 180, 130));
    p.setBrush(sand);
    p.drawPath(Hills(w, h * 0.72, h * 0.02, 0.004, hue * 3, h));
    // Surf.
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawPath(Hills(w, h * 0.715, h * 0.018, 0.004, hue * 3, int(h * 0.73)));
    // A parasol.
    const QPointF top(w * 0.3, h * 0.55);
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(QRectF(top.x() - 2, top.y(), 4, h * 0.3));
    QPainterPath shade;
    shade.moveTo(top.x() - w * 0.12, top.y() + h * 0.06);
    shade.quadTo(top.x(), top.y() - h * 0.1, top.x() + w * 0.12, top.y() + h * 0.06);
    shade.closeSubpath();
    p.setBrush(QColor::fromHsvF(std::fmod(0.02 + hue, 1.0), 0.75, 0.9));
    p.drawPath(shade);
}

void Evening(QImage& img, double hue)
{
    // A garden table with a lantern at dusk.
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    SkyGradient(p, w, h, QColor(40, 45, 90), QColor(230, 150, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 45, 40));
    p.drawPath(Hills(w, h * 0.55, h * 0.05, 0.01, hue * 2, h));
    p.setBrush(QColor(110, 75, 45));
    p.drawRect(QRectF(w * 0.15, h * 0.68, w * 0.7, h * 0.05));
    p.drawRect(QRectF(w * 0.2, h * 0.73, w * 0.02, h * 0.27));
    p.drawRect(QRectF(w * 0.78, h * 0.73, w * 0.02, h * 0.27));
    Sun(p, QPointF(w * 0.5, h * 0.62), h * 0.02, QColor(255, 230, 160), QColor(255, 180, 80));
    p.setBrush(QColor(60, 50, 40));
    p.drawRect(QRectF(w * 0.48, h * 0.6, w * 0.04, h * 0.08));
}

void PaintMotif(QImage& img, const QString& motif, double variant)
{
    if (motif == QLatin1String("sunset"))
        Sunset(img, variant);
    else if (motif == QLatin1String("meadow"))
        Meadow(img, variant, false);
    else if (motif == QLatin1String("flowers"))
        Meadow(img, variant, true);
    else if (motif == QLatin1String("mountains"))
        Mountains(img, variant, false);
    else if (motif == QLatin1String("snow"))
        Mountains(img, variant, true);
    else if (motif == QLatin1String("beach"))
        Beach(img, variant);
    else if (motif == QLatin1String("evening"))
        Evening(img, variant);
    else
        Fail(QStringLiteral("unknown motif %1").arg(motif));
}

// A wooden table seen from above with photo prints lying on it.
void PrintsOnTable(QImage& img, double variant)
{
    const int w = img.width(), h = img.height();
    {
        QPainter p(&img);
        QLinearGradient wood(0, 0, w, h);
        wood.setColorAt(0, QColor(150, 95, 55));
        wood.setColorAt(1, QColor(105, 62, 35));
        p.fillRect(0, 0, w, h, wood);
        // Grain lines along the boards.
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 160; ++i) {
            const double y = h * i / 160.0;
            QPainterPath line;
            line.moveTo(0, y);
            for (int x = 0; x <= w; x += 16)
                line.lineTo(x, y + 3 * std::sin(x * 0.01 + i * 0.7));
            p.setPen(QPen(QColor(70, 40, 20, 30 + (i * 37) % 40), 1.2));
            p.drawPath(line);
        }
        for (int b = 1; b < 5; ++b) {
            p.setPen(QPen(QColor(50, 28, 15, 140), 2));
            p.drawLine(QPointF(0, h * b / 5.0), QPointF(w, h * b / 5.0));
        }
        // Warm light from the top left.
        QRadialGradient light(QPointF(w * 0.25, h * 0.2), w * 0.9);
        light.setColorAt(0, QColor(255, 220, 170, 70));
        light.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillRect(0, 0, w, h, light);
    }
    AddGrain(img, 4, 11);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    struct Print {
        const char* motif;
        double x, y, angle, scale;
    };
    const Print prints[] = {
        {"mountains", 0.24, 0.30, -9, 1.0}, {"beach", 0.62, 0.26, 7, 1.0},  {"flowers", 0.40, 0.62, 4, 1.1},
        {"sunset", 0.78, 0.66, -6, 0.95},   {"snow", 0.12, 0.74, 12, 0.85},
    };
    for (const Print& pr : prints) {
        const double pw = w * 0.28 * pr.scale;
        const double ph = pw * 0.75;
        QImage photo(int(pw), int(ph), QImage::Format_RGB32);
        photo.fill(Qt::white);
        PaintMotif(photo, QString::fromLatin1(pr.motif), variant + pr.x);
        p.save();
        p.translate(w * pr.x, h * pr.y);
        p.rotate(pr.angle);
        const double border = pw * 0.05;
        const QRectF paper(-pw / 2 - border, -ph / 2 - border, pw + 2 * border, ph + 2 * border);
        for (int s = 6; s >= 1; --s) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 14));
            p.drawRoundedRect(
                paper.translated(s * 1.2, s * 1.6).adjusted(-s * 0.5, -s * 0.5, s * 0.5, s * 0.5), 3, 3);
        }
        p.setBrush(QColor(252, 250, 244));
        p.drawRect(paper);
        p.drawImage(QRectF(-pw / 2, -ph / 2, pw, ph), photo);
        p.restore();
    }
}

QImage Photo(const QString& motif, int w, int h, double variant)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    if (motif == QLatin1String("prints"))
        PrintsOnTable(img, variant);
    else
        PaintMotif(img, motif, variant);
    AddGrain(img, 3, quint32(variant * 1000) + 1);
    return img;
}

// ------------------------------------------------------------------ welcome skin

// A warm plate with the product name, for the splash and the welcome page's
// lower right corner (the splash is its left 390 columns).
QImage NamePlate()
{
    QImage piece = Transparent(403, 85);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Soft shadow and the plate.
    for (int s = 8; s >= 1; --s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 25, 10, 10));
        p.drawRoundedRect(QRectF(6 + s * 0.4, 8 + s * 0.6, 372, 66), 14, 14);
    }
    QLinearGradient plate(0, 6, 0, 74);
    plate.setColorAt(0, QColor(255, 250, 240));
    plate.setColorAt(1, QColor(240, 226, 200));
    p.setBrush(plate);
    p.setPen(QPen(QColor(190, 150, 90), 1.5));
    p.drawRoundedRect(QRectF(4, 4, 372, 66), 13, 13);
    // An album book as the mark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 40, 35));
    p.drawRoundedRect(QRectF(20, 16, 34, 44), 3, 3);
    p.setBrush(QColor(250, 244, 230));
    p.drawRect(QRectF(50, 19, 6, 38));
    p.setBrush(QColor(230, 180, 80));
    p.drawRect(QRectF(26, 24, 22, 3));
    p.drawRect(QRectF(26, 50, 22, 3));
    p.setPen(QColor(70, 45, 25));
    p.setFont(Font(QStringLiteral("DejaVu Serif"), 30, true, true));
    p.drawText(QRectF(68, 8, 300, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tesmo Korvi"));
    p.setPen(QColor(150, 105, 60));
    p.setFont(Font(QStringLiteral("DejaVu Sans"), 12));
    p.drawText(QRectF(70, 46, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ihre Photos. Ihre Alben. Ihre Geschichten."));
    return piece;
}

QImage WelcomeTitle()
{
    QImage piece = Transparent(396, 57);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = Font(QStringLiteral("DejaVu Serif"), 34, false, true);
    QPainterPath text;
    text.addText(QPointF(8, 42), font, QStringLiteral("Herzlich willkommen"));
    // A white halo keeps the title readable on any photo.
    for (int r = 6; r >= 1; --r) {
        p.setPen(QPen(QColor(255, 255, 255, 40), r * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(text);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(95, 55, 30));
    p.drawPath(text);
    return piece;
}

QImage MakerMark()
{
    QImage piece = Transparent(185, 51);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A light band under both lines, whatever photo lies behind it, fading
    // out only right of the text; the lines in the dark browns of the skin.
    QLinearGradient fade(0, 0, 185, 0);
    fade.setColorAt(0, QColor(255, 255, 255, 225));
    fade.setColorAt(0.75, QColor(255, 255, 255, 225));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 8, 185, 36, fade);
    p.setPen(QColor(120, 80, 45));
    p.setFont(Font(QStringLiteral("DejaVu Sans"), 15, true));
    p.drawText(QRectF(14, 8, 170, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("tesmo"));
    p.setPen(QColor(95, 55, 30));
    p.setFont(Font(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRectF(14, 27, 170, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Photoalben für Linux"));
    return piece;
}

void MakeWelcome(const QString& outPath)
{
    QImage skin(1197, 170, QImage::Format_RGB32);
    skin.fill(Qt::black);
    QPainter p(&skin);
    PutPiece(p, NamePlate(), 0, 0, 0, 85);
    PutPiece(p, WelcomeTitle(), 403, 0, 403, 57);
    PutPiece(p, MakerMark(), 403, 119, 588, 119);
    p.end();
    // Fade masks: the left half for the band below the bar (white near the
    // bar, the photo further down), the right half for the band above it.
    for (int y = 0; y < 170; ++y) {
        const double t = y / 169.0;
        const int below = int(std::lround(255 * Smooth((t - 0.05) / 0.8)));
        const int above = int(std::lround(255 * Smooth((0.95 - t) / 0.8)));
        auto* row = reinterpret_cast<QRgb*>(skin.scanLine(y));
        for (int x = 0; x < 199; ++x) {
            row[799 + x] = qRgb(below, below, below);
            row[998 + x] = qRgb(above, above, above);
        }
    }
    SavePng(skin, outPath);
}

// ------------------------------------------------------------------ library skin

QColor Mix(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Wood with grain along x, repeating every `period` pixels horizontally.
void WoodRect(QImage& img, QRect r, QColor light, QColor dark, int period, quint32 seed,
              bool vertical = false)
{
    QRandomGenerator rng(seed);
    const double f1 = 2 * M_PI / period;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const double u = vertical ? (y - r.top()) : (x - r.left());
            const double v = vertical ? (x - r.left()) : (y - r.top());
            const double grain =
                0.5 + 0.25 * std::sin(v * 0.9 + 2.0 * std::sin(u * f1) + 0.7 * std::sin(u * f1 * 3)) +
                0.25 * std::sin(v * 0.23 + std::sin(u * f1 * 2));
            QColor c = Mix(light, dark, std::clamp(grain, 0.0, 1.0));
            const int n = int(rng.bounded(7)) - 3;
            row[x] = qRgb(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                          std::clamp(c.blue() + n, 0, 255));
        }
    }
}

void Grey(QImage& img, int x, int y, int w, int h, const std::function<int(int, int)>& value)
{
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y + j));
        for (int i = 0; i < w; ++i) {
            const int v = std::clamp(value(i, j), 0, 255);
            row[x + i] = qRgb(v, v, v);
        }
    }
}

// Darkens a rectangle towards its left edge (a shadow cast onto the wall).
void ShadeLeft(QImage& img, QRect r, int width, double strength)
{
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const double k = 1 - strength * (1 - Smooth(double(x - r.left()) / width));
            const QRgb c = row[x];
            row[x] = qRgb(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k));
        }
    }
}

// A piece for AND/OR drawing: the colours where the piece is (black
// elsewhere) at (x, y) and a black-and-white mask at (mx, my), black where the
// piece is. Edges are hard, as AND/OR drawing has no partial pixels.
void PutAndOrPiece(QImage& skin, const QImage& piece, int x, int y, int mx, int my)
{
    const QImage src = piece.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < src.height(); ++j) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(j));
        auto* row = reinterpret_cast<QRgb*>(skin.scanLine(y + j));
        auto* mrow = reinterpret_cast<QRgb*>(skin.scanLine(my + j));
        for (int i = 0; i < src.width(); ++i) {
            const bool drawn = qAlpha(in[i]) >= 128;
            row[x + i] = drawn ? qRgb(qRed(in[i]), qGreen(in[i]), qBlue(in[i])) : qRgb(0, 0, 0);
            mrow[mx + i] = drawn ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
}

// Leather of the album books: deep red with a fine grain, rounded by light
// from the upper left (`shade` darkens the side faces).
void Leather(QImage& img, QRect r, double shade, quint32 seed, bool roundSpine)
{
    QRandomGenerator rng(seed);
    const QColor base(128, 34, 32), light(176, 62, 52), dark(62, 14, 14);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const double u = double(x - r.left()) / std::max(1, r.width() - 1);
            // A rounded spine: highlight left of the middle, dark at both edges.
            double t = roundSpine ? 0.55 - 0.9 * (u - 0.38) * (u - 0.38) - 0.35 * std::pow(std::abs(u - 0.45), 3)
                                  : 0.25 - 0.25 * u;
            t -= shade;
            QColor c = t >= 0 ? Mix(base, light, std::min(1.0, t * 1.6)) : Mix(base, dark, std::min(1.0, -t * 1.4));
            const int n = int(rng.bounded(9)) - 4;
            row[x] = qRgb(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n / 2, 0, 255),
                          std::clamp(c.blue() + n / 2, 0, 255));
        }
    }
}

// The book: spine (674, 118, 75 x 290), feet (420, 330 standing and 674, 408
// pulled out, one mask at 807, 408), right side (749, 118, 58 x 174 opaque;
// 749, 292, 58 x 126 with its mask at 882, 292) and the top of a pulled-out
// book (674, 0, 133 x 118, mask at 807, 0). The book's depth runs 58 pixels
// to the right and 58 up: its right cover shows beside the spine, its top
// only when it is pulled out.
void MakeLibraryBook(QImage& skin)
{
    // Spine with gilt bands and a title field.
    Leather(skin, QRect(674, 118, 75, 290), 0, 11, true);
    {
        QPainter p(&skin);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor gold(226, 188, 104), goldDark(120, 82, 30);
        for (int band : {140, 152, 374, 386}) {
            p.fillRect(677, band, 69, 2, gold);
            p.fillRect(677, band + 2, 69, 1, goldDark);
        }
        // Raised ribs, light above and dark below.
        for (int rib : {130, 398}) {
            p.fillRect(674, rib, 75, 1, QColor(255, 190, 170, 50));
            p.fillRect(674, rib + 3, 75, 1, QColor(0, 0, 0, 70));
        }
        // The title field: a slightly darker inlay between the bands.
        p.fillRect(QRectF(684, 168, 55, 196), QColor(40, 0, 0, 45));
        p.setPen(QPen(QColor(226, 188, 104, 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(684.5, 168.5, 54, 195));
    }
    // Feet: the bottom of the spine, standing on the board (darker where it
    // touches) or pulled out (lit from below by the board).
    Leather(skin, QRect(420, 330, 75, 10), 0.05, 12, true);
    Leather(skin, QRect(674, 408, 75, 10), 0, 12, true);
    for (int j = 0; j < 10; ++j) {
        const double k = j < 7 ? 1.0 : 1.0 - 0.22 * (j - 6);
        for (int base : {420}) {
            auto* row = reinterpret_cast<QRgb*>(skin.scanLine(330 + j));
            for (int i = 0; i < 75; ++i) {
                const QRgb c = row[base + i];
                row[base + i] = qRgb(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k));
            }
        }
    }
    Grey(skin, 807, 408, 75, 10, [](int, int) { return 0; }); // the foot is the book's full width

    // Right side: the back cover seen at a slant, darker than the spine.
    {
        QImage side = Transparent(58, 300);
        {
            QImage leather(58, 300, QImage::Format_RGB32);
            Leather(leather, leather.rect(), 0.32, 13, false);
            QPainter s(&side);
            s.setRenderHint(QPainter::Antialiasing, false);
            QPolygon face;
            face << QPoint(0, -58) << QPoint(58, -58) << QPoint(58, 232) << QPoint(0, 290);
            s.setClipRegion(QRegion(face));
            s.drawImage(0, 0, leather);
            // The hinge beside the spine and the cover board's lit lower edge.
            s.fillRect(0, 0, 2, 300, QColor(20, 4, 4, 160));
            s.fillRect(2, 0, 1, 300, QColor(255, 200, 180, 40));
            s.setPen(QPen(QColor(210, 120, 100, 150), 2));
            s.drawLine(QPointF(0, 289), QPointF(58, 231));
        }
        QPainter p(&skin);
        p.drawImage(749, 118, OpaquePart(side), 0, 0, 58, 174);
        p.end();
        PutAndOrPiece(skin, side.copy(0, 174, 58, 126), 749, 292, 882, 292);
    }

    // Top of a pulled-out book: spine edge at the front, the two cover
    // boards at the sides and the album's pages between them.
    {
        QImage top = Transparent(133, 118);
        QPainter t(&top);
        t.setRenderHint(QPainter::Antialiasing, false);
        t.setPen(Qt::NoPen);
        const auto quad = [](QPointF a, QPointF b, QPointF c, QPointF d) {
            QPolygonF q;
            q << a << b << c << d;
            return q;
        };
        t.setBrush(QColor(112, 30, 28));
        t.drawPolygon(quad({0, 118}, {58, 60}, {133, 60}, {75, 118}));
        t.setBrush(QColor(240, 232, 212));
        t.drawPolygon(quad({9, 113}, {61, 64}, {126, 64}, {72, 113}));
        t.setPen(QPen(QColor(200, 188, 160), 1));
        for (int k = 1; k < 9; ++k) {
            const double f = k / 9.0;
            t.drawLine(QPointF(9 + 63 * f, 113), QPointF(61 + 65 * f, 64));
        }
        t.end();
        PutAndOrPiece(skin, top, 674, 0, 807, 0);
    }
}

// Grey masks: the placeholder (black = the whole book), the book's tint and
// left shadow (dark at its left edge), and the shadows a book casts.
void MakeLibraryMasks(QImage& skin)
{
    Grey(skin, 514, 0, 75, 300, [](int, int) { return 0; });
    // The book's tint: a mid grey over the whole spine, so that a colour
    // painted through it shows on all of the book, darker towards the left
    // edge for the shadow a pulled-out neighbour casts.
    Grey(skin, 589, 0, 75, 300, [](int i, int) {
        const double t = std::min(1.0, i / 40.0);
        return int(std::lround(150 - 60 * (1 - t) * (1 - t)));
    });
    // Below and right of the book's right cover: the same darkness as the
    // strip above it, deepening where it meets the board.
    Grey(skin, 408, 170, 106, 130, [](int, int j) {
        return int(std::lround(159 * (1 - 0.18 * Smooth((j - 90) / 40.0))));
    });
    // The gap beside a pulled-out book, darkest at the neighbour (rows 130..169;
    // below, the shadow above holds).
    Grey(skin, 504, 130, 10, 40, [](int i, int) { return 230 - i * 11; });
    // A pulled-out book's shadow on the board.
    Grey(skin, 345, 346, 75, 72, [](int i, int j) {
        const double dx = (i - 37.5) / 37.5, dy = (j - 40.0) / 32.0;
        return int(255 - 110 * (1 - Smooth(std::sqrt(dx * dx + dy * dy))));
    });
}

void MakeLibrary(const QString& outPath)
{
    QImage skin(992, 418, QImage::Format_RGB32);
    skin.fill(Qt::black);
    const QColor wallLight(196, 160, 118), wallDark(170, 132, 92);
    const QColor boardLight(150, 96, 52), boardDark(112, 68, 34);
    // Back wall (0, 0, 320, 300): vertical boards, repeating every 320 pixels.
    WoodRect(skin, QRect(0, 0, 320, 300), wallLight, wallDark, 320, 1, true);
    {
        QPainter p(&skin);
        for (int x = 0; x < 320; x += 80) {
            p.fillRect(x, 0, 1, 300, QColor(120, 88, 58));
            p.fillRect(x + 1, 0, 1, 300, QColor(215, 182, 140));
        }
        // A soft shadow below the board above.
        QLinearGradient top(0, 0, 0, 40);
        top.setColorAt(0, QColor(40, 25, 10, 120));
        top.setColorAt(1, QColor(40, 25, 10, 0));
        p.fillRect(0, 0, 320, 40, top);
    }
    // Board (0, 300, 320, 50), whose lower half is also the top strip (0, 325, 320, 25).
    WoodRect(skin, QRect(0, 300, 320, 50), boardLight, boardDark, 320, 2);
    {
        QPainter p(&skin);
        QLinearGradient edge(0, 300, 0, 350);
        edge.setColorAt(0, QColor(255, 230, 190, 90));
        edge.setColorAt(0.12, QColor(255, 230, 190, 0));
        edge.setColorAt(0.85, QColor(0, 0, 0, 0));
        edge.setColorAt(1, QColor(30, 15, 5, 110));
        p.fillRect(0, 300, 320, 50, edge);
    }
    // Side panel (320, 0, 25, 350), repeating every 350 pixels.
    WoodRect(skin, QRect(320, 0, 25, 350), QColor(125, 78, 40), QColor(92, 55, 26), 350, 3, true);
    {
        QPainter p(&skin);
        QLinearGradient round(320, 0, 345, 0);
        round.setColorAt(0, QColor(0, 0, 0, 60));
        round.setColorAt(0.35, QColor(255, 225, 180, 60));
        round.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillRect(320, 0, 25, 350, round);
    }
    // Left row end (345, 0, 63, 300) and corner piece (940, 0, 52, 300): the
    // back wall from x 25 to 140 with the side panel's shadow on it.
    for (int x = 25; x < 140; ++x) {
        const int skinX = x < 88 ? x + 320 : x + 852;
        for (int y = 0; y < 300; ++y)
            reinterpret_cast<QRgb*>(skin.scanLine(y))[skinX] =
                reinterpret_cast<const QRgb*>(skin.constScanLine(y))[(x - 88 + 320) % 320];
    }
    ShadeLeft(skin, QRect(345, 0, 63, 300), 115, 0.45);
    {
        // The corner continues the same shadow from x 88 (skin 940).
        for (int y = 0; y < 300; ++y) {
            auto* row = reinterpret_cast<QRgb*>(skin.scanLine(y));
            for (int x = 940; x < 992; ++x) {
                const double k = 1 - 0.45 * (1 - Smooth(double(x - 940 + 63) / 115));
                const QRgb c = row[x];
                row[x] = qRgb(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k));
            }
        }
    }
    QPainter p(&skin);
    p.setRenderHint(QPainter::Antialiasing);
    // Label plate (345, 300, 259, 30): brass.
    {
        QLinearGradient brass(0, 300, 0, 330);
        brass.setColorAt(0, QColor(250, 225, 150));
        brass.setColorAt(0.5, QColor(215, 175, 90));
        brass.setColorAt(1, QColor(160, 120, 55));
        p.fillRect(345, 300, 259, 30, QColor(112, 68, 34));
        p.setPen(QPen(QColor(120, 85, 35), 1));
        p.setBrush(brass);
        p.drawRoundedRect(QRectF(345.5, 300.5, 258, 29), 4, 4);
        p.setBrush(QColor(110, 80, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(352, 315), 2, 2);
        p.drawEllipse(QPointF(597, 315), 2, 2);
    }
    p.end();
    MakeLibraryBook(skin);
    MakeLibraryMasks(skin);
    SavePng(skin, outPath);
}

// ------------------------------------------------------------------ product picture

void MakeProduct(const QString& outPath)
{
    QImage img(80, 92, QImage::Format_RGB32);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient bg(0, 0, 0, 92);
        bg.setColorAt(0, QColor(120, 62, 38));
        bg.setColorAt(1, QColor(176, 108, 62));
        p.fillRect(0, 0, 80, 92, bg);
        // Two photo prints, one over the other.
        for (int k = 0; k < 2; ++k) {
            p.save();
            p.translate(40, 44);
            p.rotate(k ? 8 : -10);
            QImage photo(40, 30, QImage::Format_RGB32);
            PaintMotif(photo, k ? QStringLiteral("sunset") : QStringLiteral("mountains"), 0.2 + k);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawRect(QRectF(-22, -15, 48, 38));
            p.setBrush(QColor(252, 250, 244));
            p.drawRect(QRectF(-24, -18, 48, 38));
            p.drawImage(QRectF(-20, -14, 40, 30), photo);
            p.restore();
        }
    }
    // The last row continues downwards in the dialogs: keep it one colour.
    const QRgb bottom = img.pixel(0, 91);
    for (int x = 0; x < 80; ++x)
        img.setPixel(x, 91, bottom);
    SavePng(img, outPath);
}

// ------------------------------------------------------------------ photos and samples

// photos.txt: photo <file> <width> <height> <motif> <variant>
void MakePhotos(const QString& descriptionPath, const QString& outFolder)
{
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        if (line.fields.size() != 6 || line.fields[0] != QLatin1String("photo"))
            Fail(where + QStringLiteral(": expected photo <file> <width> <height> <motif> <variant>"));
        const int w = ParseInt(line.fields[2], where), h = ParseInt(line.fields[3], where);
        if (w < 16 || h < 16 || w > 4000 || h > 4000)
            Fail(where + QStringLiteral(": size out of range"));
        SaveJpeg(Photo(line.fields[4], w, h, line.fields[5].toDouble()),
                 QDir(outFolder).filePath(line.fields[1]));
    }
}

// samples.txt:
//   album <name> | <caption>
//   comment <text...>
//   photo <file> <motif> <variant> | <caption>
// Each album becomes <name>.kvb with its photos in <name>_Photos.
void MakeSamples(const QString& descriptionPath, const QString& outFolder, const QString& stampPath)
{
    struct Item {
        QString file, motif, caption;
        double variant = 0;
    };
    struct Album {
        QString name, caption, comment;
        QList<Item> items;
    };
    QList<Album> albums;
    for (const Line& line : ReadDescription(descriptionPath)) {
        const QString where = Where(descriptionPath, line);
        const QString& key = line.fields.at(0);
        if (key == QLatin1String("album") && line.fields.size() == 2) {
            albums.append({line.fields[1], line.note, QString(), {}});
        } else if (key == QLatin1String("comment") && !albums.isEmpty()) {
            albums.last().comment = QStringList(line.fields.mid(1)).join(QLatin1Char(' '));
        } else if (key == QLatin1String("photo") && line.fields.size() == 4 && !albums.isEmpty()) {
            albums.last().items.append(
                {line.fields[1], line.fields[2], line.note, line.fields[3].toDouble()});
        } else {
            Fail(where + QStringLiteral(": unknown line"));
        }
    }
    if (albums.isEmpty())
        Fail(descriptionPath + QStringLiteral(": no albums"));
    const QDir out(outFolder);
    for (const Album& album : albums) {
        QStringList lines = {QStringLiteral("<Header>"),
                             QStringLiteral(" Version=3.0"),
                             QStringLiteral(" Caption=") + album.caption,
                             QStringLiteral(" Comment=") + album.comment,
                             QStringLiteral(" Cover=Default"),
                             QStringLiteral(" DefPath=<AlbumPhotosPath>"),
                             QStringLiteral("</Header>"),
                             QStringLiteral("<Photos>")};
        for (const Item& item : album.items) {
            SaveJpeg(Photo(item.motif, 800, 600, item.variant),
                     out.filePath(album.name + QStringLiteral("_Photos/") + item.file), 85);
            lines << QStringLiteral(" <Photo>");
            if (!item.caption.isEmpty())
                lines << QStringLiteral("  Caption=") + item.caption;
            lines << QStringLiteral("  FileName=<AlbumPhotosPath>\\") + item.file
                  << QStringLiteral(" </Photo>");
        }
        lines << QStringLiteral("</Photos>");
        SaveBytes((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(),
                  out.filePath(album.name + QStringLiteral(".kvb")));
    }
    SaveBytes(QByteArray("samples\n"), stampPath);
}

[[noreturn]] void Usage()
{
    Fail(QStringLiteral(
        "usage: korvi_startart welcome|library|product <out.kxg> | photos <photos.txt> <folder> | "
        "samples <samples.txt> <folder> <stamp>"));
}

} // namespace

int main(int argc, char** argv)
{
    artgen::StartOffscreen();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        Usage();
    const QString& what = args[1];
    if (what == QLatin1String("welcome") && args.size() == 3)
        MakeWelcome(args[2]);
    else if (what == QLatin1String("library") && args.size() == 3)
        MakeLibrary(args[2]);
    else if (what == QLatin1String("product") && args.size() == 3)
        MakeProduct(args[2]);
    else if (what == QLatin1String("photos") && args.size() == 4)
        MakePhotos(args[2], args[3]);
    else if (what == QLatin1String("samples") && args.size() == 5)
        MakeSamples(args[2], args[3], args[4]);
    else
        Usage();
    return 0;
}
