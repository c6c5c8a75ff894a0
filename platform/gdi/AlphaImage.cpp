// Pictures with transparency.
#include "platform/gdi/AlphaImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace gdi {

// Brings other formats to ARGB32, so that HasVisiblePixels can read a line as 32-bit words with
// alpha on top. A null image stays null.
AlphaImage::AlphaImage(const QImage& image)
    : image_(image.isNull() || image.format() == QImage::Format_ARGB32
                 ? image
                 : image.convertToFormat(QImage::Format_ARGB32))
{
}

AlphaImage AlphaImage::FromFile(const QString& path)
{
    return AlphaImage(QImage(path));
}

AlphaImage AlphaImage::FromSvg(const QByteArray& svg, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || width < 1 || height < 1)
        return AlphaImage();
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return AlphaImage(image);
}

AlphaImage AlphaImage::FromBitmap(HBITMAP bitmap, COLORREF transparent)
{
    if (!IsValidObject(bitmap))
        return AlphaImage();
    const QImage& source = bitmap->image;
    QImage image(source.size(), QImage::Format_ARGB32);
    // The top byte of the bitmap's pixels is ignored by forcing it to FF before comparing:
    // 0x00FF00FF is compared as 0xFFFF00FF. A match becomes 0, fully transparent; other pixels
    // become fully opaque.
    const uint32_t clear = ColorToPixel(transparent);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            to[x] = (from[x] | 0xFF000000u) == clear ? 0u : (from[x] | 0xFF000000u);
    }
    return AlphaImage(image);
}

AlphaImage AlphaImage::Clear(int width, int height)
{
    if (width < 1 || height < 1)
        return AlphaImage();
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return AlphaImage(image);
}

int AlphaImage::Alpha(int x, int y) const
{
    // A point outside the picture counts as transparent.
    return image_.valid(x, y) ? qAlpha(image_.pixel(x, y)) : 0;
}

bool AlphaImage::HasVisiblePixels() const
{
    for (int y = 0; y < image_.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image_.constScanLine(y));
        // The top byte is alpha; a value of 1 already counts as visible, and the first such pixel
        // ends the search.
        for (int x = 0; x < image_.width(); ++x)
            if (line[x] >> 24)
                return true;
    }
    return false;
}

PointerImage LoadPointerImage(const QString& path)
{
    PointerImage pointer;
    pointer.picture = AlphaImage::FromFile(path);
    if (!pointer.picture.IsNull()) {
        // toInt sets ok anew at each call, so one coordinate can be read while the other, missing
        // or not a number, becomes -1.
        bool ok = false;
        const int hotX = pointer.picture.Text(QStringLiteral("HotX")).toInt(&ok);
        pointer.hotX = ok ? hotX : -1;
        const int hotY = pointer.picture.Text(QStringLiteral("HotY")).toInt(&ok);
        pointer.hotY = ok ? hotY : -1;
    }
    return pointer;
}

bool SplitAlpha(const AlphaImage& picture, int width, int height, BitmapPtr* colours, BitmapPtr* alpha)
{
    // Refused before either output is touched.
    if (picture.IsNull() || !SurfaceSizeAllowed(width, height) || !colours || !alpha)
        return false;
    const QImage& source = picture.Image();
    const QImage scaled = source.size() == QSize(width, height)
                              ? source
                              : source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage paint(width, height, QImage::Format_RGB32);
    QImage mask(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(scaled.constScanLine(row));
        auto* p = reinterpret_cast<QRgb*>(paint.scanLine(row));
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(row));
        for (int col = 0; col < width; ++col) {
            // A pixel of 0x80FF0000 gives the opaque colour 0xFFFF0000 and the grey 0xFF808080:
            // the mask carries alpha in all three channels, white for opaque and black for
            // transparent.
            p[col] = src[col] | 0xFF000000u;
            const uint32_t a = qAlpha(src[col]);
            m[col] = 0xFF000000u | (a << 16) | (a << 8) | a;
        }
    }
    colours->reset(CreateBitmapFromImage(paint));
    alpha->reset(CreateBitmapFromImage(mask));
    // False when either bitmap could not be made; the other output may be set even so.
    return *colours && *alpha;
}

} // namespace gdi
