// Picture files: reading by content, picture objects, BMP and JPEG writing.
#include "platform/gdi/Picture.h"

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/JpegEighth.h"
#include "platform/gdi/JpegMetadata.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/gdi/ReducedDecode.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

namespace gdi {

namespace {

// Larger files are not read at all.
constexpr qint64 kMaxFileBytes = 1280LL * 1024 * 1024;

// How many pixels a compressed file of n bytes can plausibly hold. A JPEG
// needs at least one bit for each 8 x 8 block (twice that is allowed);
// deflate packs at most about 1032:1 the rows a PNG's header describes;
// RLE bitmaps hold at most 255 pixels in 2 bytes (one that skips most of its
// area is taken as damaged). A header that claims more is not believed, so a
// small damaged file cannot make us allocate a huge surface.
constexpr qint64 kJpegPixelsPerByte = 1024;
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

DecodedPicture Failed(PictureError error, PictureFormat format = PictureFormat::Unknown, QSize stored = {})
{
    DecodedPicture result;
    result.error = error;
    result.format = format;
    result.storedSize = stored;
    return result;
}

// A picture with the fourth byte of every pixel set, as the surfaces want it.
// Transparent pixels are composed over black.
QImage ToSurfaceFormat(QImage image)
{
    if (image.isNull())
        return image;
    if (image.hasAlphaChannel()) {
        // Premultiplied colours are the colours over black; then the alpha is dropped.
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return image;
        for (int y = 0; y < image.height(); ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

// ---------------------------------------------------------------- JPEG

struct TjHandle {
    tjhandle handle;
    explicit TjHandle(tjhandle h) : handle(h) {}
    ~TjHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

// The largest of the scale factors 1/2, 1/4, 1/8 that leaves the picture at
// least as large as the target in both directions; 1 when none does.
int ScaleDenominator(QSize stored, QSize fitInto)
{
    if (fitInto.width() <= 0 || fitInto.height() <= 0)
        return 1;
    for (int denom : {8, 4, 2}) {
        const int w = (stored.width() + denom - 1) / denom;
        const int h = (stored.height() + denom - 1) / denom;
        if (w >= fitInto.width() && h >= fitInto.height())
            return denom;
    }
    return 1;
}

// Stored CMYK (as written by the usual tools: inverted) to RGB, in place.
void CmykToRgb32(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        uint32_t* out = reinterpret_cast<uint32_t*>(p);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const uint32_t c = p[0], m = p[1], ye = p[2], k = p[3];
            const uint32_t r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (ye * k + 127) / 255;
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

qint64 JpegCoefficientBytes(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return ReadJpegFrame(buffer).coefficientBytes;
}

// fullSize: never scaled, also past a surface's sides (not for a surface).
DecodedPicture DecodeJpeg(const QByteArray& data, QSize fitInto, bool fullSize)
{
    TjHandle tj(tjInitDecompress());
    if (!tj.handle)
        return Failed(PictureError::Corrupt, PictureFormat::Jpeg);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, bytes, size, &width, &height, &subsamp, &colorspace) != 0 ||
        width < 1 || height < 1)
        return Failed(PictureError::Corrupt, PictureFormat::Jpeg);
    const QSize stored(width, height);
    // A photo larger than a surface may be (a stitched panorama) is decoded
    // at the largest scale, of 1/2, 1/4 and 1/8, that a surface can hold.
    int least = 1;
    while (!fullSize && least <= 8 &&
           !SurfaceSizeAllowed((width + least - 1) / least, (height + least - 1) / least))
        least *= 2;
    if (fullSize && !PixelCountAllowed(width, height))
        least = 16;
    // A header that claims more than the data can hold is not believed; one
    // that claims more than a surface holds is then simply too large.
    if (least > 8 || qint64(width) * height > kJpegPixelsPerByte * data.size())
        return Failed(least > 1 ? PictureError::TooLarge : PictureError::Corrupt, PictureFormat::Jpeg, stored);
    const int denom = fullSize ? 1 : std::max(ScaleDenominator(stored, fitInto), least);

    // A file of several scans (progressive) keeps every coefficient until its
    // last scan, whatever the scale. Shown at an eighth, or too large to be
    // held so, a progressive one is read from the blocks' means alone;
    // otherwise past the bound it is not decoded.
    const qint64 coefficients = JpegCoefficientBytes(data);
    if (!fullSize && coefficients > 0 && (denom == 8 || coefficients > kMostJpegCoefficientBytes)) {
        if (coefficients / 64 > kMostJpegCoefficientBytes / 8)
            return Failed(PictureError::TooLarge, PictureFormat::Jpeg, stored);
        bool warning = false;
        if (std::optional<QImage> eighth = DecodeJpegEighth(data, &warning)) {
            if (eighth->isNull())
                return Failed(PictureError::Corrupt, PictureFormat::Jpeg, stored);
            DecodedPicture result;
            result.format = PictureFormat::Jpeg;
            result.storedSize = stored;
            result.image = std::move(*eighth);
            result.warning = warning;
            return result;
        }
    }
    if (coefficients > kMostJpegCoefficientBytes)
        return Failed(PictureError::TooLarge, PictureFormat::Jpeg, stored);
    const int w = (width + denom - 1) / denom;
    const int h = (height + denom - 1) / denom;
    QImage image = fullSize ? QImage(w, h, QImage::Format_RGB32) : NewSurfaceImage(w, h);
    if (image.isNull())
        return Failed(PictureError::TooLarge, PictureFormat::Jpeg, stored);

    // Straight into the surface's rows: BGRA in memory is RGB32 with an opaque fourth byte.
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    const int flags = TJFLAG_LIMITSCANS;
    DecodedPicture result;
    result.format = PictureFormat::Jpeg;
    result.storedSize = stored;
    if (tjDecompress2(tj.handle, bytes, size, image.bits(), w, int(image.bytesPerLine()), h,
                      cmyk ? TJPF_CMYK : TJPF_BGRA, flags) != 0) {
        // A warning (truncated or damaged data) still gives the picture, the
        // missing part grey; a fatal error gives nothing.
        if (tjGetErrorCode(tj.handle) != TJERR_WARNING)
            return Failed(PictureError::Corrupt, PictureFormat::Jpeg, stored);
        result.warning = true;
    }
    if (cmyk)
        CmykToRgb32(image);
    result.image = std::move(image);
    return result;
}

// ---------------------------------------------------------------- BMP, PNG, ICO

// The size a decoded picture may have: a surface's, or with fullSize any
// that memory may hold (PixelCountAllowed).
bool SizeAllowed(qint64 width, qint64 height, bool fullSize)
{
    return fullSize ? PixelCountAllowed(width, height) : SurfaceSizeAllowed(width, height);
}

// A side of a picture reduced by factor.
qint64 ReducedSide(qint64 side, int factor)
{
    return (side + factor - 1) / factor;
}

// Qt's reader decodes a picture whole, in its own format and then in ours:
// pictures of more pixels than this are not given to it.
constexpr qint64 kMostReaderPixels = 32LL * 1024 * 1024;

// The stored size from the header (never more pixels than memory may hold
// of a picture), or an error when the header is damaged.
PictureError CheckBmpHeader(const QByteArray& d, QSize* stored)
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
        width = int32_t(Le32(d, 18));
        height = std::abs(qint64(int32_t(Le32(d, 22))));
        bits = Le16(d, 28);
        compression = Le32(d, 30);
    } else {
        return PictureError::Corrupt;
    }
    if (width < 1 || height < 1)
        return PictureError::Corrupt;
    *stored = QSize(int(std::min<qint64>(width, INT32_MAX)), int(std::min<qint64>(height, INT32_MAX)));
    if (!PixelCountAllowed(width, height))
        return PictureError::TooLarge;
    const qint64 available = qint64(d.size()) - dataOffset;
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

// `d` holds the file's first bytes at least; fileSize is the whole file's.
PictureError CheckPngHeader(const QByteArray& d, qint64 fileSize, QSize* stored)
{
    if (d.size() < 33 || std::memcmp(d.constData() + 12, "IHDR", 4) != 0)
        return PictureError::Corrupt;
    const qint64 width = Be32(d, 16), height = Be32(d, 20);
    if (width < 1 || height < 1)
        return PictureError::Corrupt;
    *stored = QSize(int(std::min<qint64>(width, INT32_MAX)), int(std::min<qint64>(height, INT32_MAX)));
    if (!PixelCountAllowed(width, height))
        return PictureError::TooLarge;
    // The rows as stored: a filter byte, then the pixels' bits, whole bytes.
    const int depth = uint8_t(d[24]);
    int channels = 0;
    switch (uint8_t(d[25])) {
    case 0: // grey
    case 3: // palette
        channels = 1;
        break;
    case 4: // grey and alpha
        channels = 2;
        break;
    case 2: // RGB
        channels = 3;
        break;
    case 6: // RGBA
        channels = 4;
        break;
    default:
        return PictureError::Corrupt;
    }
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

// With `file`, data holds only the file's first bytes: a PNG is then read
// from the file a piece at a time.
DecodedPicture DecodeWithReader(const QByteArray& data, PictureFormat format, QSize fitInto, bool fullSize,
                                QIODevice* file = nullptr, const std::function<bool()>& dropped = {})
{
    QSize stored;
    PictureError error = PictureError::None;
    const char* name = "";
    int allocationMb = int(kMaxSurfacePixels * 4 / (1024 * 1024)) + 16;
    switch (format) {
    case PictureFormat::Bmp:
        error = CheckBmpHeader(data, &stored);
        name = "bmp";
        break;
    case PictureFormat::Png:
        error = CheckPngHeader(data, file ? file->size() : data.size(), &stored);
        name = "png";
        break;
    case PictureFormat::Ico:
        error = CheckIcoHeader(data, &stored);
        name = "ico";
        allocationMb = 64; // icons are small; an entry claiming more is damaged
        break;
    default:
        return Failed(PictureError::UnknownFormat);
    }
    if (error != PictureError::None)
        return Failed(error, format, stored);

    // PNG and BMP rows are read here, reduced on the way when the picture is
    // shown smaller, so the whole picture is held only when it is asked for.
    // A picture larger than a surface may be (a stitched panorama) is
    // reduced until a surface holds it.
    int factor = fullSize || format == PictureFormat::Ico ? 1 : ReductionFactor(stored, fitInto);
    while (!SizeAllowed(ReducedSide(stored.width(), factor), ReducedSide(stored.height(), factor), fullSize))
        ++factor;
    std::optional<QImage> own;
    if (format == PictureFormat::Png)
        own = file ? DecodePngReduced(*file, factor, dropped) : DecodePngReduced(data, factor);
    else if (format == PictureFormat::Bmp)
        own = DecodeBmpReduced(data, factor);
    // Qt's reader holds the whole picture, twice over: only small ones go there.
    if (!own && qint64(stored.width()) * stored.height() > kMostReaderPixels)
        return Failed(PictureError::TooLarge, format, stored);
    if (own) {
        if (own->isNull())
            return Failed(PictureError::Corrupt, format, stored);
        DecodedPicture result;
        result.image = std::move(*own);
        result.format = format;
        result.storedSize = stored;
        return result;
    }

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, name);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(allocationMb);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Failed(PictureError::Corrupt, format, stored);
    if (format == PictureFormat::Ico)
        stored = image.size();
    image = ToSurfaceFormat(std::move(image));
    // Read whole, it is still handed back at the size the rows read here would have.
    if (factor > 1 && !image.isNull())
        image = ReducedImage(image, factor);
    if (image.isNull() || !SizeAllowed(image.width(), image.height(), fullSize))
        return Failed(PictureError::TooLarge, format, stored);
    DecodedPicture result;
    result.image = std::move(image);
    result.format = format;
    result.storedSize = stored;
    return result;
}

// ---------------------------------------------------------------- writing

// Writes what `write` hands to its sink as one atomic replacement of the file.
bool WriteAtomically(const QString& path, QString* error,
                     const std::function<bool(const sys::ByteSink&)>& write)
{
    const int code = sys::ReplaceFile(path, write);
    if (code != 0 && error)
        *error = sys::ErrorText(code);
    return code == 0;
}

const QImage* BitmapImage(HBITMAP bitmap)
{
    return IsValidObject(bitmap) && bitmap->Kind() == ObjectKind::Bitmap ? &bitmap->image : nullptr;
}

void PutLe16(char* p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}
void PutLe32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

// ---------------------------------------------------------------- reading

PictureFormat SniffPictureFormat(const QByteArray& head)
{
    const auto at = [&](int i) { return i < head.size() ? uint8_t(head[i]) : -1; };
    if (at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF)
        return PictureFormat::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (at(0) == 'B' && at(1) == 'M')
        return PictureFormat::Bmp;
    if (at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0)
        return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

namespace {

DecodedPicture Decode(const QByteArray& data, QSize fitInto, bool fullSize)
{
    if (data.isEmpty())
        return Failed(PictureError::Empty);
    const PictureFormat format = SniffPictureFormat(data.left(8));
    if (data.size() > kMaxFileBytes)
        return Failed(PictureError::TooLarge, format);
    switch (format) {
    case PictureFormat::Jpeg:
        return DecodeJpeg(data, fitInto, fullSize);
    case PictureFormat::Unknown:
        return Failed(PictureError::UnknownFormat);
    default:
        return DecodeWithReader(data, format, fitInto, fullSize);
    }
}

DecodedPicture ReadFile(const QString& path, QSize fitInto, bool fullSize,
                        const std::function<bool()>& dropped = {})
{
    QFile file;
    if (const PictureError opened = OpenPictureFile(path, file); opened != PictureError::None)
        return Failed(opened);
    const qint64 size = file.size();
    if (size == 0)
        return Failed(PictureError::Empty);
    // The first bytes tell whether it is a picture at all; only then is the
    // whole file read.
    const QByteArray head = file.read(std::min<qint64>(size, 8));
    if (head.size() != std::min<qint64>(size, 8))
        return Failed(PictureError::Unreadable);
    const PictureFormat format = SniffPictureFormat(head);
    if (format == PictureFormat::Unknown)
        return Failed(PictureError::UnknownFormat);
    if (size > kMaxFileBytes)
        return Failed(PictureError::TooLarge, format);
    if (format == PictureFormat::Png) {
        // Its header, then its rows as they are read.
        const QByteArray header = head + file.read(64);
        return DecodeWithReader(header, format, fitInto, fullSize, &file, dropped);
    }
    QByteArray data(size, Qt::Uninitialized);
    std::memcpy(data.data(), head.constData(), size_t(head.size()));
    // In pieces, so a reading nobody waits for stops on the way.
    constexpr qint64 kPiece = 16LL << 20;
    for (qint64 at = head.size(); at < size; at += kPiece) {
        if (dropped && dropped())
            return Failed(PictureError::Unreadable, format);
        const qint64 count = std::min(kPiece, size - at);
        if (file.read(data.data() + at, count) != count)
            return Failed(PictureError::Unreadable);
    }
    if (dropped && dropped())
        return Failed(PictureError::Unreadable, format);
    return Decode(data, fitInto, fullSize);
}

} // namespace

DecodedPicture DecodePicture(const QByteArray& data, QSize fitInto)
{
    return Decode(data, fitInto, false);
}

PictureError OpenPictureFile(const QString& path, QFile& file)
{
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || name.contains('\0'))
        return PictureError::Missing;
    // Opened without blocking, then checked on the open file itself, so a
    // pipe put in the file's place after a check cannot hold us either.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? PictureError::Missing : PictureError::Unreadable;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return PictureError::Unreadable;
    }
    return PictureError::None;
}

QStringList PictureFileTypes()
{
    return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
}

DecodedPicture ReadPictureFile(const QString& path, QSize fitInto)
{
    return ReadFile(path, fitInto, false);
}

DecodedPicture ReadPictureFile(const QString& path, QSize fitInto, const std::function<bool()>& dropped)
{
    return ReadFile(path, fitInto, false, dropped);
}

// ---------------------------------------------------------------- picture objects

Picture::Picture(HBITMAP bitmap, PictureKind kind, bool warning)
    : bitmap_(bitmap), kind_(kind), size_(bitmap->image.size()), warning_(warning)
{
}

Picture::~Picture()
{
    DeleteObject(bitmap_);
}

std::shared_ptr<Picture> Picture::FromImage(const QImage& image, PictureKind kind, bool warning)
{
    HBITMAP bitmap = CreateBitmapFromImage(ToSurfaceFormat(image));
    if (!bitmap)
        return nullptr;
    return std::shared_ptr<Picture>(new Picture(bitmap, kind, warning));
}

std::shared_ptr<Picture> PictureFromPixels(int width, int height,
                                           const std::function<COLORREF(int x, int y)>& pixelAt)
{
    QImage image = NewSurfaceImage(width, height);
    if (image.isNull())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = ColorToPixel(pixelAt(x, y));
    }
    return Picture::FromImage(image);
}

std::shared_ptr<Picture> CopyPicturePart(const Picture& picture, const RECT& area)
{
    if (!picture.Handle() ||
        !SurfaceSizeAllowed(int64_t(area.right) - area.left, int64_t(area.bottom) - area.top))
        return nullptr;
    const QRect part(area.left, area.top, area.right - area.left, area.bottom - area.top);
    QImage copy = NewSurfaceImage(part.width(), part.height());
    if (copy.isNull())
        return nullptr;
    copy.fill(0xFF000000u);
    const QImage& source = picture.Handle()->image;
    const QRect common = part.intersected(source.rect());
    for (int y = common.top(); y <= common.bottom(); ++y)
        std::copy_n(
            reinterpret_cast<const uint32_t*>(source.constScanLine(y)) + common.left(), common.width(),
            reinterpret_cast<uint32_t*>(copy.scanLine(y - part.top())) + (common.left() - part.left()));
    return Picture::FromImage(copy, picture.Type(), picture.Warning());
}

std::shared_ptr<Picture> LoadPicture(const QString& path, QSize fitInto, PictureError* error)
{
    return PictureFromDecoded(ReadPictureFile(path, fitInto), error);
}

std::shared_ptr<Picture> LoadArtwork(const QString& path, PictureError* error)
{
    const QSize stored = ProbePictureFile(path).storedSize;
    if (stored.isValid() && qint64(stored.width()) * stored.height() > kMostArtworkPixels) {
        if (error)
            *error = PictureError::TooLarge;
        return nullptr;
    }
    return LoadPicture(path, {}, error);
}

std::shared_ptr<Picture> PictureFromDecoded(DecodedPicture decoded, PictureError* error)
{
    std::shared_ptr<Picture> picture;
    if (decoded.error == PictureError::None) {
        const PictureKind kind =
            decoded.format == PictureFormat::Ico ? PictureKind::Icon : PictureKind::Bitmap;
        picture = Picture::FromImage(decoded.image, kind, decoded.warning);
        if (!picture)
            decoded.error = PictureError::TooLarge;
    }
    if (error)
        *error = decoded.error;
    return picture;
}

// ---------------------------------------------------------------- writing

QByteArray BmpHeader(int width, int height)
{
    const qint64 imageBytes = BmpStride(width) * height;
    QByteArray header(kBmpHeaderBytes, '\0');
    char* h = header.data();
    h[0] = 'B';
    h[1] = 'M';
    PutLe32(h + 2, uint32_t(kBmpHeaderBytes + imageBytes)); // file size
    PutLe32(h + 10, kBmpHeaderBytes);                       // offset of the pixels
    PutLe32(h + 14, 40);                                    // BITMAPINFOHEADER
    PutLe32(h + 18, uint32_t(width));
    PutLe32(h + 22, uint32_t(height)); // positive: rows bottom-up
    PutLe16(h + 26, 1);                // planes
    PutLe16(h + 28, 24);               // bits per pixel
    PutLe32(h + 30, 0);                // BI_RGB
    PutLe32(h + 34, uint32_t(imageBytes));
    PutLe32(h + 38, 3780); // 96 dpi in pixels per metre
    PutLe32(h + 42, 3780);
    return header;
}

void ToBmpRow(const uint32_t* pixels, int count, char* out)
{
    const auto* in = reinterpret_cast<const uint8_t*>(pixels);
    for (int x = 0; x < count; ++x, in += 4, out += 3) {
        out[0] = char(in[0]);
        out[1] = char(in[1]);
        out[2] = char(in[2]);
    }
}

bool SaveAsBmp(const QImage& source, const QString& path, QString* error)
{
    const QImage image = ToSurfaceFormat(source);
    if (image.isNull())
        return false;
    const int width = image.width(), height = image.height();
    const qint64 stride = BmpStride(width);
    if (kBmpHeaderBytes + stride * height > UINT32_MAX)
        return false;
    return WriteAtomically(path, error, [&](const sys::ByteSink& file) {
        const QByteArray header = BmpHeader(width, height);
        if (!file(header.constData(), header.size()))
            return false;
        QByteArray row(stride, '\0');
        for (int y = height - 1; y >= 0; --y) {
            ToBmpRow(reinterpret_cast<const uint32_t*>(image.constScanLine(y)), width, row.data());
            if (!file(row.constData(), row.size()))
                return false;
        }
        return true;
    });
}

bool SaveAsBmp(HBITMAP bitmap, const QString& path)
{
    const QImage* image = BitmapImage(bitmap);
    return image && SaveAsBmp(*image, path);
}

namespace {

// Compresses rows of pixels of a turbojpeg pixel format and writes the file.
bool CompressJpeg(const uint8_t* pixels, int width, int pitch, int height, int pixelFormat,
                  const QString& path, int quality, const QByteArray& metadata = {})
{
    quality = std::clamp(quality, 1, 100);
    TjHandle tj(tjInitCompress());
    if (!tj.handle)
        return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int subsamp = quality < 90 ? TJSAMP_420 : TJSAMP_444;
    const int rc =
        tjCompress2(tj.handle, pixels, width, pitch, height, pixelFormat, &jpeg, &size, subsamp, quality, 0);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(jpeg, tjFree);
    if (rc != 0 || !jpeg || size == 0)
        return false;
    const qsizetype place = metadata.isEmpty() ? 0 : JpegMetadataPlace(jpeg, qsizetype(size));
    return WriteAtomically(path, nullptr, [&](const sys::ByteSink& file) {
        const char* data = reinterpret_cast<const char*>(jpeg);
        if (place == 0)
            return file(data, qsizetype(size));
        return file(data, place) && file(metadata.constData(), metadata.size()) &&
               file(data + place, qsizetype(size) - place);
    });
}

} // namespace

bool SaveAsJpeg(const QImage& source, const QString& path, int quality)
{
    const QImage image = ToSurfaceFormat(source);
    if (image.isNull())
        return false;
    return CompressJpeg(image.constBits(), image.width(), int(image.bytesPerLine()), image.height(),
                        TJPF_BGRX, path, quality);
}

bool SaveRgbAsJpeg(const uint8_t* rgb, int width, int height, const QString& path, int quality)
{
    return SaveRgbAsJpeg(rgb, width, height, path, quality, QByteArray());
}

bool SaveRgbAsJpeg(const uint8_t* rgb, int width, int height, const QString& path, int quality,
                   const QByteArray& metadata)
{
    if (!rgb || !SurfaceSizeAllowed(width, height))
        return false;
    return CompressJpeg(rgb, width, width * 3, height, TJPF_RGB, path, quality, metadata);
}

bool SaveAsJpeg(HBITMAP bitmap, const QString& path, int quality)
{
    const QImage* image = BitmapImage(bitmap);
    return image && SaveAsJpeg(*image, path, quality);
}

// ---------------------------------------------------------------- photos at full size

FullSizePicture FullSizePicture::Read(const QString& path, PictureError* error,
                                      const std::function<bool()>& dropped)
{
    DecodedPicture decoded = ReadFile(path, {}, true, dropped);
    if (error)
        *error = decoded.error;
    if (decoded.error != PictureError::None)
        return {};
    return FullSizePicture(std::move(decoded.image));
}

FullSizePicture FullSizePicture::Blank(int32_t width, int32_t height)
{
    if (!PixelCountAllowed(width, height))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(0xFF000000u);
    return FullSizePicture(std::move(image));
}

FullSizePicture FullSizePicture::Part(const RECT& area) const
{
    const QRect part(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (part == image_.rect())
        return *this;
    if (part.isEmpty() || !image_.rect().contains(part))
        return {};
    return FullSizePicture(image_.copy(part));
}

std::shared_ptr<Picture> FullSizePicture::SurfacePart(const RECT& area) const
{
    if (!SurfaceSizeAllowed(int64_t(area.right) - area.left, int64_t(area.bottom) - area.top))
        return nullptr;
    const FullSizePicture part = Part(area);
    return part ? Picture::FromImage(part.image_) : nullptr;
}

bool FullSizePicture::SaveAsBmp(const QString& path) const
{
    return gdi::SaveAsBmp(image_, path);
}

bool FullSizePicture::SaveAsJpeg(const QString& path, int quality, const QByteArray& metadata) const
{
    if (image_.isNull())
        return false;
    return CompressJpeg(image_.constBits(), image_.width(), int(image_.bytesPerLine()), image_.height(),
                        TJPF_BGRX, path, quality, metadata);
}

} // namespace gdi
