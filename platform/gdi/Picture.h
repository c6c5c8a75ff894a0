#pragma once
// Picture files: reading BMP, JPEG, PNG and icon files into surfaces (the
// format is taken from the content, never from the extension), picture
// objects that own a bitmap, and writing surfaces as BMP or JPEG files.
//
// JPEGs are decoded as stored; an EXIF orientation is never applied. A
// transparent PNG or icon is composed over black (the surface has no alpha).

#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace gdi {

enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Ico };

enum class PictureError {
    None,
    Missing,       // no file of that name
    Unreadable,    // exists, but cannot be read (a folder, no permission, an input error)
    Empty,         // a file of zero bytes
    UnknownFormat, // none of BMP, JPEG, PNG, ICO
    Corrupt,       // the header or the data cannot be decoded
    TooLarge       // more than 32767 pixels on a side or more pixels than a surface may have
};

// The format the first bytes of a file show (8 bytes are enough).
PictureFormat SniffPictureFormat(const QByteArray& head);

struct DecodedPicture {
    QImage image; // Format_RGB32; null on failure
    PictureError error = PictureError::None;
    PictureFormat format = PictureFormat::Unknown;
    QSize storedSize;     // the size the file holds, before any scaled decode
    bool warning = false; // decoded despite damaged or truncated data (missing rows are grey)
};

// Decodes a picture. With a fitInto size, a JPEG is decoded at 1/2, 1/4 or
// 1/8 of its size: the smallest of these that is still at least as large as
// fitInto in both directions. A JPEG too large for a surface is decoded at
// the largest of these scales a surface holds (storedSize tells its own
// size). A PNG or BMP is decoded at 1/f of its size, f the largest whole
// number that still covers fitInto (ReductionFactor), each pixel the mean of
// its box, its rows reduced as they are read; an interlaced PNG, a BMP of 16
// bits or bit fields and an icon are decoded at full size.
//
// A JPEG of several scans (progressive) holds all its coefficients while it
// is decoded, whatever the scale: one that needs more than
// kMostJpegCoefficientBytes for them is TooLarge.
constexpr qint64 kMostJpegCoefficientBytes = 512LL * 1024 * 1024;
DecodedPicture DecodePicture(const QByteArray& data, QSize fitInto = {});
DecodedPicture ReadPictureFile(const QString& path, QSize fitInto = {});
// The same, given up as soon as `dropped` says nobody waits for the picture
// any more (asked between pieces of the file): what it held is let go then.
DecodedPicture ReadPictureFile(const QString& path, QSize fitInto, const std::function<bool()>& dropped);

// Opens a picture file for reading, the one way every reader of picture files
// opens them: only a regular file is opened, without ever waiting (a named
// pipe or a device could block for good or never end). Missing, Unreadable
// (a folder, a pipe, a device, no permission) or None with file open (in
// `mode`, which reads: a reader that skips about reads unbuffered).
PictureError OpenPictureFile(const QString& path, QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The extensions (lower case, no dot) of the photo files the decoders open.
QStringList PictureFileTypes();

// ---------------------------------------------------------------- picture objects

enum class PictureKind { Bitmap, Icon };

// Pixels to hundredths of a millimetre at 96 dots per inch (rounded) and back.
constexpr int32_t PixelsToHimetric(int32_t pixels)
{
    return int32_t((int64_t(pixels) * 2540 + (pixels >= 0 ? 48 : -48)) / 96);
}
constexpr int32_t HimetricToPixels(int32_t himetric)
{
    return int32_t((int64_t(himetric) * 96 + (himetric >= 0 ? 1270 : -1270)) / 2540);
}

// A picture in memory: owns its bitmap, which is deleted when the last
// holder of the picture lets go of it (a surface that still has the bitmap
// selected keeps it alive until it selects another one).
class Picture {
public:
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Wraps a picture (converted to RGB32); null when no bitmap can be made of it.
    static std::shared_ptr<Picture> FromImage(const QImage& image, PictureKind kind = PictureKind::Bitmap,
                                              bool warning = false);

    HBITMAP Handle() const { return bitmap_; }
    PictureKind Type() const { return kind_; }
    QSize PixelSize() const { return size_; }
    // Width and height in hundredths of a millimetre.
    int32_t Width() const { return PixelsToHimetric(size_.width()); }
    int32_t Height() const { return PixelsToHimetric(size_.height()); }
    // Decoded despite damaged or truncated data.
    bool Warning() const { return warning_; }

private:
    Picture(HBITMAP bitmap, PictureKind kind, bool warning);
    HBITMAP bitmap_;
    PictureKind kind_;
    QSize size_;
    bool warning_;
};

// A picture of width x height pixels, each of the colour pixelAt(x, y)
// gives: small artwork computed pixel by pixel. Null for a size no surface
// can have.
std::shared_ptr<Picture> PictureFromPixels(int width, int height,
                                           const std::function<COLORREF(int x, int y)>& pixelAt);

// A copy of a rectangle of a picture as a picture of its own, black where
// the rectangle reaches beyond the picture; null for an empty rectangle or
// one too large for a surface.
std::shared_ptr<Picture> CopyPicturePart(const Picture& picture, const RECT& area);

// Loads a photo for the size it is shown at (fitInto, see DecodePicture); an
// icon file gives an icon picture of its first image. Null on failure, with
// the reason in error.
std::shared_ptr<Picture> LoadPicture(const QString& path, QSize fitInto, PictureError* error = nullptr);
// The product's own artwork (skins, icon strips, designs), read at its own
// size: a file of more than kMostArtworkPixels is no artwork and TooLarge.
constexpr qint64 kMostArtworkPixels = 16LL * 1024 * 1024;
std::shared_ptr<Picture> LoadArtwork(const QString& path, PictureError* error = nullptr);
// The picture object of a decoded file, as LoadPicture makes it.
std::shared_ptr<Picture> PictureFromDecoded(DecodedPicture decoded, PictureError* error = nullptr);

// ---------------------------------------------------------------- photos at full size

// A photo's pixels at the size its file stores, to be written anew with its
// edits: also a picture larger than a surface may be (a stitched panorama
// wider than kMaxSurfaceSide), up to as many pixels as a surface may have
// (PixelCountAllowed). It is never drawn on; its rows are worked on directly.
class FullSizePicture {
public:
    FullSizePicture() = default;
    // The picture file decoded at its stored size, never scaled; null with
    // the reason in error (TooLarge when memory may not hold it). Given up
    // as soon as `dropped` says nobody waits for it any more.
    static FullSizePicture Read(const QString& path, PictureError* error = nullptr,
                                const std::function<bool()>& dropped = {});
    // width x height black pixels; null when they cannot be had.
    static FullSizePicture Blank(int32_t width, int32_t height);

    explicit operator bool() const { return !image_.isNull(); }
    int32_t Width() const { return image_.width(); }
    int32_t Height() const { return image_.height(); }
    // The rows, the top row first, 0x00RRGGBB pixels; Stride is in pixels.
    uint32_t* Row(int32_t y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
    const uint32_t* Row(int32_t y) const
    {
        return reinterpret_cast<const uint32_t*>(image_.constScanLine(y));
    }
    ptrdiff_t Stride() const { return ptrdiff_t(image_.bytesPerLine() / 4); }

    // The rectangle, which must lie wholly on the picture, as a picture of
    // its own; null when no memory can be had for it.
    FullSizePicture Part(const RECT& area) const;
    // The same as a picture object for a surface; null when a surface cannot
    // be that large.
    std::shared_ptr<Picture> SurfacePart(const RECT& area) const;

    // The rectangle stretched to `size` as a HALFTONE StretchBlt of it draws
    // it; null when either is empty or no memory can be had.
    FullSizePicture Stretched(const RECT& area, QSize size) const;

    // Written as SaveAsBmp and SaveAsJpeg (with the segments of
    // ReadJpegMetadata put in) write a surface.
    bool SaveAsBmp(const QString& path) const;
    bool SaveAsJpeg(const QString& path, int quality, const QByteArray& metadata = {}) const;

private:
    explicit FullSizePicture(QImage image) : image_(std::move(image)) {}
    QImage image_;
};

// ---------------------------------------------------------------- writing

// Writes a 24-bit bottom-up BMP file. The file is written beside the target
// under a temporary name and renamed over it only when complete: on failure
// the result is false and an existing file stays as it was; error, when
// given, receives the system's description of the failure.
bool SaveAsBmp(const QImage& image, const QString& path, QString* error = nullptr);
// The file's parts as SaveAsBmp writes them: the header of a picture of
// width x height, rows of BmpStride bytes after it, the last row first, each
// row's pixels as ToBmpRow turns count surface pixels into bytes.
constexpr int kBmpHeaderBytes = 54;
constexpr qint64 BmpStride(int width)
{
    return (qint64(width) * 3 + 3) & ~qint64(3);
}
QByteArray BmpHeader(int width, int height);
void ToBmpRow(const uint32_t* pixels, int count, char* out);
bool SaveAsBmp(HBITMAP bitmap, const QString& path);

// Writes a JPEG file (baseline, quality clamped to 1..100; colours subsampled
// 4:2:0 below quality 90, not at all from 90 on), as safely as SaveAsBmp.
bool SaveAsJpeg(const QImage& image, const QString& path, int quality);
bool SaveAsJpeg(HBITMAP bitmap, const QString& path, int quality);
// The same for rows of 3 bytes a pixel (red, green, blue), the top row first.
bool SaveRgbAsJpeg(const uint8_t* rgb, int width, int height, const QString& path, int quality);

} // namespace gdi
