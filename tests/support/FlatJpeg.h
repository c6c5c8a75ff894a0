#pragma once
// JPEG files of one grey (128) at any size, for tests and benchmarks: every
// block's coefficients are 0, each coded in a bit or two, so a file of
// 16,384 x 16,384 is made in a moment and takes about a megabyte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstdint>

namespace testsupport {

// A segment of a JPEG's header: its marker, its length, its body.
inline QByteArray JpegSegment(uint8_t marker, const QByteArray& body)
{
    QByteArray out(4, '\0');
    out[0] = char(0xFF);
    out[1] = char(marker);
    qToBigEndian<uint16_t>(uint16_t(body.size() + 2), out.data() + 2);
    return out + body;
}

// A YCbCr JPEG of 4:2:0 (or of 4:4:4 with fullColour), baseline (one scan
// of all blocks) or progressive (one scan of the blocks' first
// coefficients); dataBytes, when not negative, cuts or pads the scan's data
// to that many bytes of zeros.
inline QByteArray FlatJpeg(int width, int height, bool progressive, qint64 dataBytes = -1, bool fullColour = false)
{
    const int luma = fullColour ? 1 : 2; // luminance blocks across and down an MCU
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += JpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1')); // a table of ones
    QByteArray frame(6, '\0');
    frame[0] = 8;
    qToBigEndian<uint16_t>(uint16_t(height), frame.data() + 1);
    qToBigEndian<uint16_t>(uint16_t(width), frame.data() + 3);
    frame[5] = 3;
    frame += QByteArray(fullColour ? "\x01\x11\x00\x02\x11\x00\x03\x11\x00" : "\x01\x22\x00\x02\x11\x00\x03\x11\x00", 9);
    jpeg += JpegSegment(progressive ? 0xC2 : 0xC0, frame);
    // One code of one bit: size 0 for a first coefficient, the end of a block for the rest.
    QByteArray one(16, '\0');
    one[0] = 1;
    jpeg += JpegSegment(0xC4, QByteArray(1, '\x00') + one + QByteArray(1, '\0'));
    if (!progressive)
        jpeg += JpegSegment(0xC4, QByteArray(1, '\x10') + one + QByteArray(1, '\0'));
    jpeg += JpegSegment(0xDA, progressive ? QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 10)
                                      : QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));
    const qint64 mcus = qint64((width + 8 * luma - 1) / (8 * luma)) * ((height + 8 * luma - 1) / (8 * luma));
    const qint64 bits = mcus * (luma * luma + 2) * (progressive ? 1 : 2);
    jpeg += QByteArray(qsizetype(dataBytes >= 0 ? dataBytes : (bits + 7) / 8), '\0');
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// A JPEG whose frame comes after `padding` bytes of APP1 segments of
// zeros, as a phone writes depth maps and XMP into its photos: only the
// segments' own markers are written, the rest of the file is left a hole.
inline bool WritePaddedJpeg(const QString& path, const QByteArray& jpeg, qint64 padding)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg.left(2)) != 2)
        return false;
    const QByteArray marker("\xFF\xE1\xFF\xFF", 4); // 65,533 bytes of payload follow
    for (qint64 at = 2; at < 2 + padding; at += 2 + 0xFFFF)
        if (!file.seek(at) || file.write(marker) != marker.size())
            return false;
    const qint64 end = 2 + (padding + 0x10000) / 0x10001 * 0x10001;
    return file.seek(end) && file.write(jpeg.mid(2)) == jpeg.size() - 2;
}

} // namespace testsupport
