#pragma once
// What a camera or an editor wrote about a photo beside its pixels: the EXIF
// data (date taken, camera, GPS), the XMP packet and the ICC colour profile
// of a JPEG file, carried into a JPEG that is written anew from its pixels.

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

namespace gdi {

// The EXIF, XMP and ICC profile segments of a JPEG file (APP1 and APP2, each
// with its marker and length), in file order, ready to be written into
// another JPEG. Only the file's header is read. Since the pixels written
// stand upright as they are stored, the orientation of the EXIF data and of
// the XMP packet is set to 1 ("top left"). With the size of the pixels
// written, the EXIF pixel sizes say it and the EXIF thumbnail (the photo as
// it was) is left out. Empty for a file that is no JPEG or holds none of
// these segments.
QByteArray ReadJpegMetadata(const QString& path, QSize written = {});

// How many markers a JPEG's header may hold before its first scan. A photo
// holds a few dozen, a phone's with depth maps some thousands; a header of
// more is not walked on, so that a file of millions of empty segments costs
// no more than a photo to look at. A run of fill bytes counts as markers.
constexpr int kMostJpegHeaderSegments = 65536;

// How far a walk of a JPEG's header goes before its first scan: at most
// `segments` markers and, past the start marker, `bytes` bytes.
struct JpegHeaderBound {
    int segments = kMostJpegHeaderSegments;
    qint64 bytes = std::numeric_limits<qint64>::max();
};

// How a walk of a JPEG's header ended.
enum class JpegHeaderWalk {
    NotJpeg,   // the data does not start as a JPEG
    Walked,    // up to where `segment` stopped it, the first scan, the end of the picture or damaged data
    PastBound, // stopped at the bound, before its first scan
};

// Walks the segments of a JPEG's header from its start marker (at the
// device's position) on: each segment's marker and payload to `segment`,
// which returns false to stop, up to the start of the first scan (which
// comes too), the end of the picture, or damaged data, and no further than
// `bound`. The device is read through a buffer: small segments one after
// another cost one read together. Given `wanted`, a segment whose marker it
// refuses is passed over unread (however large the header: a phone's photo
// may carry megabytes of depth maps and XMP before its frame); otherwise
// the header must end within its first 16 MB.
JpegHeaderWalk WalkJpegHeader(
    QIODevice& in, const std::function<bool(unsigned char marker, const QByteArray& payload)>& segment,
    const std::function<bool(unsigned char marker)>& wanted = {}, JpegHeaderBound bound = {});

// What the header of a JPEG says of its pixels.
struct JpegFrame {
    QSize size; // empty when no frame header was found
    // Progressive, or with a first scan of fewer than all its colours: a
    // decoder holds every coefficient until the last scan has come.
    bool multiScan = false;
    qint64 coefficientBytes = 0; // what those coefficients take; 0 for a single scan
    // Coded otherwise than with Huffman tables over samples of 8 bits in one
    // frame (baseline, extended sequential or progressive): with arithmetic
    // coding, lossless, hierarchical or of 12 bits, as the start-of-frame
    // markers tell. A decoder takes many times as long over each pixel of
    // such a file, or does not read it at all.
    bool costlyCoding = false;
};
// Reads the markers of the header only, from the device's position on; no
// frame when the first scan does not come within the bound.
JpegFrame ReadJpegFrame(QIODevice& in, JpegHeaderBound bound = {});

// SaveRgbAsJpeg (Picture.h) with these segments put in.
bool SaveRgbAsJpeg(const uint8_t* rgb, int width, int height, const QString& path, int quality,
                   const QByteArray& metadata);

// Where such segments go into freshly encoded JPEG data: after its start
// marker and its JFIF header, when it has one.
qsizetype JpegMetadataPlace(const unsigned char* jpeg, qsizetype size);

} // namespace gdi
