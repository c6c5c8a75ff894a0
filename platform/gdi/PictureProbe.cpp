// Looking at a picture file without decoding it.
#include "platform/gdi/PictureProbe.h"

#include "platform/gdi/JpegMetadata.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

// How many pixels a compressed file of n bytes can plausibly hold: deflate
// packs at most about 1032:1 the rows a PNG's header describes; RLE bitmaps
// hold at most 255 pixels in 2 bytes (one that skips most of its area is
// taken as damaged). A header that claims more is not believed, so a small
// damaged file cannot make us allocate a huge surface.
constexpr qint64 kDeflateBytesPerByte = 1040;
constexpr qint64 kRlePixelsPerByte = 128;

uint16_t Le16(const QByteArray& d, int at)
{
    return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8));
}
uint32_t Le32(const QByteArray& d, int at)
{
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) |
           (uint32_t(uint8_t(d[at + 2])) << 16) | (uint32_t(uint8_t(d[at + 3])) << 24);
}
uint32_t Be32(const QByteArray& d, int at)
{
    return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
           (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

QSize StoredSize(qint64 width, qint64 height)
{
    return QSize(int(std::min<qint64>(width, INT32_MAX)), int(std::min<qint64>(height, INT32_MAX)));
}

bool IsMetafileHead(const QByteArray& head)
{
    if (head.size() >= 4 && Le32(head, 0) == 0x9AC6CDD7u) // placeable WMF
        return true;
    if (head.size() >= 44 && Le32(head, 0) == 1 && head.mid(40, 4) == " EMF") // EMF header record
        return true;
    // A plain WMF: type 1 (memory) or 2 (disk), header size 9 words, version 0x100 or 0x300.
    if (head.size() >= 6) {
        const uint16_t type = Le16(head, 0);
        const uint16_t words = Le16(head, 2);
        const uint16_t version = Le16(head, 4);
        return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
    }
    return false;
}

} // namespace

PictureError CheckBmpHeader(const QByteArray& d, qint64 fileSize, QSize* stored)
{
    if (d.size() < 26)
        return PictureError::Corrupt;
    const uint32_t dataOffset = Le32(d, 10);
    const uint32_t headerSize = Le32(d, 14);
    qint64 width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
    if (headerSize == 12) {
        width = Le16(d, 18);
        height = Le16(d, 20);
        bits = Le16(d, 24);
    } else if (headerSize >= 40 && d.size() >= 34) {
        // A negative height: the rows are stored top-down.
        width = int32_t(Le32(d, 18));
        height = std::abs(qint64(int32_t(Le32(d, 22))));
        bits = Le16(d, 28);
        compression = Le32(d, 30);
    } else {
        return PictureError::Corrupt;
    }
    if (width < 1 || height < 1)
        return PictureError::Corrupt;
    *stored = StoredSize(width, height);
    if (!PixelCountAllowed(width, height))
        return PictureError::TooLarge;
    const qint64 available = fileSize - dataOffset;
    if (available <= 0)
        return PictureError::Corrupt;
    if (compression == 0 || compression == 3 || compression == 6) {
        // Uncompressed rows: the file must hold them all.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        if (bits == 0 || stride * height > available)
            return PictureError::Corrupt;
    } else if (width * height > kRlePixelsPerByte * available) {
        return PictureError::Corrupt;
    }
    return PictureError::None;
}

int PngChannels(uint8_t colourType)
{
    switch (colourType) {
    case 0: // grey
    case 3: // palette
        return 1;
    case 4: // grey and alpha
        return 2;
    case 2: // RGB
        return 3;
    case 6: // RGBA
        return 4;
    default:
        return 0;
    }
}

PictureError CheckPngHeader(const QByteArray& d, qint64 fileSize, QSize* stored)
{
    if (d.size() < 33 || std::memcmp(d.constData() + 12, "IHDR", 4) != 0)
        return PictureError::Corrupt;
    const qint64 width = Be32(d, 16), height = Be32(d, 20);
    if (width < 1 || height < 1)
        return PictureError::Corrupt;
    *stored = StoredSize(width, height);
    if (!PixelCountAllowed(width, height))
        return PictureError::TooLarge;
    // The rows as stored: a filter byte, then the pixels' bits, whole bytes.
    const int depth = uint8_t(d[24]);
    const int channels = PngChannels(uint8_t(d[25]));
    if (channels == 0)
        return PictureError::Corrupt;
    if (depth < 1 || depth > 16)
        return PictureError::Corrupt;
    const qint64 rowBytes = 1 + (width * depth * channels + 7) / 8;
    if (rowBytes * height > kDeflateBytesPerByte * fileSize)
        return PictureError::Corrupt;
    return PictureError::None;
}

PictureError CheckIcoHeader(const QByteArray& d, QSize* stored)
{
    if (d.size() < 22 || Le16(d, 4) == 0)
        return PictureError::Corrupt;
    // The first entry: a byte each for width and height, 0 meaning 256.
    const int width = uint8_t(d[6]) ? uint8_t(d[6]) : 256;
    const int height = uint8_t(d[7]) ? uint8_t(d[7]) : 256;
    *stored = QSize(width, height);
    return PictureError::None;
}

PictureProbe ProbePictureFile(const QString& path)
{
    PictureProbe probe;
    QFile file;
    // Unbuffered: the walk of a JPEG's header reads through its own buffer.
    if (OpenPictureFile(path, file, QIODevice::ReadOnly | QIODevice::Unbuffered) != PictureError::None)
        return probe;
    probe.head = file.read(kPictureHeadBytes);
    probe.fileBytes = file.size();
    const QByteArray& head = probe.head;
    probe.format = SniffPictureFormat(head);
    QSize stored;
    switch (probe.format) {
    case PictureFormat::Unknown:
        probe.metafile = IsMetafileHead(head);
        return probe;
    case PictureFormat::Jpeg: {
        file.seek(0);
        const JpegFrame frame = ReadJpegFrame(file, {kProbedJpegSegments, kProbedJpegHeaderBytes});
        stored = frame.size;
        probe.jpegCoefficientBytes = frame.coefficientBytes;
        probe.jpegCostlyCoding = frame.costlyCoding;
        break;
    }
    case PictureFormat::Bmp:
        CheckBmpHeader(head, file.size(), &stored);
        break;
    case PictureFormat::Png:
        CheckPngHeader(head, file.size(), &stored);
        break;
    case PictureFormat::Ico:
        CheckIcoHeader(head, &stored);
        break;
    }
    if (stored.width() > 0 && stored.height() > 0)
        probe.storedSize = stored;
    return probe;
}

} // namespace gdi
