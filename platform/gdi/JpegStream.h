#pragma once
// Decoding a JPEG from a file a piece at a time: the file's bytes pass
// through a small buffer, and segments the decoder does not need (a phone's
// depth maps and XMP) are skipped without being read, so memory holds the
// decoded picture and the decoder's own state, never the file.

#include <QImage>
#include <QIODevice>
#include <QSize>
#include <functional>

namespace gdi {

// Where a decode ended.
enum class JpegStreamResult {
    Done,
    Warning,   // decoded, but the data is damaged or ends early (what is missing is grey)
    BadHeader, // no frame could be read before the pixels
    Refused,   // `target` gave no picture to decode into
    Failed,    // the data cannot be decoded, or `dropped` said to stop
};

// What the header says, handed to `target`, which chooses the scale (1, 2,
// 4 or 8: the picture decoded at 1/scale, each side rounded up) and gives
// the picture to decode into: of that size, Format_RGB32, BGRA in memory,
// or the colours as stored (four bytes a pixel, CMYK) when `cmyk`. A null
// picture refuses the decode.
struct JpegStreamHeader {
    QSize stored;
    bool cmyk = false;
};

// Decodes from the device's start. A file of more than 500 scans is
// refused as damaged (it could keep the decoder busy for ever).
JpegStreamResult DecodeJpegStream(QIODevice& in, const std::function<QImage(const JpegStreamHeader&, int* scale)>& target,
                                  QImage* image, const std::function<bool()>& dropped = {});

} // namespace gdi
