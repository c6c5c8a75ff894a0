#pragma once
// Decoding PNG and BMP files at a whole fraction of their size: the rows are
// read one by one and averaged, box by box, into the smaller picture on the
// way, so memory holds the result and a few rows, never the whole picture.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace gdi {

// The largest whole number f that leaves the picture, each side divided by
// f and rounded up, at least as large as fitInto in both directions; 1 when
// fitInto is empty or no f > 1 does.
int ReductionFactor(QSize stored, QSize fitInto);

// The picture reduced by factor (RGB32, each pixel the mean of its box of
// factor x factor stored pixels, transparency composed over black, as the
// whole picture's decode would give it). Null when the data is damaged;
// nullopt when this file is one only the whole-picture reader decodes (an
// interlaced PNG, a BMP of 16 bits or of bit fields). The header is checked
// by the caller already.
std::optional<QImage> DecodePngReduced(const QByteArray& data, int factor);
std::optional<QImage> DecodeBmpReduced(const QByteArray& data, int factor);

} // namespace gdi
