// Picture files: reading by content, scaled JPEG decoding, damaged input,
// picture objects, and BMP / JPEG writing that never leaves a half file.
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"

#include "platform/gdi/JpegMetadata.h"

#include "support/ArithmeticJpeg.h"
#include "support/FlatJpeg.h"
#include "support/PeakGrowth.h"
#include "support/PngRows.h"
#include "support/Rle8Bmp.h"
#include "support/TestHome.h"
#include "support/ThreadReads.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <turbojpeg.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace gdi;
using testsupport::PeakGrowthKb;

namespace {

// Smooth gradients with some sharp detail, like a photo.
QImage PhotoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = 255 * x / w;
            const int g = 255 * y / h;
            int b = 128 + int(90 * std::sin(x * 0.05) * std::cos(y * 0.07));
            if ((x / 16 + y / 16) % 7 == 0)
                b = std::min(255, b + 40);
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// Noise: compresses badly, so its files are large.
QImage Noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}

QString PathIn(const QString& name)
{
    return testsupport::HomeDir() + QLatin1Char('/') + name;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray QtEncoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

QByteArray JpegBytes(const QImage& image, int quality)
{
    const QString path = PathIn(QStringLiteral("encoded.jpg"));
    EXPECT_TRUE(SaveAsJpeg(image, path, quality));
    return ReadBytes(path);
}

QByteArray BmpBytes(const QImage& image)
{
    const QString path = PathIn(QStringLiteral("encoded.bmp"));
    EXPECT_TRUE(SaveAsBmp(image, path));
    return ReadBytes(path);
}

// Mean absolute difference over the three colour channels.
double MeanError(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* pa = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
        const uint32_t* pb = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

bool AllOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// Offset of the first marker of a kind (0xC0: start of frame) in a JPEG.
int MarkerOffset(const QByteArray& jpeg, uint8_t marker)
{
    for (int i = 2; i + 1 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == marker)
            return i;
    return -1;
}

void PutBe16(QByteArray& d, int at, int v)
{
    d[at] = char((v >> 8) & 0xFF);
    d[at + 1] = char(v & 0xFF);
}
void PutLe32(QByteArray& d, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (8 * i)) & 0xFF);
}
void PutBe32(QByteArray& d, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// A JPEG's stored frame size patched to w x h (the data stays as it was).
QByteArray WithJpegSize(QByteArray jpeg, int w, int h)
{
    const int sof = MarkerOffset(jpeg, 0xC0);
    EXPECT_GT(sof, 0);
    PutBe16(jpeg, sof + 5, h);
    PutBe16(jpeg, sof + 7, w);
    return jpeg;
}

// An EXIF block (big-endian TIFF) with one entry: orientation 6 (turned a quarter).
QByteArray ExifOrientation6()
{
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                                          // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12); // orientation, SHORT, 6
    tiff += QByteArray(4, '\0');                                                // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(((payload.size() + 2) >> 8) & 0xFF);
    segment += char((payload.size() + 2) & 0xFF);
    return segment + payload;
}

int SubsamplingOf(const QByteArray& jpeg)
{
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, subsamp = -1, colorspace = 0;
    tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size(), &w, &h,
                        &subsamp, &colorspace);
    tjDestroy(tj);
    return subsamp;
}

uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& body)
{
    QByteArray chunk(4, '\0');
    PutBe32(chunk, 0, uint32_t(body.size()));
    chunk += QByteArray(type) + body;
    QByteArray crc(4, '\0');
    PutBe32(crc, 0, Crc32(chunk.mid(4)));
    return chunk + crc;
}

// A well-formed PNG header of side x side pixels (colour type 0: grey, 4:
// grey and alpha) followed by as much of its rows (all black) as zeroBytes
// of them compress to, and no end: a small file that claims a huge picture.
QByteArray PngStart(int side, int bitsASample, int colourType, int zeroBytes)
{
    QByteArray header(13, '\0');
    PutBe32(header, 0, uint32_t(side));
    PutBe32(header, 4, uint32_t(side));
    header[8] = char(bitsASample);
    header[9] = char(colourType);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", qCompress(QByteArray(zeroBytes, '\0'), 9).mid(4)); // without Qt's length prefix
}

// A black PNG of 16-bit RGB rows, stored uncompressed in deflate's stored
// blocks: a file as large as its rows that is quick to make, its zeros left
// as holes on the disk. False when it cannot be written.
bool WriteStoredPng16(const QString& path, int width, int height)
{
    constexpr qint64 kBlock = 65535;
    const qint64 raw = qint64(height) * (1 + qint64(width) * 6);
    const qint64 blocks = (raw + kBlock - 1) / kBlock;
    const qint64 idat = 2 + blocks * 5 + raw + 4;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray header(13, '\0');
    PutBe32(header, 0, uint32_t(width));
    PutBe32(header, 4, uint32_t(height));
    header[8] = 16;
    header[9] = 2; // RGB
    QByteArray start = QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    const qint64 idatAt = start.size();
    QByteArray idatHead(8, '\0');
    PutBe32(idatHead, 0, uint32_t(idat));
    idatHead.replace(4, 4, "IDAT");
    start += idatHead + QByteArray("\x78\x01", 2);
    if (file.write(start) != start.size())
        return false;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>("IDAT\x78\x01"), 6);
    const std::vector<Bytef> zeros(kBlock, 0);
    const uLong zerosCrc = crc32(0, zeros.data(), uInt(kBlock));
    qint64 at = start.size();
    for (qint64 b = 0; b < blocks; ++b) {
        const qint64 length = std::min(kBlock, raw - b * kBlock);
        const Bytef block[5] = {Bytef(b + 1 == blocks), Bytef(length), Bytef(length >> 8), Bytef(~length),
                                Bytef(~length >> 8)};
        if (!file.seek(at) || file.write(reinterpret_cast<const char*>(block), 5) != 5)
            return false;
        crc = crc32(crc, block, 5);
        crc =
            length == kBlock ? crc32_combine(crc, zerosCrc, kBlock) : crc32(crc, zeros.data(), uInt(length));
        at += 5 + length;
    }
    // The stream's Adler-32 over zeros only, then the chunk's CRC and the end.
    QByteArray end(8, '\0');
    PutBe32(end, 0, uint32_t((raw % 65521) << 16 | 1));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(end.constData()), 4);
    PutBe32(end, 4, uint32_t(crc));
    end += PngChunk("IEND", QByteArray());
    return at == idatAt + 8 + idat - 4 && file.seek(at) && file.write(end) == end.size();
}

// The picture, each pixel the rounded mean of its box of factor x factor.
QImage BoxMeans(const QImage& image, int factor)
{
    QImage out((image.width() + factor - 1) / factor, (image.height() + factor - 1) / factor,
               QImage::Format_RGB32);
    for (int by = 0; by < out.height(); ++by)
        for (int bx = 0; bx < out.width(); ++bx) {
            int sum[3] = {}, n = 0;
            for (int y = by * factor; y < std::min(image.height(), (by + 1) * factor); ++y)
                for (int x = bx * factor; x < std::min(image.width(), (bx + 1) * factor); ++x, ++n) {
                    const QRgb p = image.pixel(x, y);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            out.setPixel(bx, by, qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n));
        }
    return out;
}

// The largest difference of a colour channel between two pictures of one size.
int MostDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// A BMP file: the header (40 bytes, or a later one of 108 or 124), the
// colour masks where that header wants them, the palette, then the data.
struct BmpSpec {
    int headerSize = 40;
    int width = 0;
    int height = 0; // below 0: the top row first
    int bits = 24;
    uint32_t compression = 0;
    QList<QRgb> palette;
    std::vector<uint32_t> masks; // red, green, blue (and alpha)
    QByteArray data;
};

QByteArray BmpFile(const BmpSpec& s)
{
    const int masksAfter = s.headerSize == 40 ? 4 * int(s.masks.size()) : 0;
    const int paletteAt = 14 + s.headerSize + masksAfter;
    const int offset = paletteAt + 4 * int(s.palette.size());
    QByteArray bmp(offset, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, uint32_t(offset + s.data.size()));
    PutLe32(bmp, 10, uint32_t(offset));
    PutLe32(bmp, 14, uint32_t(s.headerSize));
    PutLe32(bmp, 18, uint32_t(s.width));
    PutLe32(bmp, 22, uint32_t(s.height));
    bmp[26] = 1;
    bmp[28] = char(s.bits);
    PutLe32(bmp, 30, s.compression);
    PutLe32(bmp, 34, uint32_t(s.data.size()));
    PutLe32(bmp, 46, uint32_t(s.palette.size()));
    for (size_t i = 0; i < s.masks.size(); ++i)
        PutLe32(bmp, 54 + 4 * int(i), s.masks[i]);
    if (s.headerSize >= 108)
        PutLe32(bmp, 70, 0x73524742u); // sRGB
    for (int i = 0; i < s.palette.size(); ++i)
        PutLe32(bmp, paletteAt + 4 * i, s.palette[i] & 0xFFFFFFu);
    return bmp + s.data;
}

// How a forked child that runs work ended: its exit code, or 128 + the
// signal that killed it.
int ChildEnd(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How many bytes the process has read from files so far.
qint64 ProcessReadBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// ---------------------------------------------------------------- reading by content

TEST(PictureRead, EachFormatLoadsByContentWhateverTheExtension)
{
    const QImage source = PhotoLike(48, 32);
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureFormat format;
        double maxError;
    };
    const Case cases[] = {
        {"png.kxg", QtEncoded(source, "png"), PictureFormat::Png, 0},
        {"png16.kxg", QtEncoded(source.convertToFormat(QImage::Format_RGBX64), "png"), PictureFormat::Png, 0},
        {"jpeg.kxg", JpegBytes(source, 95), PictureFormat::Jpeg, 4},
        {"bmp.kxg", BmpBytes(source), PictureFormat::Bmp, 0},
        {"bitmap.jpg", BmpBytes(source), PictureFormat::Bmp, 0},
        {"photo.png", JpegBytes(source, 95), PictureFormat::Jpeg, 4},
        {"icon.bmp", QtEncoded(source, "ico"), PictureFormat::Ico, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const DecodedPicture decoded = ReadPictureFile(path);
        EXPECT_EQ(decoded.error, PictureError::None);
        EXPECT_EQ(decoded.format, c.format);
        EXPECT_FALSE(decoded.warning);
        EXPECT_EQ(decoded.storedSize, source.size());
        ASSERT_EQ(decoded.image.format(), QImage::Format_RGB32);
        EXPECT_TRUE(AllOpaque(decoded.image));
        EXPECT_LE(MeanError(decoded.image, source), c.maxError);
    }
}

TEST(PictureRead, PngAndBmpDecodedScaledAgreeWithTheWholePictureReduced)
{
    // Odd sides, so the last boxes are partial; gradients, so a turned or
    // mirrored picture shows.
    const QImage photo = PhotoLike(203, 157);
    QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFFu) | uint32_t(255 * x / 203) << 24);
    const QImage indexed = photo.convertToFormat(QImage::Format_Indexed8);
    const QByteArray interlaced = testsupport::PngWritten(
        203, 157, PNG_COLOR_TYPE_RGB, 8, true, [&, row = std::vector<uint8_t>(203 * 3)](int y) mutable {
            for (int x = 0; x < 203; ++x) {
                const QRgb p = photo.pixel(x, y);
                row[size_t(x) * 3] = uint8_t(qRed(p));
                row[size_t(x) * 3 + 1] = uint8_t(qGreen(p));
                row[size_t(x) * 3 + 2] = uint8_t(qBlue(p));
            }
            return row.data();
        });
    QByteArray topDown = BmpBytes(photo);
    {
        const int stride = (203 * 3 + 3) & ~3;
        QByteArray rows = topDown.mid(54);
        for (int y = 0; y < 157; ++y)
            topDown.replace(54 + y * stride, stride, rows.mid((156 - y) * stride, stride));
        PutLe32(topDown, 22, uint32_t(-157));
    }
    const QByteArray rle8 = testsupport::Rle8Bmp(203, 157, indexed.colorTable(), true,
                                                 [&](int y) { return indexed.constScanLine(y); });
    // The photo's rows as a colour type stores them (grey, grey and alpha,
    // RGB, palette indices, 4-bit grey), written with libpng.
    const auto written = [&](int colourType, int bits,
                             const std::function<void(png_structp, png_infop)>& prepare = {}) {
        std::vector<uint8_t> row(203 * 4);
        const int channels = colourType == PNG_COLOR_TYPE_RGB          ? 3
                             : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
        return testsupport::PngWritten(
            203, 157, colourType, bits, false,
            [&](int y) {
                for (int x = 0; x < 203; ++x) {
                    const QRgb p = photo.pixel(x, y);
                    uint8_t* at = row.data() + x * channels;
                    switch (colourType) {
                    case PNG_COLOR_TYPE_GRAY:
                        if (bits == 4)
                            row[size_t(x / 2)] = uint8_t((x & 1) ? (row[size_t(x / 2)] & 0xF0) | qGray(p) >> 4
                                                                 : (qGray(p) >> 4) << 4);
                        else
                            at[0] = uint8_t(qGray(p));
                        break;
                    case PNG_COLOR_TYPE_GRAY_ALPHA:
                        at[0] = uint8_t(qGray(p));
                        at[1] = uint8_t(255 * x / 202);
                        break;
                    case PNG_COLOR_TYPE_PALETTE:
                        at[0] = indexed.constScanLine(y)[x];
                        break;
                    default:
                        at[0] = uint8_t(qRed(p));
                        at[1] = uint8_t(qGreen(p));
                        at[2] = uint8_t(qBlue(p));
                    }
                }
                return row.data();
            },
            prepare);
    };
    const auto filtered = [&](int filter) {
        return written(PNG_COLOR_TYPE_RGB, 8,
                       [filter](png_structp png, png_infop) { png_set_filter(png, 0, filter); });
    };
    // A palette whose later entries are ever more transparent.
    std::vector<png_color> entries;
    std::vector<uint8_t> alphas;
    for (const QRgb c : indexed.colorTable()) {
        entries.push_back(png_color{uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))});
        alphas.push_back(uint8_t(255 - entries.size() % 256));
    }
    const QRgb corner = photo.pixel(0, 0); // a colour made transparent
    // The photo's rows, bottom first, each pixel as pixelOf gives it in bytesEach bytes.
    const auto bmpRows = [&](int bytesEach, const std::function<uint32_t(QRgb)>& pixelOf) {
        const int stride = (203 * bytesEach + 3) & ~3;
        QByteArray rows(stride * 157, '\0');
        for (int y = 0; y < 157; ++y)
            for (int x = 0; x < 203; ++x) {
                const uint32_t v = pixelOf(photo.pixel(x, y));
                for (int b = 0; b < bytesEach; ++b)
                    rows[(156 - y) * stride + x * bytesEach + b] = char(v >> (8 * b));
            }
        return rows;
    };
    const auto bgrx = [](QRgb p) { return uint32_t(p) & 0xFFFFFFu; };
    const auto rgb565 = [](QRgb p) {
        return uint32_t(qRed(p) >> 3 << 11 | qGreen(p) >> 2 << 5 | qBlue(p) >> 3);
    };
    const auto rgb555 = [](QRgb p) {
        return uint32_t(qRed(p) >> 3 << 10 | qGreen(p) >> 3 << 5 | qBlue(p) >> 3);
    };
    // Alpha in the top byte, rising from left to right.
    const auto translucentRows = [&] {
        QByteArray rows = bmpRows(4, bgrx);
        for (int y = 0; y < 157; ++y)
            for (int x = 0; x < 203; ++x)
                rows[y * 203 * 4 + x * 4 + 3] = char(255 * x / 202);
        return rows;
    };
    const QByteArray rle8Data = rle8.mid(54 + 4 * indexed.colorCount());

    struct Case {
        const char* name;
        QByteArray bytes;
        int mostFromPhoto = -1; // when set, the whole picture is the photo within this much
    };
    const Case cases[] = {
        {"rgb.png", QtEncoded(photo, "png")},
        {"rgba.png", QtEncoded(translucent, "png")},
        {"grey.png", QtEncoded(photo.convertToFormat(QImage::Format_Grayscale8), "png")},
        {"16bit.png", QtEncoded(photo.convertToFormat(QImage::Format_RGBX64), "png")},
        {"palette.png", QtEncoded(indexed, "png")},
        {"grey-alpha.png", written(PNG_COLOR_TYPE_GRAY_ALPHA, 8)},
        {"grey-4bit.png", written(PNG_COLOR_TYPE_GRAY, 4)},
        {"palette-alpha.png", written(PNG_COLOR_TYPE_PALETTE, 8,
                                      [&](png_structp png, png_infop info) {
                                          png_set_PLTE(png, info, entries.data(), int(entries.size()));
                                          png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
                                      })},
        {"rgb-transparent-colour.png", written(PNG_COLOR_TYPE_RGB, 8,
                                               [&](png_structp png, png_infop info) {
                                                   png_color_16 clear{0, png_uint_16(qRed(corner)),
                                                                      png_uint_16(qGreen(corner)),
                                                                      png_uint_16(qBlue(corner)), 0};
                                                   png_set_tRNS(png, info, nullptr, 0, &clear);
                                               })},
        {"grey-transparent-value.png", written(PNG_COLOR_TYPE_GRAY, 8,
                                               [&](png_structp png, png_infop info) {
                                                   png_color_16 clear{0, 0, 0, 0, png_uint_16(qGray(corner))};
                                                   png_set_tRNS(png, info, nullptr, 0, &clear);
                                               })},
        {"sub.png", filtered(PNG_FILTER_SUB)},
        {"up.png", filtered(PNG_FILTER_UP)},
        {"average.png", filtered(PNG_FILTER_AVG)},
        {"paeth.png", filtered(PNG_FILTER_PAETH)},
        {"stored-blocks.png", written(PNG_COLOR_TYPE_RGB, 8,
                                      [](png_structp png, png_infop) { png_set_compression_level(png, 0); })},
        {"small-chunks.png", written(PNG_COLOR_TYPE_RGB, 8,
                                     [](png_structp png, png_infop) {
                                         png_set_filter(png, 0, PNG_ALL_FILTERS);
                                         png_set_compression_buffer_size(png, 61);
                                     })},
        {"interlaced.png", interlaced, 0},
        {"24bit.bmp", BmpBytes(photo), 0},
        {"palette.bmp", QtEncoded(indexed, "bmp")},
        {"1bit.bmp", QtEncoded(photo.convertToFormat(QImage::Format_Mono), "bmp")},
        {"rle8.bmp", rle8},
        {"top-down.bmp", topDown, 0},
        {"v5-rle8.bmp", BmpFile({124, 203, 157, 8, 1, indexed.colorTable(), {}, rle8Data})},
        {"v4-32bit.bmp", BmpFile({108, 203, 157, 32, 0, {}, {}, bmpRows(4, bgrx)}), 0},
        {"v5-bit-fields-32bit.bmp",
         BmpFile({124, 203, 157, 32, 3, {}, {0xFF0000u, 0xFF00u, 0xFFu, 0}, bmpRows(4, bgrx)}), 0},
        {"v5-bit-fields-alpha.bmp",
         BmpFile({124, 203, 157, 32, 3, {}, {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}, translucentRows()})},
        {"bit-fields-565.bmp",
         BmpFile({40, 203, 157, 16, 3, {}, {0xF800u, 0x07E0u, 0x001Fu}, bmpRows(2, rgb565)}), 8},
        {"16bit-555.bmp", BmpFile({40, 203, 157, 16, 0, {}, {}, bmpRows(2, rgb555)}), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const DecodedPicture whole = ReadPictureFile(path);
        ASSERT_EQ(whole.error, PictureError::None);
        ASSERT_EQ(whole.image.size(), QSize(203, 157));
        if (c.mostFromPhoto >= 0) {
            EXPECT_LE(MostDifference(whole.image, photo), c.mostFromPhoto);
        }
        // 50 x 40 is covered by a quarter (51 x 40), no longer by a fifth.
        const DecodedPicture scaled = ReadPictureFile(path, QSize(50, 40));
        ASSERT_EQ(scaled.error, PictureError::None);
        EXPECT_EQ(scaled.storedSize, QSize(203, 157));
        ASSERT_EQ(scaled.image.size(), QSize(51, 40));
        EXPECT_TRUE(AllOpaque(scaled.image));
        EXPECT_LE(MostDifference(scaled.image, BoxMeans(whole.image, 4)), 2);
    }
    // Rows missing: damaged, scaled or not.
    // One byte of the rows changed: the chunk's checksum no longer holds.
    QByteArray changedByte = QtEncoded(photo, "png");
    const qsizetype rows = changedByte.indexOf("IDAT");
    ASSERT_GT(rows, 0);
    changedByte[rows + 200] = char(changedByte[rows + 200] ^ 0x10);
    for (const Case& c :
         {Case{"rgb-cut.png", QtEncoded(photo, "png").chopped(300)},
          Case{"rgb-changed-byte.png", changedByte}, Case{"rle8-cut.bmp", rle8.chopped(300)}}) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        EXPECT_EQ(ReadPictureFile(path).error, PictureError::Corrupt);
        EXPECT_EQ(ReadPictureFile(path, QSize(50, 40)).error, PictureError::Corrupt);
    }
}

TEST(PictureRead, HugePngAndBmpDecodedScaledHoldLittleMemory)
{
    // One colour at 16,384 x 16,384: small files that a whole decode makes 1 GB of.
    constexpr int kSide = 16384;
    const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> row(size_t(kSide) * 3);
        for (size_t i = 0; i < row.size(); i += 3) {
            row[i] = 0x30;
            row[i + 1] = 0x60;
            row[i + 2] = 0x90;
        }
        return row;
    }();
    const std::vector<uint8_t> grey(kSide, 0x70);
    const std::vector<uint8_t> indices(kSide, 1);
    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(0x20, 0xA0, 0x40)};
    const QByteArray rle8 =
        testsupport::Rle8Bmp(kSide, kSide, palette, false, [&](int) { return indices.data(); });
    // A panorama wider than a surface may be: reduced until one holds it.
    const QSize panorama(40000, 1200), panoramaShown(20000, 600);
    const std::vector<uint8_t> panoramaRow(size_t(panorama.width()) * 3, 0x50);
    const std::vector<uint8_t> panoramaIndices(size_t(panorama.width()), 1);
    struct Case {
        const char* name;
        QByteArray bytes;
        QRgb colour;
        QSize stored = QSize(kSide, kSide);
        QSize shown = QSize(2048, 2048);
        std::function<bool(const QString&)> write = {}; // instead of the bytes
    };
    const Case cases[] = {
        {"png-16384.png",
         testsupport::PngWritten(kSide, kSide, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return rgb.data(); }),
         qRgb(0x30, 0x60, 0x90)},
        {"png-grey-16384.png",
         testsupport::PngWritten(kSide, kSide, PNG_COLOR_TYPE_GRAY, 8, false,
                                 [&](int) { return grey.data(); }),
         qRgb(0x70, 0x70, 0x70)},
        {"bmp-rle8-16384.bmp", rle8, qRgb(0x20, 0xA0, 0x40)},
        {"png-interlaced-16384.png",
         testsupport::PngWritten(kSide, kSide, PNG_COLOR_TYPE_RGB, 8, true, [&](int) { return rgb.data(); }),
         qRgb(0x30, 0x60, 0x90)},
        {"bmp-v5-rle8-16384.bmp", BmpFile({124, kSide, kSide, 8, 1, palette, {}, rle8.mid(54 + 4 * 2)}),
         qRgb(0x20, 0xA0, 0x40)},
        // The later OS/2 header: its first 40 bytes are the usual ones.
        {"bmp-os2-rle8-16384.bmp", BmpFile({64, kSide, kSide, 8, 1, palette, {}, rle8.mid(54 + 4 * 2)}),
         qRgb(0x20, 0xA0, 0x40)},
        {"jpeg-progressive-16384.jpg", testsupport::FlatJpeg(kSide, kSide, true), qRgb(128, 128, 128)},
        {"png-panorama-40000.png",
         testsupport::PngWritten(panorama.width(), panorama.height(), PNG_COLOR_TYPE_RGB, 8, false,
                                 [&](int) { return panoramaRow.data(); }),
         qRgb(0x50, 0x50, 0x50), panorama, panoramaShown},
        {"bmp-rle8-panorama-40000.bmp",
         testsupport::Rle8Bmp(panorama.width(), panorama.height(), palette, false,
                              [&](int) { return panoramaIndices.data(); }),
         qRgb(0x20, 0xA0, 0x40), panorama, panoramaShown},
        // 900 MB of 16-bit rows: read from the file a piece at a time.
        {"png-16bit-900mb.png", QByteArray(), qRgb(0, 0, 0), QSize(kSide, 9600), QSize(2048, 1200),
         [&](const QString& path) { return WriteStoredPng16(path, kSide, 9600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.write ? c.write(path) : WriteBytes(path, c.bytes));
        // Fitted to a screen (an eighth of 16,384 covers 1920 x 1080) and made
        // a picture to draw: what it holds follows the size shown.
        const qint64 growthKb = PeakGrowthKb([&] {
            const DecodedPicture decoded = ReadPictureFile(path, QSize(1920, 1080));
            const QPoint last(c.shown.width() - 1, c.shown.height() - 1);
            if (decoded.error != PictureError::None || decoded.storedSize != c.stored ||
                decoded.image.size() != c.shown || decoded.image.pixel(0, 0) != c.colour ||
                decoded.image.pixel(last) != c.colour)
                ::_exit(2);
            const std::shared_ptr<Picture> picture = PictureFromDecoded(decoded);
            if (!picture || picture->PixelSize() != c.shown)
                ::_exit(3);
        });
        EXPECT_GE(growthKb, 0) << "not read, or not at its shown size in its colour";
        EXPECT_LE(growthKb, 4 * qint64(c.shown.width()) * c.shown.height() / 1024 + 32 * 1024LL);
    }
    // Three of them as thumbnails on the background workers at once: each
    // holds what it reserved, so together they stay within the workers' bound.
    const qint64 thumbnailsKb = PeakGrowthKb([&] {
        const auto alive = std::make_shared<int>(0);
        for (const char* name :
             {"png-interlaced-16384.png", "bmp-v5-rle8-16384.bmp", "png-interlaced-16384.png"})
            LoadPictureInBackground(
                PathIn(QString::fromLatin1(name)), [](QSize) { return QSize(90, 68); }, alive,
                [](BackgroundPicture) {});
        WaitForBackgroundPictures();
    });
    EXPECT_GE(thumbnailsKb, 0);
    EXPECT_LE(thumbnailsKb, 1024 * 1024LL);
    // Four progressive photos shown on a screen at once: each reserves what
    // its decode holds, so together they stay within the bound too.
    const qint64 progressiveKb = PeakGrowthKb([&] {
        const auto alive = std::make_shared<int>(0);
        for (int i = 0; i < 4; ++i)
            LoadPictureInBackground(
                PathIn(QStringLiteral("jpeg-progressive-16384.jpg")), [](QSize) { return QSize(1920, 1080); },
                alive, [](BackgroundPicture) {});
        WaitForBackgroundPictures();
    });
    EXPECT_GE(progressiveKb, 0);
    EXPECT_LE(progressiveKb, 1024 * 1024LL);
    // A reading let go while a worker reads the 900 MB file stops there:
    // far less of the file is read than a whole reading reads.
    const QString big = PathIn(QStringLiteral("png-16bit-900mb.png"));
    const qint64 readBefore = ProcessReadBytes();
    ASSERT_GE(readBefore, 0);
    std::shared_ptr<PictureReading> reading = ReadPictureInBackground(big, QSize(1920, 1080), {});
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         ProcessReadBytes() - readBefore < (16 << 20) && std::chrono::steady_clock::now() < giveUp;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    reading.reset();
    WaitForBackgroundPictures();
    EXPECT_LT(ProcessReadBytes() - readBefore, QFileInfo(big).size() / 4);
    for (const Case& c : cases)
        QFile::remove(PathIn(QString::fromLatin1(c.name)));
}

// Whether the memory at `address` lies in a mapping advised for huge pages:
// "hg" among the flags /proc/self/smaps lists for it.
bool InHugePageMapping(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = start <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            std::istringstream flags(line.substr(8));
            std::string flag;
            while (flags >> flag)
                if (flag == "hg")
                    return true;
            return false;
        }
    }
    return false;
}

TEST(PictureFullSize, APhotoHeldAtItsFullSizeLiesInHugePages)
{
    // Mapping, touching and letting go of a photo's gigabyte 4 KB page by
    // page holds every thread of the program, the window's too, while the
    // system updates its tables: a photo worked on at its full size is held
    // as a surface is, in huge pages.
    const QString jpeg = PathIn(QStringLiteral("full-size.jpg"));
    ASSERT_TRUE(SaveAsJpeg(PhotoLike(1600, 1200), jpeg, 90));
    const QString panorama = PathIn(QStringLiteral("full-size-panorama.png"));
    const std::vector<uint8_t> row(size_t(40000) * 3, 0x50);
    ASSERT_TRUE(WriteBytes(panorama, testsupport::PngWritten(40000, 40, PNG_COLOR_TYPE_RGB, 8, false,
                                                             [&](int) { return row.data(); })));
    struct Case {
        const char* what;
        std::function<FullSizePicture()> make;
        QSize size;
    };
    const Case cases[] = {
        {"a blank picture", [] { return FullSizePicture::Blank(1600, 1200); }, QSize(1600, 1200)},
        {"a JPEG read", [&] { return FullSizePicture::Read(jpeg); }, QSize(1600, 1200)},
        {"a PNG wider than a surface", [&] { return FullSizePicture::Read(panorama); }, QSize(40000, 40)},
        {"a part of a picture",
         [] {
             return FullSizePicture::Blank(1600, 1200).Part(RECT{10, 20, 1510, 1120});
         },
         QSize(1500, 1100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FullSizePicture picture = c.make();
        ASSERT_TRUE(picture);
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size);
        EXPECT_TRUE(InHugePageMapping(picture.Row(0)));
        EXPECT_TRUE(InHugePageMapping(picture.Row(picture.Height() - 1) + picture.Width() - 1));
    }
    QFile::remove(jpeg);
    QFile::remove(panorama);
}

TEST(PictureProbe, EveryHeaderTellsTheSizeItsDecodeFinds)
{
    const QImage photo = PhotoLike(37, 23);
    QByteArray bgr, bgrx, indices;
    for (int y = 0; y < 23; ++y) { // the top row first
        QByteArray row;
        for (int x = 0; x < 37; ++x) {
            const QRgb c = photo.pixel(x, y);
            bgr += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c));
            bgrx += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c)) + char(0);
            indices += char(x % 2);
        }
        bgr += QByteArray((4 - (37 * 3) % 4) % 4, '\0');
        indices += QByteArray((4 - 37 % 4) % 4, '\0');
    }
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize stored = QSize(37, 23);
        qint64 padding = -1; // a JPEG: padded with that many bytes of segments
    };
    const QByteArray jpeg = JpegBytes(photo, 90);
    const Case cases[] = {
        // Stored top-down (a negative height), with every header size read.
        {"top-down-40.bmp", BmpFile({40, 37, -23, 24, 0, {}, {}, bgr})},
        {"top-down-52.bmp", BmpFile({52, 37, -23, 24, 0, {}, {}, bgr})},
        {"top-down-56.bmp", BmpFile({56, 37, -23, 32, 0, {}, {}, bgrx})},
        {"top-down-64.bmp", BmpFile({64, 37, -23, 8, 0, palette, {}, indices})},
        {"top-down-108.bmp", BmpFile({108, 37, -23, 32, 3, {}, {0xFF0000u, 0xFF00u, 0xFFu, 0}, bgrx})},
        {"top-down-124.bmp", BmpFile({124, 37, -23, 24, 0, {}, {}, bgr})},
        {"bottom-up-40.bmp", BmpFile({40, 37, 23, 24, 0, {}, {}, bgr})},
        {"plain.png", QtEncoded(photo, "png")},
        {"plain.jpg", jpeg},
        {"padded-12mb.jpg", jpeg, QSize(37, 23), 12LL << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        if (c.padding >= 0) {
            ASSERT_TRUE(testsupport::WritePaddedJpeg(path, c.bytes, c.padding));
        } else {
            ASSERT_TRUE(WriteBytes(path, c.bytes));
        }
        // The probe reads the header alone, also past megabytes of segments.
        const qint64 before = ProcessReadBytes();
        const PictureProbe probe = ProbePictureFile(path);
        EXPECT_LT(ProcessReadBytes() - before, 1 << 20);
        EXPECT_EQ(probe.storedSize, c.stored);
        const DecodedPicture decoded = ReadPictureFile(path);
        EXPECT_EQ(decoded.error, PictureError::None);
        EXPECT_EQ(decoded.storedSize, probe.storedSize);
        EXPECT_EQ(decoded.image.size(), c.stored);
        // Every picture this size is read at once, but for one far larger than its pixels.
        EXPECT_EQ(DecodedInBackground(probe), c.padding > 0);
        QFile::remove(path);
    }
    // Which files a window reads on a worker.
    struct Probed {
        PictureFormat format;
        QSize stored;
        bool onWorker;
        qint64 coefficientBytes = 0; // a JPEG of several scans
        qint64 fileBytes = 0;
    };
    const Probed probed[] = {
        {PictureFormat::Png, QSize(), true},                                  // its header names no size
        {PictureFormat::Bmp, QSize(5200, 4000), true},                        // large
        {PictureFormat::Jpeg, QSize(4000, 3000), false, 0, 4 << 20},          // read at once
        {PictureFormat::Bmp, QSize(4000, 3000), false, 0, 48'000'054},        // its rows, 32 bits a pixel
        {PictureFormat::Jpeg, QSize(4000, 4000), true, 192'000'000, 2 << 20}, // of several scans
        {PictureFormat::Jpeg, QSize(160, 120), false, 230'400, 9000},         // of several scans, small
        {PictureFormat::Jpeg, QSize(4000, 3000), true, 0, 60 << 20},          // behind megabytes of segments
        {PictureFormat::Bmp, QSize(60000, 60000), false},                     // refused at its header
        {PictureFormat::Unknown, QSize(), false},                             // no picture
    };
    for (const Probed& p : probed) {
        PictureProbe probe;
        probe.format = p.format;
        probe.storedSize = p.stored;
        probe.jpegCoefficientBytes = p.coefficientBytes;
        probe.fileBytes = p.fileBytes;
        EXPECT_EQ(DecodedInBackground(probe), p.onWorker) << int(p.format) << " " << p.stored.width();
    }
}

// Which codings of a JPEG a window reads on a worker: all but the Huffman
// codings of 8-bit samples weigh as many times their pixels, so a photo of
// 4000 x 4000 in arithmetic coding goes aside where the same in baseline
// coding is read at once, and a small one of any coding is read at once. The
// probe tells the coding from the header's frame marker and precision.
TEST(PictureProbe, AJpegIsWeighedByHowItIsCoded)
{
    const QByteArray jpeg = JpegBytes(PhotoLike(37, 23), 90);
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    struct Case {
        const char* name;
        uint8_t marker;
        int precision;
        QSize stored;
        bool onWorker;
    };
    const Case cases[] = {
        {"baseline", 0xC0, 8, QSize(4000, 4000), false},
        {"extended sequential Huffman", 0xC1, 8, QSize(4000, 4000), false},
        {"extended sequential of 12 bits", 0xC1, 12, QSize(4000, 4000), true},
        {"baseline marker with 12 bits", 0xC0, 12, QSize(4000, 4000), true},
        {"arithmetic", 0xC9, 8, QSize(4000, 4000), true},
        {"arithmetic progressive", 0xCA, 8, QSize(4000, 4000), true},
        {"lossless", 0xC3, 8, QSize(4000, 4000), true},
        {"lossless arithmetic", 0xCB, 8, QSize(4000, 4000), true},
        {"hierarchical", 0xC5, 8, QSize(4000, 4000), true},
        {"hierarchical arithmetic", 0xCD, 8, QSize(4000, 4000), true},
        // Weighed by the cost of its pixels: a small one is read at once.
        {"arithmetic, small", 0xC9, 8, QSize(160, 120), false},
        {"arithmetic, a million pixels", 0xC9, 8, QSize(1000, 1000), false},
        {"arithmetic, a row more", 0xC9, 8, QSize(1000, 1001), true},
        {"lossless, small", 0xC3, 8, QSize(160, 120), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = jpeg;
        bytes[sof + 1] = char(c.marker);
        bytes[sof + 4] = char(c.precision);
        bytes[sof + 5] = char(c.stored.height() >> 8);
        bytes[sof + 6] = char(c.stored.height() & 0xFF);
        bytes[sof + 7] = char(c.stored.width() >> 8);
        bytes[sof + 8] = char(c.stored.width() & 0xFF);
        const QString path = PathIn(QStringLiteral("coded.jpg"));
        ASSERT_TRUE(WriteBytes(path, bytes));
        const PictureProbe probe = ProbePictureFile(path);
        EXPECT_EQ(probe.storedSize, c.stored);
        EXPECT_EQ(DecodedInBackground(probe), c.onWorker);
    }

    // A file that jpegtran codes arithmetically: probed as costly, and read.
    const QString baseline = PathIn(QStringLiteral("small.jpg"));
    const QString arithmetic = PathIn(QStringLiteral("ar.jpg"));
    ASSERT_TRUE(testsupport::WriteNoisePhotos(baseline, arithmetic, 37, 23));
    EXPECT_FALSE(ProbePictureFile(baseline).jpegCostlyCoding);
    const PictureProbe probe = ProbePictureFile(arithmetic);
    EXPECT_TRUE(probe.jpegCostlyCoding);
    EXPECT_EQ(probe.storedSize, QSize(37, 23));
    EXPECT_FALSE(DecodedInBackground(probe)) << "a small one is read at once";
    const DecodedPicture decoded = ReadPictureFile(arithmetic);
    EXPECT_EQ(decoded.error, PictureError::None);
    EXPECT_EQ(decoded.image.size(), QSize(37, 23));
    EXPECT_GE(qRed(decoded.image.pixel(20, 10)), 100);
}

TEST(PictureProbe, AJpegHeaderOfCountlessMarkersIsWalkedOnlySoFar)
{
    const QByteArray jpeg = JpegBytes(PhotoLike(37, 23), 90);
    const QByteArray comment("\xFF\xFE\x00\x02", 4), fill("\xFF", 1), restart("\xFF\xD0", 2);
    // An application segment as large as a segment may be.
    const QByteArray large = QByteArray("\xFF\xEF\xFF\xFF", 4) + QByteArray(0xFFFF - 2, 'x');
    const qint64 largeOverBound = kProbedJpegHeaderBytes / large.size() + 8;
    struct Case {
        const char* name;
        qint64 count; // copies of filler ahead of the frame
        QByteArray filler;
        bool sized;   // the probe names the picture's size
        bool decoded; // its decode reads it
        int probeReads = 24; // what the probe may cost at most
    };
    const Case cases[] = {
        {"a few hundred empty comments", 300, comment, true, true},
        {"as many as the probe walks", kProbedJpegSegments - 64, comment, true, true},
        {"more than the probe walks: read on a worker", kProbedJpegSegments + 64, comment, false, true},
        {"more than any walk", kMostJpegHeaderSegments + 64, comment, false, false},
        {"two million empty comments", 2'000'000, comment, false, false},
        {"a few fill bytes", 100, fill, true, true},
        {"four million fill bytes", 4'000'000, fill, false, false},
        {"a million restart markers", 1'000'000, restart, false, false},
        // Each large segment passed over costs a read.
        {"more bytes than the probe walks: read on a worker", largeOverBound, large, false, true,
         int(largeOverBound) + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QStringLiteral("segments.jpg"));
        ASSERT_TRUE(testsupport::WriteJpegBehindSegments(path, jpeg, c.count, c.filler));
        // The probe, on the window's thread for every photo shown, reads a
        // few pieces however many markers the header holds, and no further
        // than its bound of bytes.
        PictureProbe probe;
        const testsupport::ThreadReads probed =
            testsupport::ReadsOfThisThreadDuring([&] { probe = ProbePictureFile(path); });
        ASSERT_GE(probed.calls, 0) << "the kernel counts no reads";
        EXPECT_LE(probed.calls, c.probeReads);
        EXPECT_LE(probed.bytes, 64 << 10);
        EXPECT_EQ(probe.format, PictureFormat::Jpeg);
        EXPECT_EQ(probe.storedSize, c.sized ? QSize(37, 23) : QSize());
        // One the probe could not size is read on a worker.
        EXPECT_EQ(DecodedInBackground(probe), !c.sized);
        DecodedPicture decoded;
        const testsupport::ThreadReads read =
            testsupport::ReadsOfThisThreadDuring([&] { decoded = ReadPictureFile(path); });
        if (c.decoded) {
            EXPECT_EQ(decoded.error, PictureError::None);
            EXPECT_EQ(decoded.image.size(), QSize(37, 23));
        } else {
            // Refused as damaged after a bounded walk, as the show says of it.
            EXPECT_EQ(decoded.error, PictureError::Corrupt);
            EXPECT_LE(read.calls, 64);
            EXPECT_LE(read.bytes, 1 << 20);
        }
        QFile::remove(path);
    }
}

TEST(PictureRead, APngIsWeighedByItsRowsOnceInflated)
{
    // A PNG's first bytes: its signature and its header chunk.
    const auto head = [](uint32_t width, uint32_t height, int depth, int colourType, bool interlaced) {
        QByteArray d("\x89PNG\r\n\x1a\n", 8);
        const auto be32 = [&d](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                d += char((v >> shift) & 0xFF);
        };
        be32(13);
        d += "IHDR";
        be32(width);
        be32(height);
        d += char(depth);
        d += char(colourType);
        d += char(0);
        d += char(0);
        d += char(interlaced ? 1 : 0);
        be32(0);
        return d;
    };
    struct Case {
        const char* name;
        QByteArray head;
        int64_t inflated;
        bool onWorker;
    };
    const Case cases[] = {
        // 16-bit RGBA: a small file of 128 MB of rows.
        {"4000x4000 rgba16", head(4000, 4000, 16, 6, false), 4000LL * (1 + 4000 * 8), true},
        {"3900x3900 rgba8", head(3900, 3900, 8, 6, false), 3900LL * (1 + 3900 * 4), false},
        {"4000x4000 rgba8", head(4000, 4000, 8, 6, false), 4000LL * (1 + 4000 * 4), true}, // its filter bytes
        {"4000x4000 rgb8", head(4000, 4000, 8, 2, false), 4000LL * (1 + 4000 * 3), false},
        {"3900x3900 grey-alpha16", head(3900, 3900, 16, 4, false), 3900LL * (1 + 3900 * 4), false},
        {"3500x3500 rgb16", head(3500, 3500, 16, 2, false), 3500LL * (1 + 3500 * 6), true},
        {"3000x3000 rgba16", head(3000, 3000, 16, 6, false), 3000LL * (1 + 3000 * 8), true},
        // Samples below a byte fill whole bytes at a row's end.
        {"9x2 palette4", head(9, 2, 4, 3, false), 2 * (1 + 5), false},
        {"9x2 grey1", head(9, 2, 1, 0, false), 2 * (1 + 2), false},
        // Interlaced: the seven passes' rows, each with its filter byte.
        {"3x3 rgb8 interlaced", head(3, 3, 8, 2, true), 4 + 4 + 7 + 8 + 10, false},
        {"1x1 rgba16 interlaced", head(1, 1, 16, 6, true), 1 + 8, false},
        {"3000x3000 rgba16 interlaced", head(3000, 3000, 16, 6, true),
         // Passes of 375 x 375, 375 x 375, 750 x 375, 750 x 750, 1500 x 750, 1500 x 1500, 3000 x 1500.
         375LL * (1 + 375 * 8) * 2 + 375LL * (1 + 750 * 8) + 750LL * (1 + 750 * 8) + 750LL * (1 + 1500 * 8) +
             1500LL * (1 + 1500 * 8) + 1500LL * (1 + 3000 * 8),
         true},
        // No PNG header: weighed by its pixels alone.
        {"unknown colour type", head(3000, 3000, 16, 5, false), 0, false},
        {"no signature", QByteArray(8, 'x') + head(3000, 3000, 16, 6, false).mid(8), 0, false},
        {"cut short", head(3000, 3000, 16, 6, false).left(28), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PngInflatedBytes(c.head), c.inflated);
        PictureProbe probe;
        probe.format = PictureFormat::Png;
        probe.head = c.head;
        // As the probe reads it: a small file, well compressed.
        const auto be32 = [&c](int at) {
            return int((uint8_t(c.head[at]) << 24) | (uint8_t(c.head[at + 1]) << 16) |
                       (uint8_t(c.head[at + 2]) << 8) | uint8_t(c.head[at + 3]));
        };
        probe.storedSize = QSize(be32(16), be32(20));
        probe.fileBytes = 132 * 1024;
        EXPECT_EQ(DecodedInBackground(probe), c.onWorker);
    }

    // A file Qt writes is weighed from its probe as its header tells.
    QImage deep(300, 200, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    const QString path = PathIn(QStringLiteral("deep.png"));
    ASSERT_TRUE(deep.save(path, "PNG"));
    const PictureProbe probe = ProbePictureFile(path);
    EXPECT_EQ(PngInflatedBytes(probe.head), 200LL * (1 + 300 * 8));
}

TEST(PictureRead, HugeBmpAndJpegFilesReadFittedHoldTheirFittedSize)
{
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
        QSize fitInto;
        QSize stored;
        qint64 mostKb; // what reading it fitted may add to the process at most
    };
    const auto fittedKb = [](QSize shown) { return 4 * qint64(shown.width()) * shown.height() / 1024 + 32 * 1024LL; };
    const Case cases[] = {
        // 1 GB of rows stored top-down, 32 bits a pixel: the file is a hole but for its header.
        {"bmp-1gb.bmp",
         [](const QString& path) {
             return WriteBytes(path, BmpFile({40, 16384, -16384, 32, 0, {}, {}, {}})) &&
                    QFile::resize(path, 54 + (1LL << 30));
         },
         QSize(1600, 1000), QSize(16384, 16384), fittedKb(QSize(1639, 1639))},
        // A photo behind 1.2 GB of segments, read at half its size.
        {"jpeg-padded-1200mb.jpg",
         [](const QString& path) {
             return testsupport::WritePaddedJpeg(path, testsupport::FlatJpeg(6000, 4000, false),
                                                 1200LL << 20);
         },
         QSize(1600, 1000), QSize(6000, 4000), fittedKb(QSize(3000, 2000))},
        // A progressive photo of 16,384 x 16,384 behind 1.1 GB of segments, read at an eighth.
        {"jpeg-progressive-padded-1100mb.jpg",
         [](const QString& path) {
             return testsupport::WritePaddedJpeg(path, testsupport::FlatJpeg(16384, 16384, true),
                                                 1100LL << 20);
         },
         QSize(1600, 1000), QSize(16384, 16384), fittedKb(QSize(2048, 2048))},
        // A progressive photo of 9000 x 9000 without subsampled colours: its
        // coefficients alone would take almost 500 MB.
        {"jpeg-progressive-444-9000.jpg",
         [](const QString& path) {
             return WriteBytes(path, testsupport::FlatJpeg(9000, 9000, true, -1, true));
         },
         QSize(1920, 1080), QSize(9000, 9000), 400 * 1024LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.write(path));
        const qint64 growthKb = PeakGrowthKb([&] {
            const DecodedPicture decoded = ReadPictureFile(path, c.fitInto);
            if (decoded.error != PictureError::None || decoded.storedSize != c.stored ||
                decoded.image.width() < c.fitInto.height() || decoded.image.height() < c.fitInto.height() ||
                (decoded.image.pixel(0, 0) & 0xFFFFFF) != (decoded.image.pixel(decoded.image.width() - 1,
                                                                              decoded.image.height() - 1) &
                                                           0xFFFFFF))
                ::_exit(2);
        });
        EXPECT_GE(growthKb, 0) << "not read, or not at a size that covers what is shown";
        EXPECT_LE(growthKb, c.mostKb);
        QFile::remove(path);
    }
}

TEST(PictureRead, PaletteIndexPastThePalettesEndIsBlackOnEveryRoad)
{
    // 8 x 8 of the indices 0, 1 and 5 in turn, of a palette of two colours.
    const QList<QRgb> palette = {qRgb(0x40, 0x80, 0xC0), qRgb(0xF0, 0xE0, 0x10)};
    const auto indexAt = [](int x, int y) { return uint8_t((x + y) % 3 == 2 ? 5 : (x + y) % 3); };
    QByteArray bmpRows, pngRows;
    for (int y = 7; y >= 0; --y)
        for (int x = 0; x < 8; ++x)
            bmpRows += char(indexAt(x, y));
    for (int y = 0; y < 8; ++y) {
        pngRows += '\0'; // unfiltered
        for (int x = 0; x < 8; ++x)
            pngRows += char(indexAt(x, y));
    }
    QByteArray ihdr(13, '\0');
    PutBe32(ihdr, 0, 8);
    PutBe32(ihdr, 4, 8);
    ihdr[8] = 8;
    ihdr[9] = 3; // palette
    QByteArray plte;
    for (const QRgb c : palette)
        for (const int channel : {qRed(c), qGreen(c), qBlue(c)})
            plte += char(channel);
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
                           PngChunk("PLTE", plte) + PngChunk("IDAT", qCompress(pngRows, 9).mid(4)) +
                           PngChunk("IEND", {});
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"palette-8bit.bmp", BmpFile({40, 8, 8, 8, 0, palette, {}, bmpRows})},
        {"palette-rle8.bmp", BmpFile({40,
                                      8,
                                      8,
                                      8,
                                      1,
                                      palette,
                                      {},
                                      testsupport::Rle8Bmp(8, 8, palette, false,
                                                           [&, r = std::vector<uint8_t>(8)](int y) mutable {
                                                               for (int x = 0; x < 8; ++x)
                                                                   r[size_t(x)] = indexAt(x, y);
                                                               return r.data();
                                                           })
                                          .mid(54 + 4 * 2)})},
        {"palette.png", png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        const DecodedPicture whole = ReadPictureFile(path);
        ASSERT_EQ(whole.error, PictureError::None);
        ASSERT_EQ(whole.image.size(), QSize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t index = indexAt(x, y);
                ASSERT_EQ(whole.image.pixel(x, y), index < 2 ? palette[index] : qRgb(0, 0, 0))
                    << x << "," << y;
            }
        const DecodedPicture halved = ReadPictureFile(path, QSize(4, 4));
        ASSERT_EQ(halved.error, PictureError::None);
        ASSERT_EQ(halved.image.size(), QSize(4, 4));
        EXPECT_LE(MostDifference(halved.image, BoxMeans(whole.image, 2)), 1);
    }
}

TEST(PictureRead, RunsPastTheRowsEndAreCutThere)
{
    // Runs or moves that never end the first row, far past 2^31 pixels
    // together, then the picture's end: the bottom row in the run's colour,
    // the rest index 0.
    constexpr int kWidth = 16384, kHeight = 256;
    const auto repeated = [](const QByteArray& piece, qint64 bytes) {
        QByteArray data;
        data.reserve(bytes + 16);
        while (data.size() < bytes)
            data += piece;
        return data;
    };
    struct Case {
        const char* name;
        int bits;
        uint32_t compression;
        QByteArray data;
    };
    const Case cases[] = {
        {"endless-runs-rle8.bmp", 8, 1,
         repeated(QByteArray("\xFF\x01", 2), 17 << 20) + QByteArray("\0\1", 2)},
        {"endless-runs-rle4.bmp", 4, 2,
         repeated(QByteArray("\xFF\x11", 2), 17 << 20) + QByteArray("\0\1", 2)},
        // Moves right, then a run where the moves have led.
        {"endless-moves-rle8.bmp", 8, 1,
         QByteArray("\xFF\x01", 2).repeated(kWidth / 255 + 1) +
             repeated(QByteArray("\0\2\xFF\0", 4), 34 << 20) + QByteArray("\x0A\x01\0\1", 4)},
    };
    const QList<QRgb> palette = {qRgb(0x10, 0x20, 0x30), qRgb(0xC0, 0x80, 0x40)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        ASSERT_TRUE(
            WriteBytes(path, BmpFile({40, kWidth, kHeight, c.bits, c.compression, palette, {}, c.data})));
        for (const QSize fit : {QSize(), QSize(1024, 16)}) {
            SCOPED_TRACE(fit.width());
            const int end = ChildEnd([&] {
                const DecodedPicture decoded = ReadPictureFile(path, fit);
                if (decoded.error != PictureError::None)
                    return decoded.error == PictureError::Corrupt ? 0 : 2;
                const QImage& image = decoded.image;
                if (fit.isEmpty())
                    return image.size() == QSize(kWidth, kHeight) &&
                                   image.pixel(0, kHeight - 1) == palette[1] &&
                                   image.pixel(kWidth - 1, kHeight - 1) == palette[1] &&
                                   image.pixel(0, 0) == palette[0]
                               ? 0
                               : 3;
                return image.size() == QSize(1024, 16) ? 0 : 4;
            });
            EXPECT_EQ(end, 0) << (end > 128 ? "killed by signal " + std::to_string(end - 128) : "");
        }
        QFile::remove(path);
    }
}

TEST(PictureRead, TransparentPngIsComposedOverBlack)
{
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(255, 0, 0, 0));       // fully transparent red
    source.setPixel(1, 0, qRgba(255, 255, 255, 128)); // half white
    source.setPixel(2, 0, qRgba(10, 200, 30, 255));   // opaque
    source.setPixel(3, 0, qRgba(0, 0, 255, 64));
    const QString path = PathIn(QStringLiteral("alpha.kxg"));
    ASSERT_TRUE(WriteBytes(path, QtEncoded(source, "png")));
    const DecodedPicture decoded = ReadPictureFile(path);
    ASSERT_EQ(decoded.error, PictureError::None);
    ASSERT_EQ(decoded.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded.image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(decoded.image.pixel(1, 0), qRgb(128, 128, 128));
    EXPECT_EQ(decoded.image.pixel(2, 0), qRgb(10, 200, 30));
    EXPECT_EQ(decoded.image.pixel(3, 0), qRgb(0, 0, 64));
    EXPECT_TRUE(AllOpaque(decoded.image));
}

TEST(PictureRead, CmykJpegGivesItsColours)
{
    // Stored CMYK as the usual tools write it (inverted: 255 is no ink).
    const int w = 16, h = 8;
    std::vector<unsigned char> cmyk(size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        const bool left = (i % w) < w / 2;
        const unsigned char px[4] = {255, uint8_t(left ? 0 : 255), uint8_t(left ? 0 : 255),
                                     uint8_t(left ? 255 : 128)};
        std::memcpy(&cmyk[size_t(i) * 4], px, 4);
    }
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(tj, cmyk.data(), w, w * 4, h, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 100, 0), 0);
    const QByteArray bytes(reinterpret_cast<const char*>(jpeg), int(size));
    tjFree(jpeg);
    tjDestroy(tj);
    const DecodedPicture decoded = DecodePicture(bytes);
    ASSERT_EQ(decoded.error, PictureError::None);
    const QRgb red = decoded.image.pixel(1, 4), grey = decoded.image.pixel(w - 2, 4);
    EXPECT_NEAR(qRed(red), 255, 4);
    EXPECT_NEAR(qGreen(red), 0, 4);
    EXPECT_NEAR(qBlue(red), 0, 4);
    EXPECT_NEAR(qRed(grey), 128, 4);
    EXPECT_NEAR(qBlue(grey), 128, 4);
}

// ---------------------------------------------------------------- JPEG specifics

TEST(PictureJpeg, QualityNinetyReadsBackClose)
{
    // Bound: a mean channel error of 2 of 255 on a photo-like picture.
    const QImage source = PhotoLike(640, 480);
    const QString path = PathIn(QStringLiteral("q90.jpg"));
    ASSERT_TRUE(SaveAsJpeg(source, path, 90));
    const DecodedPicture decoded = ReadPictureFile(path);
    ASSERT_EQ(decoded.error, PictureError::None);
    EXPECT_LT(MeanError(decoded.image, source), 2.0);
    EXPECT_TRUE(AllOpaque(decoded.image));
}

TEST(PictureJpeg, SubsamplingAndQualityRange)
{
    const QImage source = PhotoLike(64, 48);
    struct Case {
        int quality;
        int subsamp;
    };
    const Case cases[] = {
        {89, TJSAMP_420}, {90, TJSAMP_444}, {100, TJSAMP_444}, {-5, TJSAMP_420}, {250, TJSAMP_444}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const QByteArray jpeg = JpegBytes(source, c.quality);
        EXPECT_EQ(SubsamplingOf(jpeg), c.subsamp);
        EXPECT_EQ(DecodePicture(jpeg).error, PictureError::None);
    }
    // Quality matters: the lowest quality is much smaller and much worse.
    const QByteArray low = JpegBytes(source, 1), high = JpegBytes(source, 100);
    EXPECT_LT(low.size() * 3, high.size());
    EXPECT_GT(MeanError(DecodePicture(low).image, source), MeanError(DecodePicture(high).image, source) + 5);
}

TEST(PictureJpeg, ScaledDecodePicksTheLargestFactorThatStillCoversTheTarget)
{
    struct Case {
        QSize stored;
        QSize fitInto;
        QSize expected;
    };
    const Case cases[] = {
        {{800, 600}, {400, 300}, {400, 300}}, // exactly 1/2
        {{800, 600}, {200, 150}, {200, 150}}, // 1/4
        {{800, 600}, {100, 75}, {100, 75}},   // 1/8
        {{800, 600}, {20, 10}, {100, 75}},    // never below 1/8
        {{800, 600}, {401, 300}, {800, 600}}, // half would be too narrow
        {{800, 600}, {400, 301}, {800, 600}}, // half would be too low
        {{800, 600}, {399, 100}, {400, 300}}, // 1/4 too narrow, so 1/2
        {{800, 600}, {0, 0}, {800, 600}},     // no target
        {{800, 600}, {1600, 1200}, {800, 600}}, {{1001, 601}, {126, 76}, {126, 76}}, // odd sizes round up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 into %3x%4")
                         .arg(c.stored.width())
                         .arg(c.stored.height())
                         .arg(c.fitInto.width())
                         .arg(c.fitInto.height())
                         .toStdString());
        const QImage source = PhotoLike(c.stored.width(), c.stored.height());
        const QString path = PathIn(QStringLiteral("scaled.kxg"));
        ASSERT_TRUE(SaveAsJpeg(source, path, 85));
        const DecodedPicture decoded = ReadPictureFile(path, c.fitInto);
        ASSERT_EQ(decoded.error, PictureError::None);
        EXPECT_EQ(decoded.storedSize, c.stored);
        EXPECT_EQ(decoded.image.size(), c.expected);
        // The scaled picture still shows the same picture.
        const QImage reference = source.scaled(c.expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanError(decoded.image, reference), 6.0);
    }
    // A BMP is reduced by any whole factor: a sixth of 80 x 60 (14 x 10)
    // still covers 10 x 10, a seventh (12 x 9) no longer does.
    const QString bmp = PathIn(QStringLiteral("reduced.bmp"));
    ASSERT_TRUE(SaveAsBmp(PhotoLike(80, 60), bmp));
    EXPECT_EQ(ReadPictureFile(bmp, QSize(10, 10)).image.size(), QSize(14, 10));
}

TEST(PictureJpeg, ExifOrientationIsIgnored)
{
    // Left half red, right half blue, 64 x 32 as stored.
    QImage source(64, 32, QImage::Format_RGB32);
    source.fill(qRgb(220, 20, 20));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            source.setPixel(x, y, qRgb(20, 20, 220));
    QByteArray jpeg = JpegBytes(source, 95);
    jpeg.insert(2, ExifOrientation6());
    const QString path = PathIn(QStringLiteral("turned.jpg"));
    ASSERT_TRUE(WriteBytes(path, jpeg));

    // The tag is real: a reader that applies it turns the picture.
    QImageReader turning(path);
    turning.setAutoTransform(true);
    ASSERT_EQ(turning.read().size(), QSize(32, 64));

    const DecodedPicture decoded = ReadPictureFile(path);
    ASSERT_EQ(decoded.error, PictureError::None);
    EXPECT_EQ(decoded.image.size(), QSize(64, 32));
    EXPECT_GT(qRed(decoded.image.pixel(4, 16)), 180);
    EXPECT_GT(qBlue(decoded.image.pixel(60, 16)), 180);
}

TEST(PictureJpeg, MetadataIsReadUprightAndDamagedHeadersGiveWhatIsWhole)
{
    const QByteArray jpeg = JpegBytes(PhotoLike(32, 24), 90);
    const QByteArray exif = ExifOrientation6();
    const QByteArray comment("\xFF\xFE\x00\x06"
                             "abcd",
                             8);
    QByteArray upright = exif;
    upright[29] = 1; // the low byte of the big-endian value of the one entry
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray kept;
    };
    const Case cases[] = {
        {"EXIF kept, turned upright; JFIF and comments not", jpeg.left(2) + exif + comment + jpeg.mid(2),
         upright},
        {"no JPEG", QByteArray("BM") + exif, {}},
        {"a length beyond the file", jpeg.left(2) + exif.left(exif.size() - 3), {}},
        {"a directory beyond its data: kept as it is",
         jpeg.left(2) + QByteArray(exif).replace(14, 4, QByteArray("\x00\x00\x7F\xFF", 4)) + jpeg.mid(2),
         QByteArray(exif).replace(14, 4, QByteArray("\x00\x00\x7F\xFF", 4))},
        {"a directory of more entries than data: the entries there are read",
         jpeg.left(2) + QByteArray(exif).replace(18, 2, QByteArray("\xFF\xFF", 2)) + jpeg.mid(2),
         QByteArray(upright).replace(18, 2, QByteArray("\xFF\xFF", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = PathIn(QStringLiteral("kamera.jpg"));
        ASSERT_TRUE(WriteBytes(path, c.file));
        EXPECT_EQ(ReadJpegMetadata(path), c.kept);
    }
    // Written into a new JPEG after its JFIF header, which still reads.
    const QString out = PathIn(QStringLiteral("neu.jpg"));
    QImage rgb = PhotoLike(32, 24).convertToFormat(QImage::Format_RGB888);
    ASSERT_TRUE(SaveRgbAsJpeg(rgb.constBits(), 32, 24, out, 90, upright));
    const QByteArray written = ReadBytes(out);
    EXPECT_TRUE(written.startsWith("\xFF\xD8\xFF\xE0"));
    const int jfif = 4 + ((uchar(written[4]) << 8) | uchar(written[5]));
    EXPECT_EQ(written.mid(jfif, upright.size()), upright);
    EXPECT_EQ(ReadPictureFile(out).image.size(), QSize(32, 24));
}

namespace {

// The picture libjpeg itself decodes of a JPEG at an eighth, as RGB32.
QImage LibjpegEighth(const QByteArray& jpeg)
{
    tjhandle tj = tjInitDecompress();
    const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    QImage image;
    if (tjDecompressHeader3(tj, bytes, static_cast<unsigned long>(jpeg.size()), &w, &h, &subsamp, &colorspace) == 0) {
        image = QImage((w + 7) / 8, (h + 7) / 8, QImage::Format_RGB32);
        if (tjDecompress2(tj, bytes, static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                          int(image.bytesPerLine()), image.height(), TJPF_BGRA, 0) != 0 &&
            tjGetErrorCode(tj) != TJERR_WARNING)
            image = QImage();
    }
    tjDestroy(tj);
    return image;
}

// Bits of a scan's data, a 0xFF byte followed by a 0x00.
struct ScanBits {
    QByteArray bytes;
    int byte = 0, count = 0;
    void Put(int bits, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            byte = byte << 1 | ((bits >> i) & 1);
            if (++count == 8) {
                bytes += char(byte);
                if (byte == 0xFF)
                    bytes += '\0';
                byte = count = 0;
            }
        }
    }
    // Padded with ones to the byte's end.
    void Align()
    {
        while (count != 0)
            Put(1, 1);
    }
};

// A grey progressive JPEG of width x height whose blocks climb in steps of 2
// from the left (1 a block in the first scan, at a shift of one bit; the
// refinement adds 1 to every other block), with a restart every
// `restartEvery` blocks and a scan of the other coefficients, all 0, between.
QByteArray RampJpeg(int width, int height, int restartEvery)
{
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += testsupport::JpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\2'));
    QByteArray frame("\x08\0\0\0\0\x01\x01\x11\x00", 9);
    frame[1] = char(height >> 8);
    frame[2] = char(height & 0xFF);
    frame[3] = char(width >> 8);
    frame[4] = char(width & 0xFF);
    jpeg += testsupport::JpegSegment(0xC2, frame);
    // One code of one bit in each table: size 1 for the first coefficients,
    // the end of one block for the others.
    QByteArray one(16, '\0');
    one[0] = 1;
    jpeg += testsupport::JpegSegment(0xC4, QByteArray(1, '\x00') + one + QByteArray(1, '\1'));
    jpeg += testsupport::JpegSegment(0xC4, QByteArray(1, '\x10') + one + QByteArray(1, '\0'));
    jpeg += testsupport::JpegSegment(0xDD, QByteArray("\0", 1) + char(restartEvery));
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    const auto scan = [&](const QByteArray& header, const std::function<void(ScanBits&, int)>& block) {
        jpeg += testsupport::JpegSegment(0xDA, header);
        ScanBits bits;
        for (int b = 0, marker = 0; b < blocks; ++b) {
            if (b > 0 && b % restartEvery == 0) {
                bits.Align();
                bits.bytes += char(0xFF);
                bits.bytes += char(0xD0 + marker++ % 8);
            }
            block(bits, b);
        }
        bits.Align();
        jpeg += bits.bytes;
    };
    // Size 1, then the bit 1: each block 1 more than the one before, from each restart on.
    scan(QByteArray("\x01\x01\x00\x00\x00\x01", 6), [](ScanBits& bits, int) { bits.Put(0b01, 2); });
    scan(QByteArray("\x01\x01\x00\x01\x3F\x00", 6), [](ScanBits& bits, int) { bits.Put(0, 1); });
    scan(QByteArray("\x01\x01\x00\x00\x00\x10", 6), [](ScanBits& bits, int b) { bits.Put(b % 2, 1); });
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace

TEST(PictureJpeg, ProgressiveShownAnEighthAgreesWithTheWholeDecode)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // libjpeg draws the colours of 4:2:0 at an eighth from their blocks'
        // first few coefficients, not their means alone: they may differ
        // where colours change sharply, by little on the whole.
        int most = 1;
        double mean = 0.5;
    };
    const QImage photo = PhotoLike(403, 301);
    const auto progressive = [&](int subsamp, int pixelFormat) {
        QImage source = photo;
        if (pixelFormat == TJPF_GRAY)
            source = photo.convertToFormat(QImage::Format_Grayscale8);
        tjhandle tj = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        QByteArray bytes;
        if (tjCompress2(tj, source.constBits(), source.width(), int(source.bytesPerLine()), source.height(),
                        pixelFormat, &out, &size, subsamp, 85, TJFLAG_PROGRESSIVE) == 0)
            bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
        tjFree(out);
        tjDestroy(tj);
        return bytes;
    };
    const Case cases[] = {
        {"420", progressive(TJSAMP_420, TJPF_BGRX), 32, 4.5},
        {"422", progressive(TJSAMP_422, TJPF_BGRX)},
        {"444", progressive(TJSAMP_444, TJPF_BGRX)},
        {"grey", progressive(TJSAMP_GRAY, TJPF_GRAY)},
        {"restarts and a refinement", RampJpeg(203, 37, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QImage expected = LibjpegEighth(c.bytes);
        ASSERT_FALSE(expected.isNull());
        const DecodedPicture decoded = DecodePicture(c.bytes, expected.size());
        EXPECT_EQ(decoded.error, PictureError::None);
        EXPECT_FALSE(decoded.warning);
        ASSERT_EQ(decoded.image.size(), expected.size());
        EXPECT_LE(MostDifference(decoded.image, expected), c.most);
        EXPECT_LE(MeanError(decoded.image, expected), c.mean);
    }
    // The ramp as made: 2 a step from each restart on, 1 more on every other block.
    const DecodedPicture ramp = DecodePicture(RampJpeg(203, 37, 7), QSize(26, 5));
    ASSERT_EQ(ramp.image.size(), QSize(26, 5));
    for (int b : {0, 1, 6, 7, 8, 13, 27}) {
        const int step = b % 7;
        const int value = 128 + ((((step + 1) * 2 + b % 2) * 2 + 4) >> 3);
        EXPECT_EQ(ramp.image.pixel(b % 26, b / 26), qRgb(value, value, value)) << "block " << b;
    }
    // Cut short, the blocks not reached are grey, with a warning.
    const QByteArray whole = progressive(TJSAMP_420, TJPF_BGRX);
    const DecodedPicture cut = DecodePicture(whole.left(whole.size() / 5), QSize(40, 30));
    EXPECT_EQ(cut.error, PictureError::None);
    EXPECT_TRUE(cut.warning);
    EXPECT_EQ(cut.image.size(), QSize(51, 38));
}

TEST(PictureJpeg, TruncatedJpegGivesThePartReadWithAWarning)
{
    const QImage source = PhotoLike(320, 240);
    const QByteArray whole = JpegBytes(source, 90);
    const QString path = PathIn(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(WriteBytes(path, whole.left(whole.size() * 6 / 10)));
    const DecodedPicture decoded = ReadPictureFile(path);
    ASSERT_EQ(decoded.error, PictureError::None);
    EXPECT_TRUE(decoded.warning);
    ASSERT_EQ(decoded.image.size(), source.size());
    EXPECT_LT(MeanError(decoded.image.copy(0, 0, 320, 40), source.copy(0, 0, 320, 40)), 3.0);
    // What is missing is plain grey.
    for (int x : {0, 160, 319})
        EXPECT_EQ(decoded.image.pixel(x, 239), qRgb(128, 128, 128)) << x;

    std::shared_ptr<Picture> picture = LoadPicture(path, QSize());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Warning());
}

// ---------------------------------------------------------------- bad input

TEST(PictureRead, BadInputGivesItsFailure)
{
    const QImage photo = PhotoLike(200, 150);
    const QByteArray jpeg = JpegBytes(photo, 90);
    const QByteArray bmp = BmpBytes(photo);
    const QByteArray png = QtEncoded(photo, "png");
    QByteArray hugeBmp = bmp;
    PutLe32(hugeBmp, 18, 100000);
    PutLe32(hugeBmp, 22, 100000);
    QByteArray manyPixelsBmp = bmp; // each side allowed, too many pixels together
    PutLe32(manyPixelsBmp, 18, 30000);
    PutLe32(manyPixelsBmp, 22, 30000);
    QByteArray bigBmpSmallFile = bmp; // allowed size, but the rows are not in the file
    PutLe32(bigBmpSmallFile, 18, 10000);
    PutLe32(bigBmpSmallFile, 22, 10000);
    QByteArray hugePng = png;
    PutBe32(hugePng, 16, 100000);
    PutBe32(hugePng, 20, 100000);
    QByteArray corruptJpeg = jpeg; // the picture data overwritten from the start of the scan on
    const int sos = MarkerOffset(jpeg, 0xDA);
    ASSERT_GT(sos, 0);
    for (int i = sos; i < corruptJpeg.size() - 2; ++i)
        corruptJpeg[i] = char(0xFF);

    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // none: no file at all
        PictureError expected;
        qint64 sparseBytes = 0; // the file made this long with holes (no disk space)
        int peakMb = 0;         // when set, reading it may raise the peak memory no further
    };
    const Case cases[] = {
        {"missing.jpg", std::nullopt, PictureError::Missing},
        {"empty.jpg", QByteArray(), PictureError::Empty},
        {"text.jpg", QByteArray("just some text, no picture"), PictureError::UnknownFormat},
        {"gif.kxg", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), PictureError::UnknownFormat},
        {"jpeg-header-only.jpg", jpeg.left(100), PictureError::Corrupt},
        {"jpeg-soi-only.jpg", jpeg.left(3), PictureError::Corrupt},
        {"jpeg-damaged.jpg", corruptJpeg, PictureError::Corrupt},
        {"jpeg-65000.jpg", WithJpegSize(jpeg, 65000, 65000), PictureError::TooLarge},
        {"jpeg-65000-wide.jpg", WithJpegSize(jpeg, 65000, 100), PictureError::TooLarge},
        {"jpeg-claims-much.jpg", WithJpegSize(jpeg, 16000, 16000), PictureError::Corrupt},
        {"bmp-100000.bmp", hugeBmp, PictureError::TooLarge},
        {"bmp-30000.bmp", manyPixelsBmp, PictureError::TooLarge},
        {"bmp-rows-missing.bmp", bigBmpSmallFile, PictureError::Corrupt},
        {"bmp-truncated.bmp", bmp.left(bmp.size() / 2), PictureError::Corrupt},
        {"bmp-header-only.bmp", bmp.left(20), PictureError::Corrupt},
        {"png-100000.png", hugePng, PictureError::TooLarge},
        {"png-16bit-16384.png", PngStart(16384, 16, 0, 32 << 20), PictureError::Corrupt, 0, 16},
        {"png-grey-alpha-16384.png", PngStart(16384, 8, 4, 32 << 20), PictureError::Corrupt, 0, 16},
        {"not-a-picture-1100mb.jpg", QByteArray(), PictureError::UnknownFormat, 1100LL << 20, 16},
        // A small file may claim a size whose coefficients no memory holds.
        {"jpeg-progressive-65500.jpg", testsupport::FlatJpeg(65500, 65500, true, 5 << 20), PictureError::TooLarge,
         0, 16},
        {"png-truncated.png", png.left(png.size() / 2), PictureError::Corrupt},
        {"png-signature-only.png", png.left(8), PictureError::Corrupt},
        {"ico-no-entries.ico", QByteArray("\x00\x00\x01\x00\x00\x00", 6), PictureError::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathIn(QString::fromLatin1(c.name));
        if (c.bytes) {
            ASSERT_TRUE(WriteBytes(path, *c.bytes));
        }
        if (c.sparseBytes) {
            ASSERT_TRUE(QFile::resize(path, c.sparseBytes));
        }
        if (c.peakMb) {
            const qint64 growthKb = PeakGrowthKb([&] {
                const DecodedPicture decoded = ReadPictureFile(path);
                PictureError error = PictureError::None;
                const bool loaded = LoadPicture(path, QSize(), &error) != nullptr;
                if (decoded.error != c.expected || error != c.expected || loaded)
                    ::_exit(2);
            });
            EXPECT_GE(growthKb, 0);
            EXPECT_LE(growthKb, c.peakMb * 1024LL);
        }
        const DecodedPicture decoded = ReadPictureFile(path);
        EXPECT_EQ(decoded.error, c.expected);
        EXPECT_TRUE(decoded.image.isNull());
        PictureError error = PictureError::None;
        EXPECT_EQ(LoadPicture(path, QSize(), &error), nullptr);
        EXPECT_EQ(error, c.expected);
        if (c.sparseBytes)
            QFile::remove(path);
    }
    // A folder is not a picture file.
    EXPECT_EQ(ReadPictureFile(testsupport::HomeDir()).error, PictureError::Unreadable);
    // Nor is a named pipe or a device: refused at once, never waited on.
    const QString pipe = PathIn(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& special : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(special.toStdString());
        EXPECT_EQ(ReadPictureFile(special).error, PictureError::Unreadable);
        EXPECT_EQ(ProbePictureFile(special).format, PictureFormat::Unknown);
        QFile file;
        EXPECT_EQ(OpenPictureFile(special, file), PictureError::Unreadable);
        EXPECT_FALSE(file.isOpen());
    }
    EXPECT_EQ(ReadPictureFile(QString()).error, PictureError::Missing);
}

// ---------------------------------------------------------------- picture objects

TEST(PictureObject, ReportsSizeInHundredthsOfAMillimetre)
{
    struct Case {
        int pixels;
        int32_t himetric;
    };
    const Case cases[] = {{1, 26}, {37, 979}, {96, 2540}, {100, 2646}, {640, 16933}, {32767, 866960}};
    for (const Case& c : cases) {
        EXPECT_EQ(PixelsToHimetric(c.pixels), c.himetric) << c.pixels;
        EXPECT_EQ(HimetricToPixels(c.himetric), c.pixels) << c.pixels;
    }

    const QString path = PathIn(QStringLiteral("photo.kxg"));
    ASSERT_TRUE(SaveAsBmp(PhotoLike(100, 37), path));
    PictureError error = PictureError::Corrupt;
    std::shared_ptr<Picture> picture = LoadPicture(path, QSize(), &error);
    ASSERT_TRUE(picture);
    EXPECT_EQ(error, PictureError::None);
    EXPECT_EQ(picture->Type(), PictureKind::Bitmap);
    EXPECT_EQ(picture->PixelSize(), QSize(100, 37));
    EXPECT_EQ(picture->Width(), 2646);
    EXPECT_EQ(picture->Height(), 979);
    SIZE size;
    ASSERT_TRUE(GetBitmapSize(picture->Handle(), &size));
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 37);
}

TEST(PictureObject, IconFileGivesAnIconPicture)
{
    const QString path = PathIn(QStringLiteral("app.ico"));
    ASSERT_TRUE(WriteBytes(path, QtEncoded(PhotoLike(32, 32), "ico")));
    std::shared_ptr<Picture> picture = LoadPicture(path, QSize());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Type(), PictureKind::Icon);
    EXPECT_EQ(picture->PixelSize(), QSize(32, 32));
    EXPECT_EQ(picture->Width(), 847);
}

TEST(PictureObject, BitmapDiesWithThePictureButNotUnderASurface)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    std::shared_ptr<Picture> picture = Picture::FromImage(red);
    ASSERT_TRUE(picture);
    const HBITMAP handle = picture->Handle();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, handle);
    picture.reset();
    EXPECT_FALSE(IsValidObject(handle));
    // The surface that still has it selected goes on drawing from it.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    DeleteDC(dc);

    std::shared_ptr<Picture> unselected = Picture::FromImage(red);
    const HBITMAP alone = unselected->Handle();
    unselected.reset();
    EXPECT_FALSE(IsValidObject(alone));
    EXPECT_EQ(Picture::FromImage(QImage()), nullptr);
}

// ---------------------------------------------------------------- writing

TEST(PictureWrite, BmpRoundTripIsExactWithStandardHeaders)
{
    const QImage source = PhotoLike(13, 7); // odd width: rows are padded
    const QString path = PathIn(QStringLiteral("exact.bmp"));
    ASSERT_TRUE(SaveAsBmp(source, path));
    const QByteArray bytes = ReadBytes(path);
    const int stride = (13 * 3 + 3) & ~3;
    ASSERT_EQ(bytes.size(), 54 + stride * 7);
    EXPECT_TRUE(bytes.startsWith("BM"));
    const auto le32 = [&](int at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(le32(2), uint32_t(bytes.size()));
    EXPECT_EQ(le32(10), 54u);
    EXPECT_EQ(le32(14), 40u);
    EXPECT_EQ(int32_t(le32(22)), 7); // positive: bottom-up
    EXPECT_EQ(uint8_t(bytes[28]), 24);
    // The first row in the file is the bottom row, blue first.
    const QRgb bottomLeft = source.pixel(0, 6);
    EXPECT_EQ(uint8_t(bytes[54]), qBlue(bottomLeft));
    EXPECT_EQ(uint8_t(bytes[56]), qRed(bottomLeft));

    const DecodedPicture decoded = ReadPictureFile(path);
    ASSERT_EQ(decoded.error, PictureError::None);
    EXPECT_EQ(decoded.image, source);

    // From a bitmap handle as well; a deleted handle writes nothing.
    HBITMAP bitmap = CreateBitmapFromImage(source);
    const QString fromHandle = PathIn(QStringLiteral("handle.bmp"));
    ASSERT_TRUE(SaveAsBmp(bitmap, fromHandle));
    EXPECT_EQ(ReadBytes(fromHandle), bytes);
    ASSERT_TRUE(SaveAsJpeg(bitmap, PathIn(QStringLiteral("handle.jpg")), 90));
    DeleteObject(bitmap);
    EXPECT_FALSE(SaveAsBmp(bitmap, PathIn(QStringLiteral("deleted.bmp"))));
    EXPECT_FALSE(QFile::exists(PathIn(QStringLiteral("deleted.bmp"))));
}

TEST(PictureWrite, FailedSaveLeavesTheOldFileWhole)
{
    const QString folder = PathIn(QStringLiteral("album"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/photo.jpg");
    const QByteArray old = JpegBytes(PhotoLike(40, 30), 80);
    ASSERT_TRUE(WriteBytes(target, old));
    const QImage big = Noise(600, 400); // far more than the limit below, in both formats

    // A full disk: files may not grow beyond 64 KiB.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{64 * 1024, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool jpegWritten = SaveAsJpeg(big, target, 90);
    const bool bmpWritten = SaveAsBmp(big, target);
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(jpegWritten);
    EXPECT_FALSE(bmpWritten);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});

    // A folder that does not exist.
    EXPECT_FALSE(SaveAsJpeg(big, folder + QStringLiteral("/missing/photo.jpg"), 90));
    EXPECT_FALSE(SaveAsBmp(big, QString()));

    // A read-only folder (binding root as well).
    {
        const testsupport::PermissionsBind bind;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(SaveAsBmp(big, target));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadBytes(target), old);
    }

    // And a save that works replaces the file.
    ASSERT_TRUE(SaveAsJpeg(big, target, 90));
    EXPECT_EQ(ReadPictureFile(target).image.size(), QSize(600, 400));
}
