#pragma once
// Decoding PNG and BMP files at a whole fraction of their size: the rows are
// read one by one and averaged, box by box, into the smaller picture on the
// way, so memory holds the result and a few rows, never the whole picture.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

class QIODevice;

namespace gdi {

// The largest whole number f that leaves the picture, each side divided by
// f and rounded up, at least as large as fitInto in both directions; 1 when
// fitInto is empty or no f > 1 does.
int ReductionFactor(QSize stored, QSize fitInto);

// The picture reduced by factor (RGB32, each pixel the mean of its box of
// factor x factor stored pixels, transparency composed over black; with
// factor 1 the whole picture), read from the file (or memory) a piece at a
// time, never held whole. Null when the data is damaged, or as soon as
// `dropped` says nobody waits for it. The header is checked by the caller
// already.
QImage DecodePngReduced(QIODevice& file, int factor, const std::function<bool()>& dropped = {});
// The same for a BMP, its rows read a piece at a time (the runs of a
// compressed one are read whole); nullopt when this file is one only Qt's
// reader decodes (a header or a kind of pixel data of other kinds).
std::optional<QImage> DecodeBmpReduced(QIODevice& file, int factor, const std::function<bool()>& dropped = {});

// A whole RGB32 picture reduced by factor in the same way; null when the
// smaller picture cannot be had.
QImage ReducedImage(const QImage& image, int factor);

// What decoding a PNG or BMP file at factor holds at most besides the
// file's own bytes, from the file's first bytes (at least 34) and the size
// it stores: the result and its working rows, or what Qt's reader holds for
// a file only it decodes.
qint64 DecodeHeldBytes(const QByteArray& head, QSize stored, int factor);

} // namespace gdi
