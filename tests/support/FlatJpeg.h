#pragma once
// JPEG files of one grey (128) at any size, for tests and benchmarks: every
// block's coefficients are 0, each coded in a bit or two, so a file of
// 16,384 x 16,384 is made in a moment and takes about a megabyte.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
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

// A progressive JPEG as FlatJpeg's, of `scans` scans in all (up to 568):
// after its scan of the first coefficients, scans of one coefficient of one
// component each, in three passes of successive approximation, every block
// empty and coded in runs of empty blocks. Each scan passes over all the
// component's blocks, so a decoder takes long for the file's few bytes.
inline QByteArray ManyScanJpeg(int width, int height, int scans)
{
    QByteArray jpeg = FlatJpeg(width, height, true);
    jpeg.chop(2); // its end marker
    // Runs of 2^r empty blocks, r from 0 to 14: codes of 4 bits, the code r for r.
    QByteArray counts(16, '\0');
    counts[3] = 15;
    QByteArray runs;
    for (int r = 0; r <= 14; ++r)
        runs += char(r << 4);
    jpeg += JpegSegment(0xC4, QByteArray(1, '\x10') + counts + runs);
    // The blocks of each component: its own samples, 4:2:0.
    const qint64 blocks[3] = {qint64((width + 7) / 8) * ((height + 7) / 8),
                              qint64(((width + 1) / 2 + 7) / 8) * (((height + 1) / 2 + 7) / 8),
                              qint64(((width + 1) / 2 + 7) / 8) * (((height + 1) / 2 + 7) / 8)};
    const int passes[3][2] = {{0, 2}, {2, 1}, {1, 0}}; // the bits a pass starts from and stops at
    int written = 1;
    for (const auto& pass : passes)
        for (int component = 0; component < 3; ++component)
            for (int k = 1; k <= 63 && written < scans; ++k, ++written) {
                QByteArray head(6, '\0');
                head[0] = 1;
                head[1] = char(component + 1);
                head[3] = char(k);
                head[4] = char(k);
                head[5] = char(pass[0] << 4 | pass[1]);
                jpeg += JpegSegment(0xDA, head);
                QByteArray data;
                uint32_t byte = 0;
                int filled = 0;
                const auto put = [&](uint32_t bits, int count) {
                    for (int i = count - 1; i >= 0; --i) {
                        byte = byte << 1 | (bits >> i & 1);
                        if (++filled == 8) {
                            data += char(byte);
                            if (byte == 0xFF)
                                data += '\0';
                            byte = 0;
                            filled = 0;
                        }
                    }
                };
                for (qint64 left = blocks[component]; left > 0;) {
                    const qint64 run = std::min<qint64>(left, 32767);
                    int r = 0;
                    while ((run >> (r + 1)) != 0)
                        ++r;
                    put(uint32_t(r), 4);
                    put(uint32_t(run - (qint64(1) << r)), r);
                    left -= run;
                }
                while (filled != 0)
                    put(1, 1); // the rest of the last byte
                jpeg += data;
            }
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

// A JPEG with `count` copies of `filler` put in after its start marker,
// ahead of its frame: empty comment segments (FF FE 00 02) by default, four
// bytes each, as a hostile file holds millions of them; written a piece at
// a time.
inline bool WriteJpegBehindSegments(const QString& path, const QByteArray& jpeg, qint64 count,
                                    const QByteArray& filler = QByteArray("\xFF\xFE\x00\x02", 4))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg.left(2)) != 2)
        return false;
    const qint64 perPiece = std::max<qint64>(1, (1 << 20) / std::max<qsizetype>(1, filler.size()));
    const QByteArray piece = filler.repeated(qsizetype(std::min(count, perPiece)));
    for (qint64 left = count; left > 0; left -= perPiece) {
        const QByteArray& part = left >= perPiece ? piece : piece.left(qsizetype(left * filler.size()));
        if (file.write(part) != part.size())
            return false;
    }
    return file.write(jpeg.mid(2)) == jpeg.size() - 2;
}

} // namespace testsupport
