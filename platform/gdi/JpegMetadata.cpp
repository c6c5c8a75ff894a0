#include "platform/gdi/JpegMetadata.h"

#include <QFile>

namespace gdi {

namespace {

// The header of a photo is small; a file that claims more is not read on.
constexpr qint64 kMaxMetadataBytes = 16 * 1024 * 1024;

const QByteArray kExif("Exif\0\0", 6);
const QByteArray kXmp("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kXmpExtension("http://ns.adobe.com/xmp/extension/\0", 35);
const QByteArray kIcc("ICC_PROFILE\0", 12);

bool Kept(unsigned char marker, const QByteArray& payload)
{
    if (marker == 0xE1)
        return payload.startsWith(kExif) || payload.startsWith(kXmp) || payload.startsWith(kXmpExtension);
    return marker == 0xE2 && payload.startsWith(kIcc);
}

// Sets the orientation tag (0x0112) of the first image directory of the EXIF
// data (after "Exif\0\0") to 1. Anything malformed is left as it is.
void MakeExifUpright(QByteArray& payload)
{
    const qsizetype base = kExif.size();
    auto* d = reinterpret_cast<unsigned char*>(payload.data());
    const qsizetype size = payload.size();
    if (size < base + 8)
        return;
    const bool little = d[base] == 'I' && d[base + 1] == 'I';
    if (!little && !(d[base] == 'M' && d[base + 1] == 'M'))
        return;
    auto u16 = [&](qsizetype at) -> uint32_t {
        return little ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 : uint32_t(d[at]) << 8 | uint32_t(d[at + 1]);
    };
    auto u32 = [&](qsizetype at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(base + 2) != 42)
        return;
    const qsizetype ifd = base + qsizetype(u32(base + 4));
    if (ifd < base + 8 || ifd + 2 > size)
        return;
    const qsizetype entries = qsizetype(u16(ifd));
    for (qsizetype i = 0; i < entries; ++i) {
        const qsizetype entry = ifd + 2 + i * 12;
        if (entry + 12 > size)
            return;
        if (u16(entry) != 0x0112)
            continue;
        // A SHORT (type 3), one value, kept in the entry itself.
        if (u16(entry + 2) == 3 && u32(entry + 4) == 1) {
            d[entry + 8] = little ? 1 : 0;
            d[entry + 9] = little ? 0 : 1;
        }
        return;
    }
}

// The XMP packet's own orientation, as attribute or as element, becomes 1.
void MakeXmpUpright(QByteArray& payload)
{
    for (const char* opening : {"tiff:Orientation=\"", "tiff:Orientation='", "<tiff:Orientation>"}) {
        const QByteArray tag(opening);
        qsizetype at = 0;
        while ((at = payload.indexOf(tag, at)) >= 0) {
            at += tag.size();
            qsizetype end = at;
            while (end < payload.size() && payload[end] >= '0' && payload[end] <= '9')
                ++end;
            if (end > at)
                payload.replace(at, end - at, "1");
        }
    }
}

QByteArray Segment(unsigned char marker, const QByteArray& payload)
{
    QByteArray segment;
    const qsizetype length = payload.size() + 2;
    segment.reserve(length + 2);
    segment.append(char(0xFF)).append(char(marker));
    segment.append(char((length >> 8) & 0xFF)).append(char(length & 0xFF));
    segment.append(payload);
    return segment;
}

} // namespace

QByteArray ReadJpegMetadata(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto byte = [&file](unsigned char& b) { return file.getChar(reinterpret_cast<char*>(&b)); };
    unsigned char b0 = 0, b1 = 0;
    if (!byte(b0) || !byte(b1) || b0 != 0xFF || b1 != 0xD8)
        return {};

    QByteArray kept;
    for (;;) {
        // A marker: one or more 0xFF, then its code.
        unsigned char b = 0;
        if (!byte(b) || b != 0xFF)
            break;
        do {
            if (!byte(b))
                return kept;
        } while (b == 0xFF);
        const unsigned char marker = b;
        if (marker == 0xD9 || marker == 0xDA) // end of picture, start of the pixels
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        unsigned char hi = 0, lo = 0;
        if (!byte(hi) || !byte(lo))
            break;
        const qint64 length = qint64(hi) << 8 | lo;
        if (length < 2 || file.pos() + length - 2 > kMaxMetadataBytes)
            break;
        QByteArray payload = file.read(length - 2);
        if (payload.size() != length - 2)
            break;
        if (!Kept(marker, payload))
            continue;
        if (marker == 0xE1 && payload.startsWith(kExif))
            MakeExifUpright(payload);
        else if (marker == 0xE1 && payload.startsWith(kXmp))
            MakeXmpUpright(payload);
        if (payload.size() + 2 > 0xFFFF)
            continue;
        kept += Segment(marker, payload);
    }
    return kept;
}

qsizetype JpegMetadataPlace(const unsigned char* jpeg, qsizetype size)
{
    if (!jpeg || size < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return 0;
    if (size >= 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
        const qsizetype end = 4 + (qsizetype(jpeg[4]) << 8 | jpeg[5]);
        if (end <= size)
            return end;
    }
    return 2;
}

} // namespace gdi
