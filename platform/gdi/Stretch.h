#pragma once
// Stretching a rectangle of a surface, one window of the result at a time:
// a zoomed picture far larger than any surface costs only the pixels shown.

#include <QImage>
#include <cstdint>

namespace gdi {

// One axis of a stretch: the source span [start, start + length) drawn over
// `to` destination pixels, reversed when `mirror`.
struct StretchAxis {
    int64_t start = 0;
    int64_t length = 1;
    int64_t to = 1;
    bool mirror = false;
};

// The destination pixels [first, first + count) of the stretched picture
// (RGB32). HALFTONE (`smooth`) averages the source pixels under each
// destination pixel when shrinking and interpolates between the nearest two
// when enlarging; otherwise the source pixel under each destination pixel's
// centre is taken. Only source pixels on the surface are read: a destination
// pixel whose source lies partly off it takes the part on it. Null when the
// window is empty or no source pixel lies on the surface.
QImage StretchWindow(const QImage& source, const StretchAxis& x, const StretchAxis& y, int64_t firstX,
                     int64_t firstY, int32_t countX, int32_t countY, bool smooth);

// The same window drawn into memory of countY rows `toStride` bytes apart,
// each of countX pixels; false, with nothing drawn, where StretchWindow gives
// null.
bool StretchWindowInto(const QImage& source, const StretchAxis& x, const StretchAxis& y, int64_t firstX,
                       int64_t firstY, int32_t countX, int32_t countY, bool smooth, uchar* to,
                       qsizetype toStride);

// The destination pixels [first, first + count) of an axis whose source lies
// on the source surface of `limit` pixels; count 0 when none does.
void CoveredSpan(const StretchAxis& axis, int32_t limit, int64_t& first, int64_t& count);

// The whole picture stretched to `size` as a HALFTONE StretchBlt of all of it
// draws it; null when either is empty. Any thread may stretch.
QImage StretchWhole(const QImage& source, QSize size);

// Told of each smoothed stretch, with its source and result sizes, on the
// thread that stretches; none when null. For watching where stretches run.
using StretchWatcher = void (*)(QSize from, QSize to);
void WatchStretches(StretchWatcher watcher);

} // namespace gdi
