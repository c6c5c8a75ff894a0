/*
 * Serves rectangles of a picture without holding all of it where the file allows. Open either
 * keeps the file open and notes where its rows lie, or decodes the whole picture into whole_; it
 * must succeed before Part or DrawInto gives anything. Both then copy from whole_ when it is set,
 * and otherwise have ReadRows fetch just the rows asked for from the open file.
 */
#include "platform/gdi/PictureParts.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Each byte passes through uint8_t because char may be signed: 0x80 would otherwise widen to
// 0xFFFFFF80 and spoil the higher bytes.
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
    if (OpenPictureFile(path, file_, QIODevice::Unbuffered) != PictureError::None)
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
        // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride
        // of 16.
        stride_ = (width * bytesPerPixel_ + 3) & ~qint64(3);
        pixels_ = Le32(header + 10);
        // A negative height marks a file that stores its top row first.
        bottomUp_ = height > 0;
        if (width >= 1 && rows >= 1 && SurfaceSizeAllowed(width, rows) && pixels_ >= 54 &&
            pixels_ + stride_ * rows <= file_.size()) {
            size_ = QSize(int(width), int(rows));
            return true;
        }
        // Damaged or too large: the general loader decides, as for any picture.
    }
    file_.close();
    whole_ = LoadArtwork(path);
    if (!whole_)
        return false;
    size_ = whole_->PixelSize();
    return true;
}

// The rectangle must lie wholly on the picture, otherwise the result is null; DrawInto clips
// instead.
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
    if (image.isNull() || !ReadRows(part.left(), part.top(), part.width(), part.height(), [&](int32_t y) {
            return reinterpret_cast<uint32_t*>(image.scanLine(y));
        }))
        return nullptr;
    return Picture::FromImage(image);
}

bool PictureParts::DrawInto(HDC dc, const RECT& area)
{
    const QRect part = QRect(area.left, area.top, area.right - area.left, area.bottom - area.top) &
                       QRect(QPoint(0, 0), size_);
    if (part.isEmpty())
        return false;
    // QRect::right() and bottom() name the last pixel inside, while a RECT ends one past it, hence
    // the + 1.
    PixelRows rows(dc, RECT{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
    if (!rows)
        return false;
    if (whole_) {
        const QImage& image = whole_->Handle()->image;
        for (int32_t y = 0; y < part.height(); ++y)
            std::memcpy(rows.Row(y), image.constScanLine(part.top() + y) + size_t(part.left()) * 4,
                        size_t(part.width()) * 4);
        return true;
    }
    return ReadRows(part.left(), part.top(), part.width(), part.height(),
                    [&](int32_t y) { return rows.Row(y); });
}

// Passes rowAt rows counted from the part's top, not the picture's. On a failed read, rows of
// earlier chunks are already filled.
bool PictureParts::ReadRows(int32_t left, int32_t top, int32_t width, int32_t height,
                            const std::function<uint32_t*(int32_t y)>& rowAt)
{
    if (!file_.isOpen())
        return false;
    // Rows that fill most of their stride are read many at a time, narrow
    // parts row by row.
    const qint64 rowBytes = qint64(width) * bytesPerPixel_;
    const int32_t perRead = rowBytes * 2 >= stride_ ? int32_t(std::max<qint64>(1, (4 << 20) / stride_)) : 1;
    QByteArray chunk;
    for (int32_t first = 0; first < height; first += perRead) {
        // In a bottom-up file of 100 rows, picture rows 10 to 14 are file rows 89 to 85: lowest is
        // 85, and row 10 is the chunk's last, inChunk 4.
        const int32_t n = std::min(perRead, height - first);
        // The chunk's rows in file order: bottom-up files hold the last row first.
        const qint64 lowest = bottomUp_ ? size_.height() - 1 - (top + first + n - 1) : top + first;
        // The last row counts only its own pixels: with left above 0, a full stride could run past
        // the end of the file.
        const qint64 bytes = (n - 1) * stride_ + rowBytes;
        chunk.resize(bytes);
        if (!file_.seek(pixels_ + lowest * stride_ + qint64(left) * bytesPerPixel_) ||
            file_.read(chunk.data(), bytes) != bytes)
            return false;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t y = first + i;
            const qint64 inChunk = bottomUp_ ? n - 1 - i : i;
            const auto* in = reinterpret_cast<const uint8_t*>(chunk.constData() + inChunk * stride_);
            // The file stores blue, green, red; a fourth byte is ignored and the top byte set to
            // 0xFF.
            uint32_t* out = rowAt(y);
            for (int32_t x = 0; x < width; ++x, in += bytesPerPixel_)
                out[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
        }
    }
    return true;
}

} // namespace gdi
