#pragma once
// What a picture file is, from its first bytes and its header alone, without
// decoding it: its format, whether it is a Windows metafile (which the
// product does not draw), and the size it stores. The headers are read here
// for the decoders too, so what the probe says of a file is what its decode
// finds.

#include "platform/gdi/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace gdi {

struct PictureProbe {
    PictureFormat format = PictureFormat::Unknown;
    bool metafile = false; // a Windows metafile (WMF, placeable WMF) or an enhanced metafile (EMF)
    QSize storedSize;      // empty when the header cannot be read
    QByteArray head;       // the file's first bytes, its header among them
    qint64 jpegCoefficientBytes = 0; // a JPEG of several scans: what its decode holds besides its output
    bool jpegCostlyCoding = false;   // a JPEG coded otherwise than baseline Huffman (JpegFrame)
    qint64 fileBytes = 0;            // the file's size
};

// How far the probe walks a JPEG's header at most: so many markers and so
// many bytes. Past either the probe names no size, and the file is read on
// a worker, where its decode walks on as far as it may
// (kMostJpegHeaderSegments): the probe runs on the window's thread for
// every photo shown, and each large segment it passes over costs a read.
// A phone's photo carries a few megabytes of depth maps and XMP before its
// frame at most.
constexpr int kProbedJpegSegments = 4096;
constexpr qint64 kProbedJpegHeaderBytes = 16 * 1024 * 1024;

// Reads only the file's first bytes and, for a JPEG, the markers of its
// header (passing over the data of every segment but the frame's), no
// further than the bounds above.
PictureProbe ProbePictureFile(const QString& path);

// How many bytes of a file the header checks below want to see at most.
constexpr int kPictureHeadBytes = 64;

// The header of a BMP, PNG or icon file, from the file's first bytes (head)
// and its size in bytes: None when it promises a picture; TooLarge when it
// stores more pixels than memory may hold of a picture; Corrupt when it is
// damaged or claims more than the file can hold. `stored` receives the size
// whenever the header names one (also with TooLarge or Corrupt).
PictureError CheckBmpHeader(const QByteArray& head, qint64 fileSize, QSize* stored);
PictureError CheckPngHeader(const QByteArray& head, qint64 fileSize, QSize* stored);
// The samples of each pixel of a PNG of a colour type (its header's byte
// 25); 0 for a type PNG does not have.
int PngChannels(uint8_t colourType);
// An icon file: its first entry's size.
PictureError CheckIcoHeader(const QByteArray& head, QSize* stored);

} // namespace gdi
