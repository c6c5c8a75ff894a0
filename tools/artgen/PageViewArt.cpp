// The page-view skin pageview.kxg and the cover designs Covers/*.kcv with
// their pictures.
//
// pageview.kxg (795 x 240):
//   columns 0..388, rows 0..96     paper and frame of the page view, masks 90 rows lower
//   columns 389..474, rows 0..115  preview frame (top 46, middle 24, bottom 46 rows),
//                                  masks 107 rows lower
//   columns 476..794, rows 0..239  background cell, tiles seamlessly
// Where a piece's rows and a mask's rows share skin rows, the piece is fully
// transparent there and the rows hold the mask.

#include "PageViewArt.h"
#include "Raster.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr int SkinW = 795, SkinH = 240;
constexpr int PreviewX = 389, PreviewW = 86, PreviewH = 116, PreviewMask = 107;
constexpr int FrameW = 389, FrameH = 97, FrameMask = 90;
constexpr int CellX = 476, CellW = 319, CellH = 240;

void SetGrey(QImage& img, int x, int y, double value)
{
    const int v = std::clamp(int(std::lround(value)), 0, 255);
    img.setPixel(x, y, qRgb(v, v, v));
}

// Coverage of [a, b) by a box of half width r around t (0..1).
double Soft(double t, double a, double b, double r)
{
    const double lo = std::clamp((t - (a - r)) / (2 * r), 0.0, 1.0);
    const double hi = std::clamp(((b + r) - t) / (2 * r), 0.0, 1.0);
    return std::min(lo, hi);
}

// The preview frame drawn for a rectangle of 86 x 107: the inner rectangle
// (7, 6, 50, 65) gets a thin outline and a soft shadow down and to the right.
void PaintPreviewFrame(QImage& skin)
{
    const int innerL = 7, innerT = 6, innerR = 57, innerB = 71;
    const QRgb shadowColour = qRgb(25, 18, 10);
    const QRgb outlineColour = qRgb(150, 140, 125);
    for (int y = 0; y < PreviewH; ++y)
        for (int x = 0; x < PreviewW; ++x) {
            const bool inside = x >= innerL && x < innerR && y >= innerT && y < innerB;
            const bool outline = !inside && x >= innerL - 1 && x <= innerR && y >= innerT - 1 && y <= innerB;
            double alpha = 0;
            QRgb colour = shadowColour;
            if (outline) {
                alpha = 90;
                colour = outlineColour;
            } else if (!inside) {
                alpha =
                    120 * Soft(x + 0.5, innerL + 5, innerR + 5, 8) * Soft(y + 0.5, innerT + 7, innerB + 7, 8);
            }
            // Rows from PreviewMask on hold the top pieces' masks: the bottom
            // pieces are clear there and leave those rows to the masks.
            if (y >= PreviewMask)
                alpha = 0;
            else
                skin.setPixel(PreviewX + x, y, colour);
            SetGrey(skin, PreviewX + x, y + PreviewMask, alpha);
        }
}

// Paper and frame of the page view, drawn as one open book lying on the desk.
// Frame coordinates: the paper of a page covers columns 6..365 and rows
// 11..59 of the pieces (the page view puts its page there); around it lie a
// thin stack of page edges, the leather cover and the cover's shadow on the
// desk. The paper pieces (rows 11..58) hold the pages themselves: the left
// page's grey, the fold at column 184 (the spine of a spread; a single page
// shows the last 90 columns of the left page before it) and the white right
// page, with page edges at the outer sides.
double PaperShade(int x)
{
    constexpr int spine = 184;
    if (x < 6)
        return 227;
    if (x < 10) // the left page's edges, sheet by sheet
        return (x % 2) ? 236 : 214;
    if (x < 16)
        return 227 - 6 * std::exp(-(x - 10) / 2.0);
    if (x < 44)
        return 227;
    if (x < spine)
        return 227 - 58 * std::exp(-(spine - x) / 13.0) - 14 * std::exp(-(spine - x) / 30.0);
    if (x == spine)
        return 138;
    if (x < 330)
        return 255 - 78 * std::exp(-(x - spine) / 9.0) - 20 * std::exp(-(x - spine) / 32.0);
    return 255 - 10 * std::exp(-(364 - x) / 5.0);
}

struct BookPixel {
    QRgb colour;
    double alpha; // 0 desk .. 255 book
};

// What the frame shows at a pixel (ox, oy) outside the paper: ox columns to
// the left (negative) or right, oy rows above (negative) or below.
BookPixel BookEdge(int ox, int oy, int x, int y)
{
    constexpr int coverLeft = 4, coverTop = 8, coverRight = 15, coverBottom = 13, radius = 5;
    const int ex = ox < 0 ? -ox : ox, ey = oy < 0 ? -oy : oy;
    const int cx = ox < 0 ? coverLeft : coverRight, cy = oy < 0 ? coverTop : coverBottom;
    // Distance outside the cover's rounded rectangle (0 inside).
    const double qx = std::max(0, ex - (cx - radius)), qy = std::max(0, ey - (cy - radius));
    const bool cornerZone = ex > cx - radius && ey > cy - radius;
    double outside = 0;
    if (cornerZone)
        outside = std::max(0.0, std::hypot(qx, qy) - radius);
    else
        outside = std::max({0, ex - cx, ey - cy});
    if (outside <= 0) {
        // Page edges along the outer sides, then the leather.
        if (ox > 0 && ex <= 6 && ey == 0)
            return {ex % 2 ? qRgb(238, 234, 224) : qRgb(206, 200, 188), 255};
        if (oy > 0 && ey <= 4 && ex == 0)
            return {ey % 2 ? qRgb(238, 234, 224) : qRgb(206, 200, 188), 255};
        if (oy < 0 && ey == 1 && ex == 0)
            return {qRgb(216, 210, 198), 255};
        const double rim = cornerZone ? radius - std::hypot(qx, qy) : std::min(cx - ex, cy - ey);
        // Leather: a warm dark red with a fine grain and a lighter rim.
        const double grain = 6 * std::sin(x * 0.9 + y * 2.3) * std::sin(x * 0.31 - y * 0.7);
        double r = 104 + grain, g = 42 + grain * 0.5, b = 32 + grain * 0.4;
        if (rim < 1.2) {
            r += 34;
            g += 18;
            b += 12;
        } else if (rim < 2.2) {
            r += 14;
            g += 7;
            b += 5;
        }
        if (ex + ey <= 1 + (ox > 0 ? 6 : 0) + (oy > 0 ? 4 : 0) && (ex == 0 || ey == 0)) {
            r -= 40; // the shadow the pages cast on the cover
            g -= 18;
            b -= 14;
        }
        return {qRgb(std::clamp(int(r), 0, 255), std::clamp(int(g), 0, 255), std::clamp(int(b), 0, 255)), 255};
    }
    // The cover's shadow on the desk, longer to the right and below.
    const double reach = (ox > 0 || oy > 0) ? 11.0 : 5.0;
    const double t = std::clamp(1.0 - outside / reach, 0.0, 1.0);
    return {qRgb(14, 8, 4), 150 * t * t};
}

void PaintPageFrame(QImage& skin)
{
    for (int y = 0; y < FrameH; ++y)
        for (int x = 0; x < FrameW; ++x) {
            // Columns 16..329 stand for the long top and bottom edges, the
            // other columns for the sides; rows 38..58 for the long sides.
            const int ox = x < 6 ? x - 6 : (x > 365 ? x - 365 : 0);
            const int oy = y < 11 ? y - 11 : (y > 59 ? y - 59 : 0);
            BookPixel p{0, 255};
            if (ox == 0 && oy == 0) {
                const double v = PaperShade(x);
                const int c = std::clamp(int(std::lround(v)), 0, 255);
                p.colour = qRgb(c, c, c);
            } else {
                p = BookEdge(ox, oy, x, y);
            }
            // Rows from FrameMask on hold the top pieces' masks: the bottom
            // pieces are clear there (their shadow has faded out) and leave
            // those rows to the masks.
            if (y >= FrameMask)
                p.alpha = 0;
            else
                skin.setPixel(x, y, p.colour);
            SetGrey(skin, x, y + FrameMask, p.alpha);
        }
}

// A warm dark wood whose grain repeats every 319 x 240 pixels.
void PaintBackgroundCell(QImage& skin)
{
    constexpr double pi = std::numbers::pi;
    QRandomGenerator rng(319240);
    for (int y = 0; y < CellH; ++y)
        for (int x = 0; x < CellW; ++x) {
            const double u = 2 * pi * x / CellW;
            const double w = 2 * pi * y / CellH;
            const double warp = 0.6 * std::sin(u) + 0.35 * std::sin(2 * u + 1.3) + 0.2 * std::sin(3 * w + u);
            const double grain = 0.5 + 0.25 * std::sin(7 * w + 3 * warp) +
                                 0.15 * std::sin(19 * w + 2 * warp) +
                                 0.1 * std::sin(41 * w + warp + std::sin(2 * u));
            const double noise = (rng.generateDouble() - 0.5) * 8;
            const double r = 78 + 34 * grain + noise;
            const double g = 48 + 22 * grain + noise * 0.7;
            const double b = 28 + 12 * grain + noise * 0.5;
            skin.setPixel(
                CellX + x, y,
                qRgb(std::clamp(int(r), 0, 255), std::clamp(int(g), 0, 255), std::clamp(int(b), 0, 255)));
        }
}

void MakePageView(const QString& outPath)
{
    QImage skin(SkinW, SkinH, QImage::Format_RGB32);
    skin.fill(Qt::black);
    PaintPageFrame(skin);
    PaintPreviewFrame(skin);
    PaintBackgroundCell(skin);
    SavePng(skin, outPath);
}

// ------------------------------------------------------------------ covers

// Leather in a colour with a gold line around it, 300 x 400, borders 40.
QImage LeatherCover(QColor base, QColor line)
{
    QImage img(300, 400, QImage::Format_RGB32);
    img.fill(base);
    QRandomGenerator rng(quint32(base.rgb()));
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int d = int(rng.bounded(13)) - 6;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                          std::clamp(qBlue(c) + d, 0, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Darker edges, as a worn cover has.
    QRadialGradient vignette(QPointF(150, 200), 260);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(img.rect(), vignette);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, 2));
    p.drawRect(QRectF(20, 20, 260, 360));
    p.setPen(QPen(line, 1));
    p.drawRect(QRectF(26, 26, 248, 348));
    return img;
}

QImage LinenCover()
{
    QImage img(300, 400, QImage::Format_RGB32);
    QRandomGenerator rng(77);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int weave = ((x % 3) == 0 ? -8 : 0) + ((y % 3) == 0 ? -6 : 0) + int(rng.bounded(7)) - 3;
            row[x] = qRgb(232 + weave, 222 + weave, 200 + weave);
        }
    }
    QPainter p(&img);
    p.setPen(QPen(QColor(140, 110, 70), 3));
    p.drawRect(QRectF(22, 22, 256, 356));
    return img;
}

QImage CoverPicture(const QString& name)
{
    if (name == QLatin1String("leder-rot.jpg"))
        return LeatherCover(QColor(120, 30, 28), QColor(215, 180, 100));
    if (name == QLatin1String("leder-blau.jpg"))
        return LeatherCover(QColor(30, 45, 90), QColor(200, 200, 210));
    if (name == QLatin1String("leinen.jpg"))
        return LinenCover();
    Fail(QStringLiteral("no painter for the cover picture %1").arg(name));
}

void SaveJpegFile(const QImage& picture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "JPG", 90) || !file.commit())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

// Copies every design of the source folder and paints the picture it names.
void MakeCovers(const QString& sourceFolder, const QString& outFolder)
{
    const QDir source(sourceFolder);
    const QDir out(outFolder);
    QDir().mkpath(outFolder);
    const QStringList designs = source.entryList({QStringLiteral("*.kcv")}, QDir::Files, QDir::Name);
    if (designs.isEmpty())
        Fail(sourceFolder + QStringLiteral(": no cover designs"));
    for (const QString& design : designs) {
        QFile in(source.filePath(design));
        if (!in.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("cannot read %1").arg(design));
        const QByteArray bytes = in.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.size() < 8)
            Fail(design + QStringLiteral(": a design has eight lines"));
        const QString picture = QString::fromUtf8(lines[1]).trimmed();
        if (picture.compare(QLatin1String("*first"), Qt::CaseInsensitive) != 0)
            SaveJpegFile(CoverPicture(picture), out.filePath(picture));
        QSaveFile copy(out.filePath(design));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
            Fail(QStringLiteral("cannot write %1").arg(out.filePath(design)));
    }
}

} // namespace

bool RunPageViewArt(const QStringList& args)
{
    if (args.size() == 5 && args[1] == QLatin1String("pageview")) {
        MakePageView(args[2]);
        MakeCovers(args[3], args[4]);
        return true;
    }
    return false;
}

} // namespace artgen
