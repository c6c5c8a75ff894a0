// Picture files: reading by content, picture objects, BMP and JPEG writing.
#include "platform/gdi/Picture.h"

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/JpegEighth.h"
#include "platform/gdi/JpegMetadata.h"
#include "platform/gdi/JpegStream.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/gdi/ReducedDecode.h"
#include "platform/gdi/Stretch.h"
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

// How many pixels a JPEG of n bytes can plausibly hold: at least one bit for
// each 8 x 8 block (twice that is allowed). A header that claims more is not
// believed, so a small damaged file cannot make us allocate a huge surface.
constexpr qint64 kJpegPixelsPerByte = 1024;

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

// What a fitted read of a progressive JPEG may hold for its coefficients and
// its output together; one that would hold more is read from the blocks'
// means alone, at an eighth.
constexpr qint64 kMostFittedJpegBytes = 352LL * 1024 * 1024;

// The whole file's bytes, for the decoders that want them in memory.
QByteArray AllBytes(QIODevice& in)
{
    if (const auto* buffer = qobject_cast<const QBuffer*>(&in))
        return buffer->data();
    return in.seek(0) ? in.readAll() : QByteArray();
}

// Read from the device a piece at a time. fullSize: never scaled, also past
// a surface's sides (not for a surface).
DecodedPicture DecodeJpeg(QIODevice& in, QSize fitInto, bool fullSize, const std::function<bool()>& dropped)
{
    // The product's own reader of the header, as the probe reads it.
    if (!in.seek(0))
        return Failed(PictureError::Unreadable, PictureFormat::Jpeg);
    const JpegFrame frame = ReadJpegFrame(in);
    if (frame.size.isEmpty())
        return Failed(PictureError::Corrupt, PictureFormat::Jpeg);
    const QSize stored = frame.size;
    const int width = stored.width(), height = stored.height();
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
    if (least > 8 || qint64(width) * height > kJpegPixelsPerByte * in.size())
        return Failed(least > 1 ? PictureError::TooLarge : PictureError::Corrupt, PictureFormat::Jpeg, stored);
    const int denom = fullSize ? 1 : std::max(ScaleDenominator(stored, fitInto), least);
    const int w = (width + denom - 1) / denom;
    const int h = (height + denom - 1) / denom;

    // A file of several scans (progressive) keeps every coefficient until its
    // last scan, whatever the scale. Shown at an eighth, or too large to be
    // held so beside its output, a progressive one is read from the blocks'
    // means alone; otherwise past the bound it is not decoded.
    const qint64 coefficients = frame.coefficientBytes;
    if (!fullSize && coefficients > 0 &&
        (denom == 8 || coefficients + 4 * qint64(w) * h > kMostFittedJpegBytes)) {
        if (coefficients / 64 > kMostJpegCoefficientBytes / 8)
            return Failed(PictureError::TooLarge, PictureFormat::Jpeg, stored);
        if (dropped && dropped())
            return Failed(PictureError::Unreadable, PictureFormat::Jpeg, stored);
        bool warning = false;
        if (std::optional<QImage> eighth = DecodeJpegEighth(in, &warning)) {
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

    // Straight into the surface's rows: BGRA in memory is RGB32 with an opaque fourth byte.
    bool cmyk = false, tooLarge = false;
    QImage image;
    const JpegStreamResult read = DecodeJpegStream(
        in,
        [&](const JpegStreamHeader& header, int* scale) {
            cmyk = header.cmyk;
            if (header.stored != stored)
                return QImage();
            *scale = denom;
            QImage into = fullSize ? NewPictureImage(w, h) : NewSurfaceImage(w, h);
            tooLarge = into.isNull();
            return into;
        },
        &image, dropped);
    // A warning (truncated or damaged data) still gives the picture, the
    // missing part grey; a fatal error gives nothing.
    if (read != JpegStreamResult::Done && read != JpegStreamResult::Warning && dropped && dropped())
        return Failed(PictureError::Unreadable, PictureFormat::Jpeg, stored);
    if (read != JpegStreamResult::Done && read != JpegStreamResult::Warning)
        return Failed(tooLarge ? PictureError::TooLarge : PictureError::Corrupt, PictureFormat::Jpeg, stored);
    if (cmyk)
        CmykToRgb32(image);
    DecodedPicture result;
    result.format = PictureFormat::Jpeg;
    result.storedSize = stored;
    result.warning = read == JpegStreamResult::Warning;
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

// `head` holds the file's first bytes (kPictureHeadBytes); its rows are
// read from the device a piece at a time.
DecodedPicture DecodeWithReader(QIODevice& in, const QByteArray& head, PictureFormat format, QSize fitInto,
                                bool fullSize, const std::function<bool()>& dropped = {})
{
    QSize stored;
    PictureError error = PictureError::None;
    const char* name = "";
    int allocationMb = int(kMaxSurfacePixels * 4 / (1024 * 1024)) + 16;
    switch (format) {
    case PictureFormat::Bmp:
        error = CheckBmpHeader(head, in.size(), &stored);
        name = "bmp";
        break;
    case PictureFormat::Png:
        error = CheckPngHeader(head, in.size(), &stored);
        name = "png";
        break;
    case PictureFormat::Ico:
        error = CheckIcoHeader(head, &stored);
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
        own = DecodePngReduced(in, factor, dropped);
    else if (format == PictureFormat::Bmp)
        own = DecodeBmpReduced(in, factor, dropped);
    if (own && own->isNull() && dropped && dropped())
        return Failed(PictureError::Unreadable, format, stored);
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
    buffer.setData(AllBytes(in));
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

// The picture on the device, which holds size bytes of a file or of memory.
DecodedPicture Decode(QIODevice& in, QSize fitInto, bool fullSize, const std::function<bool()>& dropped = {})
{
    const qint64 size = in.size();
    if (size == 0)
        return Failed(PictureError::Empty);
    // The first bytes tell whether it is a picture at all; only then is the
    // rest read, a piece at a time.
    const QByteArray head = in.read(kPictureHeadBytes);
    if (head.size() != std::min<qint64>(size, kPictureHeadBytes))
        return Failed(PictureError::Unreadable);
    const PictureFormat format = SniffPictureFormat(head);
    if (format == PictureFormat::Unknown)
        return Failed(PictureError::UnknownFormat);
    if (size > kMaxFileBytes)
        return Failed(PictureError::TooLarge, format);
    if (format == PictureFormat::Jpeg)
        return DecodeJpeg(in, fitInto, fullSize, dropped);
    return DecodeWithReader(in, head, format, fitInto, fullSize, dropped);
}

DecodedPicture ReadFile(const QString& path, QSize fitInto, bool fullSize,
                        const std::function<bool()>& dropped = {})
{
    QFile file;
    if (const PictureError opened = OpenPictureFile(path, file); opened != PictureError::None)
        return Failed(opened);
    return Decode(file, fitInto, fullSize, dropped);
}

} // namespace

DecodedPicture DecodePicture(const QByteArray& data, QSize fitInto)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return Decode(buffer, fitInto, false);
}

PictureError OpenPictureFile(const QString& path, QFile& file, QIODevice::OpenMode mode)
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
        !file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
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
    QImage image = NewPictureImage(width, height);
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
    QImage copy = NewPictureImage(part.width(), part.height());
    if (copy.isNull())
        return {};
    const size_t rowBytes = size_t(part.width()) * 4;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(copy.scanLine(y), image_.constScanLine(part.top() + y) + size_t(part.left()) * 4,
                    rowBytes);
    return FullSizePicture(std::move(copy));
}

std::shared_ptr<Picture> FullSizePicture::SurfacePart(const RECT& area) const
{
    if (!SurfaceSizeAllowed(int64_t(area.right) - area.left, int64_t(area.bottom) - area.top))
        return nullptr;
    const FullSizePicture part = Part(area);
    return part ? Picture::FromImage(part.image_) : nullptr;
}

FullSizePicture FullSizePicture::Stretched(const RECT& area, QSize size) const
{
    if (image_.isNull() || size.isEmpty())
        return {};
    return FullSizePicture(
        StretchWindow(image_, StretchAxis{area.left, int64_t(area.right) - area.left, size.width(), false},
                      StretchAxis{area.top, int64_t(area.bottom) - area.top, size.height(), false}, 0, 0,
                      size.width(), size.height(), true));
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
