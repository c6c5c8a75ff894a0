#include "platform/gdi/PictureParts.h"

#include <QByteArray>
#include <cstring>

namespace gdi {

namespace {

uint32_t Le32(const char* p)
{
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
           (uint32_t(uint8_t(p[3])) << 24);
}

uint16_t Le16(const char* p)
{
    return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
}

} // namespace

bool PictureParts::Open(const QString& path)
{
    file_.close();
    size_ = QSize();
    whole_.reset();
    if (OpenPictureFile(path, file_) != PictureError::None)
        return false;
    // A plain bitmap: its rows of 24 or 32 bits a pixel, uncompressed, lie at
    // known offsets, and the file holds them all.
    char header[54];
    if (file_.read(header, sizeof header) == qint64(sizeof header) && header[0] == 'B' && header[1] == 'M' &&
        Le32(header + 14) >= 40 && Le16(header + 26) == 1 &&
        (Le16(header + 28) == 24 || Le16(header + 28) == 32) && Le32(header + 30) == 0) {
        const qint64 width = int32_t(Le32(header + 18)), height = int32_t(Le32(header + 22));
        const qint64 rows = height < 0 ? -height : height;
        bytesPerPixel_ = Le16(header + 28) / 8;
        stride_ = (width * bytesPerPixel_ + 3) & ~qint64(3);
        pixels_ = Le32(header + 10);
        bottomUp_ = height > 0;
        if (width >= 1 && rows >= 1 && SurfaceSizeAllowed(width, rows) && pixels_ >= 54 &&
            pixels_ + stride_ * rows <= file_.size()) {
            size_ = QSize(int(width), int(rows));
            return true;
        }
        // Damaged or too large: the general loader decides, as for any picture.
    }
    file_.close();
    whole_ = LoadPicture(path);
    if (!whole_)
        return false;
    size_ = whole_->PixelSize();
    return true;
}

std::shared_ptr<Picture> PictureParts::Part(const RECT& area)
{
    const QRect part(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (part.isEmpty() || !QRect(QPoint(0, 0), size_).contains(part))
        return nullptr;
    if (whole_)
        return CopyPicturePart(*whole_, area);
    if (!file_.isOpen())
        return nullptr;
    QImage image = NewSurfaceImage(part.width(), part.height());
    if (image.isNull())
        return nullptr;
    QByteArray row(qsizetype(part.width()) * bytesPerPixel_, '\0');
    for (int y = 0; y < part.height(); ++y) {
        const qint64 fileRow = bottomUp_ ? size_.height() - 1 - (part.top() + y) : part.top() + y;
        if (!file_.seek(pixels_ + fileRow * stride_ + qint64(part.left()) * bytesPerPixel_) ||
            file_.read(row.data(), row.size()) != row.size())
            return nullptr;
        const auto* in = reinterpret_cast<const uint8_t*>(row.constData());
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < part.width(); ++x, in += bytesPerPixel_)
            out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
    }
    return Picture::FromImage(image);
}

} // namespace gdi
