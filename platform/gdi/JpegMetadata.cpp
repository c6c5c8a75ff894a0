#include "platform/gdi/JpegMetadata.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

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

// The TIFF data of an EXIF segment (after "Exif\0\0"), read and written in
// its own byte order. Anything malformed is left as it is: every lookup
// that leaves the data finds nothing.
class ExifData {
public:
    explicit ExifData(QByteArray& payload) : payload_(payload)
    {
        const qsizetype size = payload_.size();
        if (size < kBase + 8)
            return;
        const auto* d = reinterpret_cast<const unsigned char*>(payload_.constData());
        little_ = d[kBase] == 'I' && d[kBase + 1] == 'I';
        if (!little_ && !(d[kBase] == 'M' && d[kBase + 1] == 'M'))
            return;
        ok_ = U16(kBase + 2) == 42;
    }

    // The first image directory (the photo's), as a place in the payload; -1 when there is none.
    qsizetype FirstDirectory() const { return ok_ ? Directory(U32(kBase + 4)) : -1; }
    // The directory an offset of the TIFF data points at; -1 when it lies outside.
    qsizetype Directory(uint32_t offset) const
    {
        const qsizetype at = kBase + qsizetype(offset);
        return ok_ && offset >= 8 && at + 2 <= payload_.size() ? at : -1;
    }
    // The place of the link to the next directory, after the entries; -1 when outside.
    qsizetype NextLink(qsizetype directory) const
    {
        if (directory < 0)
            return -1;
        const qsizetype at = directory + 2 + qsizetype(U16(directory)) * 12;
        return at + 4 <= payload_.size() ? at : -1;
    }
    // The entry of a tag in a directory that holds one value in itself; -1 when there is none.
    qsizetype Entry(qsizetype directory, uint32_t tag) const
    {
        if (directory < 0)
            return -1;
        const qsizetype entries = qsizetype(U16(directory));
        for (qsizetype i = 0; i < entries; ++i) {
            const qsizetype entry = directory + 2 + i * 12;
            if (entry + 12 > payload_.size())
                return -1;
            if (U16(entry) == tag)
                return U32(entry + 4) == 1 ? entry : -1;
        }
        return -1;
    }
    // The value of such an entry: a SHORT or a LONG.
    uint32_t Value(qsizetype entry) const { return U16(entry + 2) == 3 ? U16(entry + 8) : U32(entry + 8); }
    // Writes a number into such an entry, as a SHORT when it was one and the number fits.
    void SetValue(qsizetype entry, uint32_t value)
    {
        const uint32_t type = U16(entry + 2);
        if (type != 3 && type != 4)
            return;
        if (type == 3 && value <= 0xFFFF) {
            Put16(entry + 8, value);
        } else {
            Put16(entry + 2, 4);
            Put32(entry + 8, value);
        }
    }
    // A link to a directory, as stored at a place.
    uint32_t Link(qsizetype at) const { return U32(at); }
    void Put32(qsizetype at, uint32_t v)
    {
        Put16(at + (little_ ? 0 : 2), v & 0xFFFF);
        Put16(at + (little_ ? 2 : 0), v >> 16);
    }
    // Fills bytes of the TIFF data with zeros (nothing outside it).
    void Clear(uint32_t offset, uint32_t length)
    {
        const qsizetype from = kBase + qsizetype(offset);
        if (offset >= 8 && from < payload_.size())
            std::fill(payload_.begin() + from,
                      payload_.begin() + std::min(from + qsizetype(length), payload_.size()), '\0');
    }

private:
    static constexpr qsizetype kBase = 6;
    uint32_t Byte(qsizetype at) const { return uint8_t(payload_[at]); }
    uint32_t U16(qsizetype at) const
    {
        return little_ ? Byte(at) | Byte(at + 1) << 8 : Byte(at) << 8 | Byte(at + 1);
    }
    uint32_t U32(qsizetype at) const
    {
        return little_ ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
    }
    void Put16(qsizetype at, uint32_t v)
    {
        payload_[at + (little_ ? 0 : 1)] = char(v & 0xFF);
        payload_[at + (little_ ? 1 : 0)] = char((v >> 8) & 0xFF);
    }

    QByteArray& payload_;
    bool little_ = false;
    bool ok_ = false;
};

// The EXIF data of pixels written anew, upright: the orientation (0x0112)
// becomes 1; with the size written, the pixel sizes (PixelXDimension and
// PixelYDimension of the EXIF directory) say it, and the thumbnail, which
// shows the photo as it was, is taken away with its directory.
void MakeExifUpright(QByteArray& payload, QSize written)
{
    ExifData exif(payload);
    const qsizetype first = exif.FirstDirectory();
    if (const qsizetype orientation = exif.Entry(first, 0x0112); orientation >= 0)
        exif.SetValue(orientation, 1);
    if (!written.isValid() || first < 0)
        return;
    if (const qsizetype link = exif.Entry(first, 0x8769); link >= 0) {
        const qsizetype own = exif.Directory(exif.Value(link));
        if (const qsizetype x = exif.Entry(own, 0xA002); x >= 0)
            exif.SetValue(x, uint32_t(written.width()));
        if (const qsizetype y = exif.Entry(own, 0xA003); y >= 0)
            exif.SetValue(y, uint32_t(written.height()));
    }
    // The thumbnail: its directory follows the first; the link to it goes.
    const qsizetype next = exif.NextLink(first);
    if (next < 0)
        return;
    const uint32_t thumbnailOffset = exif.Link(next);
    const qsizetype thumbnail = exif.Directory(thumbnailOffset);
    exif.Put32(next, 0);
    if (thumbnail < 0 || thumbnail == first)
        return;
    qsizetype end = payload.size();
    const qsizetype start = exif.Entry(thumbnail, 0x0201), length = exif.Entry(thumbnail, 0x0202);
    if (start >= 0 && length >= 0) {
        const uint32_t from = exif.Value(start), bytes = exif.Value(length);
        exif.Clear(from, bytes);
        if (from >= 8 && kExif.size() + qsizetype(from) + qsizetype(bytes) >= end)
            end = std::min(end, kExif.size() + qsizetype(from));
    }
    const qsizetype directoryEnd =
        exif.NextLink(thumbnail) >= 0 ? exif.NextLink(thumbnail) + 4 : thumbnail + 2;
    exif.Clear(thumbnailOffset, uint32_t(directoryEnd - thumbnail));
    // What is cleared at the end of the data is left out.
    if (directoryEnd >= end)
        end = std::min(end, thumbnail);
    payload.truncate(end);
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

// Reads a device at places of its own choosing, through a buffer: a file on
// disk through its descriptor, one call to the system for each piece and
// none to move on; another device by seeking and reading. Reading on where
// the last piece ended takes ever larger pieces (a header of many small
// segments costs a few reads); a jump over a segment starts small again
// (the header of a phone's photo may hold a thousand segments, each passed
// over). Once the header has sent the reader far away time after time, a
// jump reads only the few bytes of the next marker: a copy of half a
// kilobyte a thousand times over costs the walk more than its calls. The
// device is left where the reading ended.
class HeaderReader {
public:
    explicit HeaderReader(QIODevice& in) : in_(in), at_(in.pos())
    {
        if (const auto* file = qobject_cast<const QFileDevice*>(&in); file && !in.isSequential())
            fd_ = file->handle();
    }
    ~HeaderReader() { in_.seek(at_); }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    qint64 Pos() const { return at_; }
    void MoveTo(qint64 at) { at_ = at; }
    // Up to n bytes from the place on, which moves past them; -1 on an error.
    qint64 Read(void* into, qint64 n)
    {
        char* const to = static_cast<char*>(into);
        qint64 got = 0;
        while (got < n) {
            if (at_ >= held_ && at_ < held_ + heldBytes_) {
                const qint64 part = std::min(n - got, held_ + heldBytes_ - at_);
                std::memcpy(to + got, buffer_.data() + (at_ - held_), size_t(part));
                got += part;
                at_ += part;
                continue;
            }
            if (at_ == held_ + heldBytes_)
                piece_ = std::min(2 * piece_, kLargestPiece);
            else
                piece_ = ++farJumps_ > kFarJumpsBeforeSmallPieces ? kMarkerPiece : kFirstPiece;
            if (n - got >= piece_) {
                // A large payload goes straight to its place.
                const qint64 r = ReadAt(to + got, n - got, at_);
                if (r < 0)
                    return -1;
                got += r;
                at_ += r;
                break;
            }
            buffer_.resize(size_t(piece_));
            const qint64 r = ReadAt(buffer_.data(), piece_, at_);
            if (r < 0)
                return -1;
            held_ = at_;
            heldBytes_ = r;
            if (r == 0)
                break;
        }
        return got;
    }

private:
    static constexpr qint64 kFirstPiece = 512;
    static constexpr qint64 kLargestPiece = 64 * 1024;
    static constexpr qint64 kMarkerPiece = 16;
    static constexpr int kFarJumpsBeforeSmallPieces = 8;

    // Up to n bytes at a place of the device; fewer only at its end.
    qint64 ReadAt(char* into, qint64 n, qint64 at)
    {
        if (fd_ < 0) {
            if (in_.pos() != at && !in_.seek(at))
                return -1;
            return in_.read(into, n);
        }
        qint64 got = 0;
        while (got < n) {
            const ssize_t r = ::pread(fd_, into + got, size_t(n - got), off_t(at + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return -1;
            if (r == 0)
                break;
            got += r;
        }
        return got;
    }

    QIODevice& in_;
    qint64 at_;
    int fd_ = -1;
    std::vector<char> buffer_;
    qint64 held_ = -1; // where the buffer's bytes lie in the device
    qint64 heldBytes_ = 0;
    qint64 piece_ = kFirstPiece;
    int farJumps_ = 0;
};

} // namespace

JpegHeaderWalk WalkJpegHeader(QIODevice& in,
                              const std::function<bool(unsigned char, const QByteArray&)>& segment,
                              const std::function<bool(unsigned char)>& wanted, JpegHeaderBound bound)
{
    HeaderReader reader(in);
    const qint64 start = reader.Pos();
    // Asked once: a file's size costs a call to the system each time.
    const qint64 size = in.size();
    unsigned char m[2] = {};
    if (reader.Read(m, 2) != 2 || m[0] != 0xFF || m[1] != 0xD8)
        return JpegHeaderWalk::NotJpeg;
    int markersLeft = bound.segments;
    for (;;) {
        if (reader.Pos() - start > bound.bytes)
            return JpegHeaderWalk::PastBound;
        // A marker: one or more 0xFF, then its code.
        unsigned char marker = 0;
        if (reader.Read(&marker, 1) != 1 || marker != 0xFF)
            return JpegHeaderWalk::Walked;
        do {
            if (--markersLeft < 0)
                return JpegHeaderWalk::PastBound;
            if (reader.Read(&marker, 1) != 1)
                return JpegHeaderWalk::Walked;
        } while (marker == 0xFF);
        if (marker == 0xD9) // end of picture
            return JpegHeaderWalk::Walked;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) // markers without a length
            continue;
        unsigned char after[2] = {};
        if (reader.Read(after, 2) != 2)
            return JpegHeaderWalk::Walked;
        const qint64 length = qint64(after[0]) << 8 | after[1];
        if (length < 2)
            return JpegHeaderWalk::Walked;
        if (wanted && marker != 0xDA && !wanted(marker)) {
            const qint64 next = reader.Pos() + length - 2;
            if (next > size)
                return JpegHeaderWalk::Walked;
            reader.MoveTo(next);
            continue;
        }
        if (!wanted && reader.Pos() - start + length - 2 > kMaxMetadataBytes)
            return JpegHeaderWalk::Walked;
        QByteArray payload(length - 2, Qt::Uninitialized);
        if (reader.Read(payload.data(), payload.size()) != payload.size() || !segment(marker, payload) ||
            marker == 0xDA)
            return JpegHeaderWalk::Walked;
    }
}

QByteArray ReadJpegMetadata(const QString& path, QSize written)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray kept;
    WalkJpegHeader(file, [&](unsigned char marker, QByteArray payload) {
        if (marker == 0xDA) // the pixels start
            return false;
        if (!Kept(marker, payload))
            return true;
        if (marker == 0xE1 && payload.startsWith(kExif))
            MakeExifUpright(payload, written);
        else if (marker == 0xE1 && payload.startsWith(kXmp))
            MakeXmpUpright(payload);
        if (payload.size() + 2 <= 0xFFFF)
            kept += Segment(marker, payload);
        return true;
    });
    return kept;
}

JpegFrame ReadJpegFrame(QIODevice& in, JpegHeaderBound bound)
{
    JpegFrame frame;
    struct Component {
        int h, v;
    };
    std::vector<Component> components;
    int scanComponents = 0;
    bool progressive = false;
    const JpegHeaderWalk walk = WalkJpegHeader(
        in,
        [&](unsigned char marker, const QByteArray& p) {
            const auto at = [&](int i) { return i < p.size() ? int(uint8_t(p[i])) : 0; };
            // The start of a frame: SOF0 to SOF15 but for DHT, JPG and DAC.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA;
                // SOF0 to SOF2 with 8-bit samples are the Huffman codings every decoder reads quickly.
                frame.costlyCoding = frame.costlyCoding || marker > 0xC2 || at(0) != 8;
                frame.size = QSize(at(3) << 8 | at(4), at(1) << 8 | at(2));
                components.clear();
                for (int i = 0, n = at(5); i < n && 6 + 3 * i + 2 < p.size(); ++i) {
                    const int hv = at(6 + 3 * i + 1);
                    components.push_back({std::clamp(hv >> 4, 1, 4), std::clamp(hv & 15, 1, 4)});
                }
            } else if (marker == 0xDA) {
                scanComponents = at(0);
                return false;
            }
            return true;
        },
        [](unsigned char marker) { return marker >= 0xC0 && marker <= 0xCF; }, bound);
    // A header too long to walk is not believed, whatever frame it named on the way.
    if (walk == JpegHeaderWalk::PastBound)
        return JpegFrame();
    if (components.empty() || frame.size.isEmpty())
        return frame;
    frame.multiScan = progressive || scanComponents < int(components.size());
    if (!frame.multiScan)
        return frame;
    int hMax = 1, vMax = 1;
    for (const Component& c : components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    // Each component's blocks of 64 coefficients of 2 bytes, whole MCUs of them.
    const auto blocks = [](qint64 side, int factor, int most) {
        const qint64 samples = (side * factor + most - 1) / most;
        const qint64 count = (samples + 7) / 8;
        return (count + factor - 1) / factor * factor;
    };
    for (const Component& c : components)
        frame.coefficientBytes +=
            blocks(frame.size.width(), c.h, hMax) * blocks(frame.size.height(), c.v, vMax) * 128;
    return frame;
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
