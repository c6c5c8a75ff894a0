// Stretching by windows: per axis a list of source taps with weights for
// each destination pixel shown, then one vertical and one horizontal pass.
#include "platform/gdi/Stretch.h"

#include <atomic>

#include "platform/gdi/BlendRows.h"
#include "platform/gdi/WideLoops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

using Wide = __int128;

// Weights are fixed point with this sum.
constexpr int kShift = 14;
constexpr uint32_t kOne = 1u << kShift;

Wide FloorDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The source pixels and weights of each destination pixel of a window.
struct Taps {
    std::vector<int32_t> first;   // per destination pixel: its first source pixel
    std::vector<uint32_t> offset; // per destination pixel: where its weights start; one more at the end
    std::vector<uint16_t> weight; // consecutive source pixels from `first`
    int32_t lo = INT32_MAX, hi = INT32_MIN; // source pixels read: [lo, hi)

    int32_t Count(size_t k) const { return int32_t(offset[k + 1] - offset[k]); }
    void Add(int32_t at, const std::vector<uint32_t>& parts)
    {
        first.push_back(at);
        weight.insert(weight.end(), parts.begin(), parts.end());
        offset.push_back(uint32_t(weight.size()));
        lo = std::min(lo, at);
        hi = std::max(hi, at + int32_t(parts.size()));
    }
};

// The taps of destination pixels [firstDest, firstDest + count) of an axis,
// reading only source pixels [lo, hi).
Taps MakeTaps(const StretchAxis& a, int64_t firstDest, int32_t count, int32_t lo, int32_t hi, bool smooth)
{
    Taps taps;
    taps.first.reserve(size_t(count));
    taps.offset.reserve(size_t(count) + 1);
    taps.offset.push_back(0);
    const Wide F = a.length, T = a.to;
    std::vector<uint32_t> parts;
    for (int32_t k = 0; k < count; ++k) {
        const Wide d = firstDest + k;
        const Wide u = a.mirror ? T - 1 - d : d;
        parts.clear();
        if (!smooth) {
            // The source pixel under the destination pixel's centre.
            const Wide i = a.start + FloorDiv((2 * u + 1) * F, 2 * T);
            parts.push_back(kOne);
            taps.Add(int32_t(std::clamp<Wide>(i, lo, hi - 1)), parts);
        } else if (F > T) {
            // Shrinking: the average of the source under the pixel, in units of 1 / T.
            const Wide from = a.start * T + u * F, to = from + F;
            const Wide i0 = std::max<Wide>(FloorDiv(from, T), lo);
            const Wide i1 = std::min<Wide>(FloorDiv(to - 1, T) + 1, hi);
            if (i1 <= i0) {
                parts.push_back(kOne);
                taps.Add(int32_t(std::clamp<Wide>(FloorDiv(from, T), lo, hi - 1)), parts);
                continue;
            }
            const Wide start = std::max<Wide>(from, i0 * T), total = std::min<Wide>(to, i1 * T) - start;
            // Rounded running sums keep the weights' sum exact.
            Wide previous = 0;
            for (Wide i = i0; i < i1; ++i) {
                const Wide covered = std::min<Wide>(to, (i + 1) * T) - start;
                const Wide scaled = (covered * kOne + total / 2) / total;
                parts.push_back(uint32_t(scaled - previous));
                previous = scaled;
            }
            taps.Add(int32_t(i0), parts);
        } else {
            // Enlarging: between the two source pixels nearest to the centre.
            const Wide c = (2 * u + 1) * F - T; // in units of 1 / (2 T)
            const Wide i = FloorDiv(c, 2 * T);
            const uint32_t w1 = uint32_t(((c - i * 2 * T) * kOne + T) / (2 * T));
            const Wide i0 = a.start + i;
            if (w1 == 0 || w1 >= kOne || i0 < lo || i0 + 1 >= hi) {
                // One pixel: the nearer one, or the edge of the source.
                parts.push_back(kOne);
                taps.Add(int32_t(std::clamp<Wide>(w1 >= kOne ? i0 + 1 : i0, lo, hi - 1)), parts);
            } else {
                parts.push_back(kOne - w1);
                parts.push_back(w1);
                taps.Add(int32_t(i0), parts);
            }
        }
    }
    return taps;
}

inline uint32_t Pack(uint32_t b, uint32_t g, uint32_t r)
{
    constexpr uint32_t half = kOne / 2;
    return kOpaque | (((r + half) >> kShift) << 16) | (((g + half) >> kShift) << 8) | ((b + half) >> kShift);
}

} // namespace

void CoveredSpan(const StretchAxis& a, int32_t limit, int64_t& first, int64_t& count)
{
    const int64_t lo = std::max<int64_t>(a.start, 0), hi = std::min<int64_t>(a.start + a.length, limit);
    first = count = 0;
    if (hi <= lo)
        return;
    auto map = [&](int64_t v) { return int64_t((Wide(v - a.start) * a.to + a.length / 2) / a.length); };
    int64_t l = map(lo), r = map(hi);
    if (a.mirror)
        std::tie(l, r) = std::make_pair(a.to - r, a.to - l);
    first = l;
    count = std::max<int64_t>(0, r - l);
}

namespace {

std::atomic<StretchWatcher> watcher{nullptr};

} // namespace

void WatchStretches(StretchWatcher w)
{
    watcher.store(w);
}

QImage StretchWhole(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return QImage();
    return StretchWindow(source, StretchAxis{0, source.width(), size.width(), false},
                         StretchAxis{0, source.height(), size.height(), false}, 0, 0, size.width(), size.height(),
                         true);
}

GDI_WIDE_LOOP bool StretchWindowInto(const QImage& source, const StretchAxis& x, const StretchAxis& y,
                                     int64_t firstX, int64_t firstY, int32_t countX, int32_t countY,
                                     bool smooth, uchar* to, qsizetype toStride)
{
    if (const StretchWatcher w = watcher.load(); w && smooth)
        w(source.size(), QSize(countX, countY));
    const int32_t loX = int32_t(std::max<int64_t>(x.start, 0));
    const int32_t hiX = int32_t(std::min<int64_t>(x.start + x.length, source.width()));
    const int32_t loY = int32_t(std::max<int64_t>(y.start, 0));
    const int32_t hiY = int32_t(std::min<int64_t>(y.start + y.length, source.height()));
    if (countX <= 0 || countY <= 0 || hiX <= loX || hiY <= loY || x.length <= 0 || y.length <= 0 ||
        x.to <= 0 || y.to <= 0)
        return false;
    const Taps across = MakeTaps(x, firstX, countX, loX, hiX, smooth);
    const Taps down = MakeTaps(y, firstY, countY, loY, hiY, smooth);

    // One row of the source columns the window reads, mixed vertically.
    const int32_t c0 = across.lo, columns = across.hi - across.lo;
    const size_t width = size_t(columns);
    std::vector<uint32_t> mixed(width), sumB(width), sumG(width), sumR(width);
    bool singleAcross = true;
    for (int32_t k = 0; k < countX && singleAcross; ++k)
        singleAcross = across.Count(size_t(k)) == 1;
    std::vector<int32_t> picked; // across one source pixel each: the column each pixel takes
    if (singleAcross) {
        picked.resize(size_t(countX));
        for (int32_t k = 0; k < countX; ++k)
            picked[size_t(k)] = across.first[size_t(k)] - c0;
    }

    const uchar* const sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    auto sourceRow = [&](int32_t at) {
        return reinterpret_cast<const uint32_t*>(sourceBits + at * sourceStride) + c0;
    };
    const uint32_t* previousOut = nullptr; // the row before, when it was one source row taken as it is
    for (int32_t row = 0; row < countY; ++row) {
        const int32_t n = down.Count(size_t(row)), s0 = down.first[size_t(row)];
        uint32_t* out = reinterpret_cast<uint32_t*>(to + row * toStride);
        const uint32_t* line;
        if (n == 1) {
            // An enlarged picture shows a source row on several rows in turn:
            // the row drawn before is copied.
            if (previousOut && down.first[size_t(row - 1)] == s0) {
                std::memcpy(out, previousOut, size_t(countX) * sizeof(uint32_t));
                previousOut = out;
                continue;
            }
            line = sourceRow(s0);
        } else {
            std::fill(sumB.begin(), sumB.end(), 0u);
            std::fill(sumG.begin(), sumG.end(), 0u);
            std::fill(sumR.begin(), sumR.end(), 0u);
            const uint16_t* w = down.weight.data() + down.offset[size_t(row)];
            for (int32_t t = 0; t < n; ++t) {
                const uint32_t weight = w[t];
                const uint32_t* in = sourceRow(s0 + t);
                for (int32_t c = 0; c < columns; ++c) {
                    const uint32_t px = in[c];
                    sumB[size_t(c)] += (px & 0xFF) * weight;
                    sumG[size_t(c)] += ((px >> 8) & 0xFF) * weight;
                    sumR[size_t(c)] += ((px >> 16) & 0xFF) * weight;
                }
            }
            for (int32_t c = 0; c < columns; ++c)
                mixed[size_t(c)] = Pack(sumB[size_t(c)], sumG[size_t(c)], sumR[size_t(c)]);
            line = mixed.data();
        }
        previousOut = n == 1 ? out : nullptr;
        if (singleAcross) {
            const int32_t* column = picked.data();
            for (int32_t k = 0; k < countX; ++k)
                out[k] = line[column[k]] | kOpaque;
            continue;
        }
        for (int32_t k = 0; k < countX; ++k) {
            const uint32_t* in = line + (across.first[size_t(k)] - c0);
            const uint16_t* w = across.weight.data() + across.offset[size_t(k)];
            const int32_t m = across.Count(size_t(k));
            uint32_t b = 0, g = 0, r = 0;
            for (int32_t t = 0; t < m; ++t) {
                const uint32_t px = in[t];
                b += (px & 0xFF) * w[t];
                g += ((px >> 8) & 0xFF) * w[t];
                r += ((px >> 16) & 0xFF) * w[t];
            }
            out[k] = Pack(b, g, r);
        }
    }
    return true;
}

QImage StretchWindow(const QImage& source, const StretchAxis& x, const StretchAxis& y, int64_t firstX,
                     int64_t firstY, int32_t countX, int32_t countY, bool smooth)
{
    if (countX <= 0 || countY <= 0)
        return QImage();
    QImage result(countX, countY, QImage::Format_RGB32);
    if (result.isNull() || !StretchWindowInto(source, x, y, firstX, firstY, countX, countY, smooth,
                                              result.bits(), result.bytesPerLine()))
        return QImage();
    return result;
}

} // namespace gdi
