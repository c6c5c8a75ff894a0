// Looking at a picture file without decoding it.
#include "platform/gdi/PictureProbe.h"

#include "platform/gdi/JpegMetadata.h"

#include <QFile>
#include <QImageReader>

namespace gdi {

namespace {

uint32_t Le32(const QByteArray& d, int at)
{
    return uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) |
           (uint32_t(uint8_t(d[at + 2])) << 16) | (uint32_t(uint8_t(d[at + 3])) << 24);
}

bool IsMetafileHead(const QByteArray& head)
{
    if (head.size() >= 4 && Le32(head, 0) == 0x9AC6CDD7u) // placeable WMF
        return true;
    if (head.size() >= 44 && Le32(head, 0) == 1 && head.mid(40, 4) == " EMF") // EMF header record
        return true;
    // A plain WMF: type 1 (memory) or 2 (disk), header size 9 words, version 0x100 or 0x300.
    if (head.size() >= 6) {
        const uint16_t type = uint16_t(uint8_t(head[0]) | (uint8_t(head[1]) << 8));
        const uint16_t words = uint16_t(uint8_t(head[2]) | (uint8_t(head[3]) << 8));
        const uint16_t version = uint16_t(uint8_t(head[4]) | (uint8_t(head[5]) << 8));
        return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
    }
    return false;
}

} // namespace

PictureProbe ProbePictureFile(const QString& path)
{
    PictureProbe probe;
    QFile file;
    if (OpenPictureFile(path, file) != PictureError::None)
        return probe;
    probe.head = file.read(64);
    const QByteArray& head = probe.head;
    probe.format = SniffPictureFormat(head);
    if (probe.format == PictureFormat::Unknown) {
        probe.metafile = IsMetafileHead(head);
        return probe;
    }
    if (probe.format == PictureFormat::Jpeg) {
        file.seek(0);
        probe.jpegCoefficientBytes = ReadJpegFrame(file).coefficientBytes;
    }
    file.seek(0);
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        probe.storedSize = size;
    return probe;
}

} // namespace gdi
