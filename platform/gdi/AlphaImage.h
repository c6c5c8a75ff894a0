#pragma once
// Pictures that keep their transparency: icons, mouse pointers and panel
// artwork drawn over a window's background. A surface is always opaque; here
// every pixel has its own alpha. A value: copies share the pixels.

#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace gdi {

class AlphaImage {
public:
    AlphaImage() = default;
    // Takes a picture with or without alpha (kept as 32-bit ARGB, not premultiplied).
    AlphaImage(const QImage& image);

    // A picture file (PNG, BMP, JPEG, icon) with its transparency; null when
    // it cannot be read.
    static AlphaImage FromFile(const QString& path);
    // Vector artwork (SVG text) drawn at width x height pixels onto a clear
    // background; null when the text is no drawing.
    static AlphaImage FromSvg(const QByteArray& svg, int width, int height);
    // The pixels of a bitmap, those of colour `transparent` left clear.
    static AlphaImage FromBitmap(HBITMAP bitmap, COLORREF transparent);
    // width x height clear pixels.
    static AlphaImage Clear(int width, int height);

    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QSize Size() const { return image_.size(); }
    // The opacity of a pixel, 0 (clear) to 255; 0 outside the picture.
    int Alpha(int x, int y) const;
    // Whether any pixel shows at all.
    bool HasVisiblePixels() const;
    // A text the file keeps under a key (PNG text chunks); empty without.
    QString Text(const QString& key) const { return image_.text(key); }

    // The picture for the platform's own use (windows, pointers, lists).
    const QImage& Image() const { return image_; }
    operator const QImage&() const { return image_; }

private:
    QImage image_;
};

// A mouse pointer file: PNG bytes with the hot spot in its texts HotX and
// HotY (-1 where a text is missing).
struct PointerImage {
    AlphaImage picture;
    int hotX = -1;
    int hotY = -1;
};
PointerImage LoadPointerImage(const QString& path);

// The picture at width x height pixels (scaled smoothly where its size
// differs) split for a mask blend: an opaque bitmap of its colours as stored
// and a grey bitmap of its alpha (in all three colour bytes). False, and
// nothing made, for a null picture or a size below 1.
bool SplitAlpha(const AlphaImage& picture, int width, int height, BitmapPtr* colours, BitmapPtr* alpha);

} // namespace gdi
