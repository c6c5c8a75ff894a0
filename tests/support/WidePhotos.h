#pragma once
// Photos larger than a drawing surface may be (more than 32767 pixels on a
// side, as stitched panoramas come, or more pixels than memory may hold),
// written with libjpeg-turbo, and what a written file holds at its full size.

#include "platform/gdi/Picture.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <memory>
#include <turbojpeg.h>

namespace testsupport {

constexpr QRgb kPanoramaLeft = qRgb(200, 40, 40);
constexpr QRgb kPanoramaRight = qRgb(40, 40, 200);

// A panorama of w x h: red on its left half, blue on its right, so that a
// turn shows at its ends.
inline bool WritePanorama(const QString& path, int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = x < w / 2 ? kPanoramaLeft : kPanoramaRight;
    }
    return gdi::SaveAsJpeg(picture, path, 90);
}

// A grey JPEG of w x h pixels, too many for memory to hold at full size,
// written from rows that take no memory until they are read.
inline bool WriteGreyJpeg(const QString& path, int w, int h)
{
    std::unique_ptr<unsigned char, void (*)(void*)> grey(
        static_cast<unsigned char*>(std::calloc(size_t(w) * size_t(h), 1)), std::free);
    tjhandle tj = tjInitCompress();
    if (!grey || !tj)
        return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const bool made = tjCompress2(tj, grey.get(), w, w, h, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 75, 0) == 0;
    tjDestroy(tj);
    QFile file(path);
    const bool written = made && file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(jpeg), qint64(size)) == qint64(size);
    tjFree(jpeg);
    return written;
}

// The size a picture file holds and the colours near its top left and its
// bottom right corner, read at its full size; an empty size when it cannot
// be read.
struct FullSizeLook {
    QSize size;
    QRgb topLeft = 0, bottomRight = 0;
};
inline FullSizeLook LookAtFullSize(const QString& path)
{
    const gdi::FullSizePicture picture = gdi::FullSizePicture::Read(path);
    if (!picture)
        return {};
    return {QSize(picture.Width(), picture.Height()), picture.Row(8)[8] | 0xFF000000u,
            picture.Row(picture.Height() - 9)[picture.Width() - 9] | 0xFF000000u};
}

// Within a JPEG's tolerance.
inline bool NearColour(QRgb got, QRgb want)
{
    return std::abs(qRed(got) - qRed(want)) <= 40 && std::abs(qGreen(got) - qGreen(want)) <= 40 &&
           std::abs(qBlue(got) - qBlue(want)) <= 40;
}

} // namespace testsupport
