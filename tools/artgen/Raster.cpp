/*
 * Turns description text and SVG sources into checked values and pictures, and writes the finished
 * pictures to disk. A problem with an input or output goes to Fail, which ends the process, so
 * callers get a usable result and have no error value to test. Pictures pass between the functions
 * as QImage values: one is rendered with transparency, may get a shadow, and is then split into
 * colours and mask, because the saved skins carry no alpha of their own. StartOffscreen has to run
 * before the Qt application object is created.
 */
#include "Raster.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace artgen {

void Fail(const QString& message)
{
    std::fprintf(stderr, "korvi_artgen: %s\n", qPrintable(message));
    // Exit status 1 is what makes a calling build step stop; code after a call to Fail relies on
    // never being reached.
    std::exit(1);
}

namespace {

void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

void StartOffscreen()
{
    qInstallMessageHandler(QuietMessages);
    // Qt reads this variable while the application object is being constructed, so setting it
    // later would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

QList<Line> ReadDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail(QStringLiteral("cannot read %1").arg(path));
    QList<Line> lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int number = 0;
    while (!in.atEnd()) {
        QString text = in.readLine();
        // Counted before comments and empty lines are skipped, so the number in an error message
        // matches the line in the file.
        ++number;
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        Line line;
        line.number = number;
        // The note is cut off before the split so that its inner spaces survive: "album trip | My
        // first tour" gives the fields "album" and "trip" and the note "My first tour". A bar
        // without a space on both sides stays part of the fields.
        const qsizetype bar = text.indexOf(QStringLiteral(" | "));
        if (bar >= 0) {
            line.note = text.mid(bar + 3).trimmed();
            text.truncate(bar);
        }
        line.fields = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        lines.append(line);
    }
    return lines;
}

QColor ParseColor(const QString& text, const QString& where)
{
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        Fail(QStringLiteral("%1: not a colour: %2").arg(where, text));
    return color;
}

int ParseInt(const QString& text, const QString& where)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("%1: not a whole number: %2").arg(where, text));
    return value;
}

QImage RenderSvg(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        Fail(QStringLiteral("cannot read the SVG file %1").arg(path));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return picture;
}

// The result keeps the size of the input, so the shadow is cut at the border. The shift by 1 and
// two blurs of radius 1 let it reach 3 pixels right and down but only 1 left and up.
QImage WithSoftShadow(const QImage& picture, qreal opacity)
{
    const int w = picture.width();
    const int h = picture.height();
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Alpha moved by (1, 1), then blurred with a 3 x 3 box twice (a soft, small shadow).
    std::vector<int> a(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int tx = x + 1;
            const int ty = y + 1;
            if (tx < w && ty < h)
                a[size_t(ty) * w + tx] = qAlpha(row[x]);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> b(a.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                            sum += a[size_t(sy) * w + sx];
                    }
                // Neighbours outside the picture count as 0 but the divisor stays 9, so the shadow
                // thins out at the border. A lone pixel of 255 becomes 28 in its 3 x 3 block after
                // the first pass.
                b[size_t(y) * w + x] = sum / 9;
            }
        a.swap(b);
    }
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, int(a[size_t(y) * w + x] * opacity + 0.5));
    }
    QPainter painter(&shadow);
    painter.drawImage(0, 0, src);
    painter.end();
    return shadow;
}

QImage OpaquePart(const QImage& picture)
{
    // Without premultiplication the channels hold the full colour: half-transparent red, stored as
    // 128, 0, 0 with alpha 128, comes out as 255, 0, 0.
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            row[x] = qAlpha(in[x]) == 0 ? qRgb(0, 0, 0) : qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    return out;
}

QImage MaskPart(const QImage& picture)
{
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            row[x] = qRgb(a, a, a);
        }
    }
    return out;
}

void SavePng(const QImage& picture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        Fail(QStringLiteral("cannot encode %1").arg(path));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it in commit, so a failed open or short
    // write leaves an existing file as it was. A folder that could not be created also shows up
    // here, as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace artgen
