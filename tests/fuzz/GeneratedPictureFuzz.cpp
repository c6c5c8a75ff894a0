// Makes large pictures from small inputs and feeds them to the picture
// decoder, so the readers meet what the byte limit of a fuzzer's input keeps
// from them otherwise: RLE streams of many megabytes, rows of tens of
// thousands of pixels, pictures of thousands of pixels a side.
//
// The input: a kind (0: RLE8 BMP, 1: RLE4 BMP, 2: BMP of rows as they are,
// 3: PNG, 4: progressive JPEG), how the picture is read (whole, as a
// thumbnail, fitted to a screen), the header's numbers, then pieces, each a
// 3-byte count, a 2-byte length and that many bytes, repeated count times to
// make the data. A PNG's rows are cut from the data, each after a filter
// byte; a JPEG's scans are cut from it, each after its header.
#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <zlib.h>

namespace {

// An RLE stream long enough to run a row past 2^31 pixels; fewer rows of a
// PNG, which are compressed for each input.
constexpr qint64 kMostBmpData = 20LL << 20, kMostPngRows = 8LL << 20, kMostJpegScan = 4LL << 20;
// Whole pictures stay below 8 MB, fitted ones below 64 MB of pixels read.
constexpr qint64 kMostWholePixels = 2LL << 20, kMostFittedPixels = 16LL << 20;

struct Input {
    const uint8_t* at;
    size_t left;
    uint32_t Take(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes && left > 0; ++i, --left)
            v |= uint32_t(*at++) << (8 * i);
        return v;
    }
};

// The pieces appended to out, up to `most` bytes of them.
void AppendData(Input& in, qint64 most, QByteArray& out)
{
    const qint64 end = out.size() + most;
    out.reserve(qsizetype(end));
    while (in.left >= 5 && out.size() < end) {
        const qint64 count = in.Take(3), length = std::min<qint64>(in.Take(2), qint64(in.left));
        const char* piece = reinterpret_cast<const char*>(in.at);
        in.at += length;
        in.left -= size_t(length);
        if (length == 0)
            continue;
        // Doubled while it fits: a few large copies, not a copy a piece.
        qint64 left = std::min(count * length, end - out.size());
        const qsizetype start = out.size();
        out.append(piece, qsizetype(std::min(length, left)));
        left -= std::min(length, left);
        while (left > 0) {
            const qsizetype chunk = qsizetype(std::min<qint64>(left, out.size() - start));
            out.append(out.constData() + start, chunk);
            left -= chunk;
        }
    }
}

void PutLe32(QByteArray& d, int at, uint32_t v)
{
    qToLittleEndian<uint32_t>(v, d.data() + at);
}

QByteArray Bmp(Input& in, int kind, uint32_t width, uint32_t height)
{
    static constexpr uint32_t kHeaders[] = {12, 40, 52, 56, 64, 108, 124};
    static constexpr uint16_t kBits[] = {1, 4, 8, 16, 24, 32};
    static constexpr uint32_t kCompressions[] = {0, 3, 6, 0, 4, 5};
    const uint32_t flags = in.Take(1);
    uint32_t headerSize = kHeaders[in.Take(1) % 7];
    uint16_t bits = kBits[in.Take(1) % 6];
    uint32_t compression = kCompressions[in.Take(1) % 6];
    if (kind < 2) {
        bits = kind == 0 ? 8 : 4;
        compression = kind == 0 ? 1 : 2;
        headerSize = std::max<uint32_t>(headerSize, 40);
    }
    const uint32_t used = in.Take(2) % 300;
    uint32_t masks[4];
    for (uint32_t& mask : masks)
        mask = in.Take(4);
    const bool os2 = headerSize == 12;
    const uint32_t masksAfter = headerSize == 40 && (compression == 3 || compression == 6) ? 16 : 0;
    const uint32_t entries = bits <= 8 ? (used ? used : 1u << bits) : used;
    const uint32_t offset = 14 + headerSize + masksAfter + entries * (os2 ? 3 : 4);
    QByteArray bmp(qsizetype(offset), '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 10, offset);
    PutLe32(bmp, 14, headerSize);
    if (os2) {
        qToLittleEndian<uint16_t>(uint16_t(width), bmp.data() + 18);
        qToLittleEndian<uint16_t>(uint16_t(height), bmp.data() + 20);
        qToLittleEndian<uint16_t>(1, bmp.data() + 22);
        qToLittleEndian<uint16_t>(bits, bmp.data() + 24);
    } else {
        PutLe32(bmp, 18, width);
        PutLe32(bmp, 22, flags & 1 ? uint32_t(-int32_t(height)) : height);
        qToLittleEndian<uint16_t>(1, bmp.data() + 26);
        qToLittleEndian<uint16_t>(bits, bmp.data() + 28);
        PutLe32(bmp, 30, compression);
        PutLe32(bmp, 46, used);
        for (int i = 0; i < 4 && 54 + 4 * i + 4 <= int(offset); ++i)
            PutLe32(bmp, 54 + 4 * i, masks[i]);
    }
    for (uint32_t i = 0; i < entries; ++i)
        for (int k = 0; k < (os2 ? 3 : 4); ++k)
            bmp[qsizetype(14 + headerSize + masksAfter + i * (os2 ? 3 : 4) + uint32_t(k))] =
                char(i * (k + 3));
    AppendData(in, kMostBmpData, bmp);
    PutLe32(bmp, 2, uint32_t(bmp.size()));
    return bmp;
}

QByteArray Chunk(const char* type, const QByteArray& body)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<uint32_t>(uint32_t(body.size()), chunk.data());
    chunk += QByteArray(type, 4) + body;
    QByteArray crc(4, '\0');
    const QByteArray typed = chunk.mid(4);
    qToBigEndian<uint32_t>(
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
        crc.data());
    return chunk + crc;
}

QByteArray Png(Input& in, uint32_t width, uint32_t height)
{
    static constexpr uint8_t kTypes[] = {0, 2, 3, 4, 6};
    static constexpr uint8_t kChannels[] = {1, 3, 1, 2, 4};
    static constexpr uint8_t kDepths[] = {1, 2, 4, 8, 16};
    const int type = int(in.Take(1) % 5);
    const uint8_t depth = kDepths[in.Take(1) % 5];
    const bool interlaced = in.Take(1) & 1;
    const uint32_t filter = in.Take(1), paletteSize = 1 + in.Take(1);
    QByteArray header(13, '\0');
    qToBigEndian<uint32_t>(width, header.data());
    qToBigEndian<uint32_t>(height, header.data() + 4);
    header[8] = char(depth);
    header[9] = char(kTypes[type]);
    header[12] = char(interlaced);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header);
    if (kTypes[type] == 3) {
        QByteArray palette;
        for (uint32_t i = 0; i < paletteSize; ++i)
            for (const uint32_t channel : {i, i * 3, 255 - i})
                palette += char(channel);
        png += Chunk("PLTE", palette);
    }
    // The rows, each after its filter byte (interlaced, the passes' rows are
    // shorter: the data runs on into the next).
    QByteArray data;
    AppendData(in, kMostPngRows, data);
    const qint64 rowBytes = std::max<qint64>(1, (qint64(width) * kChannels[type] * depth + 7) / 8);
    QByteArray raw;
    raw.reserve(data.size() + data.size() / rowBytes + 1);
    for (qint64 at = 0, row = 0; at < data.size(); at += rowBytes, ++row) {
        raw += char(filter < 5 ? filter : row % 5);
        raw.append(data.constData() + at, qsizetype(std::min(rowBytes, data.size() - at)));
    }
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 1) != Z_OK)
        std::abort();
    packed.resize(qsizetype(size));
    for (qsizetype at = 0; at < packed.size(); at += 1 << 20)
        png += Chunk("IDAT", packed.mid(at, 1 << 20));
    return png + Chunk("IEND", {});
}

QByteArray Segment(uint8_t marker, const QByteArray& body)
{
    QByteArray segment(4, '\0');
    segment[0] = char(0xFF);
    segment[1] = char(marker);
    qToBigEndian<uint16_t>(uint16_t(body.size() + 2), segment.data() + 2);
    return segment + body;
}

// A progressive JPEG: its colours and their sampling, a restart interval,
// tables of codes, and scans each with its header's numbers and a part of
// the data.
QByteArray ProgressiveJpeg(Input& in, uint32_t width, uint32_t height)
{
    const int colours = in.Take(1) % 2 ? 3 : 1;
    QByteArray jpeg("\xFF\xD8", 2);
    QByteArray quant(1, '\0');
    for (int i = 0; i < 64; ++i)
        quant += char(1 + in.Take(1) % 8);
    jpeg += Segment(0xDB, quant);
    QByteArray frame(6, '\0');
    frame[0] = 8;
    qToBigEndian<uint16_t>(uint16_t(height), frame.data() + 1);
    qToBigEndian<uint16_t>(uint16_t(width), frame.data() + 3);
    frame[5] = char(colours);
    for (int c = 0; c < colours; ++c) {
        frame += char(c + 1);
        frame += char(in.Take(1));
        frame += '\0';
    }
    jpeg += Segment(0xC2, frame);
    for (int table = 0; table < 2; ++table) {
        // Counts of codes by length (at most 12 symbols), then the symbols.
        QByteArray body(1, char(table << 4));
        QByteArray counts(16, '\0');
        int symbols = 0;
        for (int length = 0; length < 16 && symbols < 12; ++length) {
            counts[length] = char(std::min<uint32_t>(in.Take(1) % 4, uint32_t(12 - symbols)));
            symbols += uint8_t(counts[length]);
        }
        body += counts;
        for (int i = 0; i < symbols; ++i)
            body += char(table == 0 ? in.Take(1) % 12 : in.Take(1));
        jpeg += Segment(0xC4, body);
    }
    if (const uint32_t restart = in.Take(1) % 8)
        jpeg += Segment(0xDD, QByteArray(1, '\0') + char(restart));
    const int scans = 1 + int(in.Take(1) % 4);
    for (int i = 0; i < scans; ++i) {
        const uint32_t kind = in.Take(1);
        const bool dc = i == 0 || kind % 2;
        const int inScan = dc ? colours : 1;
        QByteArray header(1, char(inScan));
        for (int c = 0; c < inScan; ++c) {
            header += char(dc ? c + 1 : 1 + int(kind / 2 % uint32_t(colours)));
            header += '\0';
        }
        header += char(dc ? 0 : 1);
        header += char(dc ? 0 : 63);
        header += char(in.Take(1) % 4 << 4 | in.Take(1) % 4);
        jpeg += Segment(0xDA, header);
        AppendData(in, kMostJpegScan, jpeg);
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Input in{bytes, size};
    const int kind = int(in.Take(1) % 5);
    const int read = int(in.Take(1) % 3);
    const QSize fitInto = read == 0 ? QSize() : read == 1 ? QSize(90, 68) : QSize(1920, 1080);
    uint32_t width = std::max<uint32_t>(1, in.Take(2)), height = std::max<uint32_t>(1, in.Take(2));
    const qint64 most = fitInto.isEmpty() ? kMostWholePixels : kMostFittedPixels;
    height = uint32_t(std::min<qint64>(height, std::max<qint64>(1, most / width)));
    const QByteArray file = kind == 4   ? ProgressiveJpeg(in, width, height)
                            : kind == 3 ? Png(in, width, height)
                                        : Bmp(in, kind, width, height);

    const gdi::DecodedPicture picture = gdi::DecodePicture(file, fitInto);
    if (picture.image.isNull()) {
        if (picture.error == gdi::PictureError::None)
            std::abort();
        return 0;
    }
    if (picture.error != gdi::PictureError::None || picture.image.format() != QImage::Format_RGB32 ||
        picture.image.width() > picture.storedSize.width() ||
        picture.image.height() > picture.storedSize.height())
        std::abort();
    return 0;
}
