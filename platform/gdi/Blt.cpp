// Block transfers: raster operations, stretching, alpha blending and pixel arrays.
#include "platform/gdi/GdiInternal.h"

#include "platform/gdi/BlendRows.h"
#include "platform/gdi/Stretch.h"
#include "platform/gdi/StretchedRows.h"
#include "platform/gdi/WideLoops.h"

#include <cstring>
#include <vector>

namespace gdi {

namespace {

// Which of pattern, source and destination a ternary raster operation reads.
struct RopUse {
    bool pattern;
    bool source;
    bool dest;
};
RopUse UseOf(uint8_t index)
{
    return RopUse{(((index >> 4) ^ index) & 0x0F) != 0, (((index >> 2) ^ index) & 0x33) != 0,
                  (((index >> 1) ^ index) & 0x55) != 0};
}

// Evaluates a ternary raster operation bit by bit: bit (P<<2 | S<<1 | D) of
// the index is the result for that combination of input bits.
inline uint32_t Ternary(uint8_t index, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (index & (1u << i))
            result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

// The destination brush as a surface pixel at a surface position.
class BrushSampler {
public:
    explicit BrushSampler(const Dc& dc)
        : brush_(dc.brush), origin_(dc.brushOrigin), bk_(ColorToPixel(dc.bkColor))
    {
        solid_ = ColorToPixel(brush_->color);
    }
    bool Solid() const { return brush_->style == BS_SOLID || brush_->style == BS_NULL; }
    uint32_t At(int x, int y) const
    {
        switch (brush_->style) {
        case BS_HATCHED:
            return OnHatch(brush_->hatch, x, y, origin_) ? solid_ : bk_;
        case BS_PATTERN: {
            const QImage& tile = brush_->pattern;
            if (tile.isNull())
                return solid_;
            const int tx = Mod(int64_t(x) - origin_.x, tile.width());
            const int ty = Mod(int64_t(y) - origin_.y, tile.height());
            return reinterpret_cast<const uint32_t*>(tile.constScanLine(ty))[tx] | kOpaque;
        }
        default:
            return solid_;
        }
    }

private:
    const Brush* brush_;
    POINT origin_;
    uint32_t bk_;
    uint32_t solid_ = 0;
};

// Combines one row: dst[i] = rop(pattern, src[i], dst[i]) for n pixels.
// src may be null when the operation does not read it.
GDI_WIDE_LOOP void RopRow(uint8_t index, uint32_t* dst, const uint32_t* src, int n, const BrushSampler& brush,
                          int x, int y)
{
    switch (index) {
    case 0xCC:
        std::memcpy(dst, src, size_t(n) * 4);
        return; // SRCCOPY
    case 0x88:
        for (int i = 0; i < n; ++i)
            dst[i] &= src[i] | kOpaque;
        return;
    case 0xEE:
        for (int i = 0; i < n; ++i)
            dst[i] |= src[i];
        return;
    case 0x66:
        for (int i = 0; i < n; ++i)
            dst[i] = (dst[i] ^ src[i]) | kOpaque;
        return;
    case 0x33:
        for (int i = 0; i < n; ++i)
            dst[i] = ~src[i] | kOpaque;
        return;
    case 0x55:
        for (int i = 0; i < n; ++i)
            dst[i] = ~dst[i] | kOpaque;
        return;
    case 0x00:
        for (int i = 0; i < n; ++i)
            dst[i] = kOpaque;
        return;
    case 0xFF:
        for (int i = 0; i < n; ++i)
            dst[i] = 0xFFFFFFFFu;
        return;
    default:
        break;
    }
    if (index == 0xF0 && brush.Solid()) {
        const uint32_t p = brush.At(x, y);
        for (int i = 0; i < n; ++i)
            dst[i] = p;
        return;
    }
    for (int i = 0; i < n; ++i)
        dst[i] = Ternary(index, brush.At(x + i, y), src ? src[i] : 0, dst[i]) | kOpaque;
}

// Runs fn(rect) for every rectangle of the drawable area of a context that
// meets the given rectangle.
template <typename Fn> void ForEachDrawable(const Dc& dc, const QRect& area, Fn fn)
{
    // Without a clip, or with a clip of one rectangle (as a band cut out for
    // drawing), the drawable part is one rectangle, found without region work.
    if (dc.DrawableIsOneRect()) {
        QRect r = area.intersected(dc.Surface().rect());
        if (dc.hasClip)
            r = r.intersected(dc.clip.boundingRect());
        if (!r.isEmpty())
            fn(r);
        return;
    }
    for (const QRect& r : dc.DrawableRegion().intersected(area))
        fn(r);
}

// An axis given by an edge and a signed extent (a negative one runs back from
// the edge), in 64 bits: its first pixel and its length.
std::pair<int64_t, int64_t> Span(int edge, int extent)
{
    return extent >= 0 ? std::make_pair(int64_t(edge), int64_t(extent))
                       : std::make_pair(int64_t(edge) + extent, -int64_t(extent));
}

bool Overflows(int a, int b)
{
    return (b > 0 && a > INT32_MAX - b) || (b < 0 && a < INT32_MIN - b);
}

} // namespace

// ---------------------------------------------------------------- BitBlt

namespace {

// Parts up to a large screen's size are copied into memory the thread keeps
// for its next copy: a transition moves a screen's worth within one surface
// each frame, and fresh memory each time pays for its pages again.
constexpr size_t KeptSnapshotPixels = size_t(3840) * 2160;

// The part of a 32-bit picture as a picture of its own, read before the
// picture is written.
QImage SnapshotOf(const QImage& picture, const QRect& part)
{
    const size_t pixels = size_t(part.width()) * size_t(part.height());
    if (pixels > KeptSnapshotPixels)
        return picture.copy(part);
    thread_local std::vector<uint32_t> kept;
    if (kept.size() < pixels)
        kept.resize(pixels);
    const size_t rowBytes = size_t(part.width()) * sizeof(uint32_t);
    for (int row = 0; row < part.height(); ++row)
        std::memcpy(kept.data() + size_t(row) * size_t(part.width()),
                    picture.constScanLine(part.top() + row) + size_t(part.left()) * sizeof(uint32_t),
                    rowBytes);
    return QImage(reinterpret_cast<uchar*>(kept.data()), part.width(), part.height(), qsizetype(rowBytes),
                  picture.format());
}

// The blit itself: combines a source picture (null when the operation reads
// none) into the destination context's surface.
bool Blit(Dc& d, int x, int y, int width, int height, const QImage* source, int xSrc, int ySrc, uint8_t index)
{
    if (width <= 0 || height <= 0 || Overflows(x, width) || Overflows(y, height) || Overflows(xSrc, width) ||
        Overflows(ySrc, height))
        return false;
    QImage& target = d.Surface();
    // Only the part whose source lies on the source picture is drawn (in 64 bits:
    // the source may lie anywhere).
    const int64_t dx = int64_t(xSrc) - x, dy = int64_t(ySrc) - y;
    int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
    if (source) {
        left = std::max(left, -dx);
        top = std::max(top, -dy);
        right = std::min(right, source->width() - dx);
        bottom = std::min(bottom, source->height() - dy);
    }
    const QRect area = Within(left, top, right, bottom, target.rect());
    if (area.isEmpty())
        return true;

    // Copying within one surface reads from a snapshot, so overlaps come out right.
    QImage snapshot;
    int sx0 = int(dx), sy0 = int(dy); // within the source now, so in range
    if (source && source->constBits() == target.constBits()) {
        snapshot = SnapshotOf(*source, area.translated(sx0, sy0));
        source = &snapshot;
        sx0 = -area.left();
        sy0 = -area.top();
    }

    const BrushSampler brush(d);
    // The rows by their stride from the first: a picture of many short rows
    // (a book on the shelf) is copied without a look-up per row.
    uchar* const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    const uchar* const sourceBits = source ? source->constBits() : nullptr;
    const qsizetype sourceStride = source ? source->bytesPerLine() : 0;
    ForEachDrawable(d, area, [&](const QRect& r) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            uint32_t* out = reinterpret_cast<uint32_t*>(targetBits + row * targetStride) + r.left();
            const uint32_t* in =
                sourceBits ? reinterpret_cast<const uint32_t*>(sourceBits + (row + sy0) * sourceStride) +
                                 r.left() + sx0
                           : nullptr;
            RopRow(index, out, in, r.width(), brush, r.left(), row);
        }
    });
    return true;
}

} // namespace

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    Dc* d = LiveDc(dst);
    const uint8_t index = uint8_t(rop >> 16);
    const bool readsSource = UseOf(index).source;
    Dc* s = readsSource ? LiveDc(src) : nullptr;
    if (!d || (readsSource && !s))
        return false;
    return Blit(*d, x, y, width, height, s ? &s->Surface() : nullptr, xSrc, ySrc, index);
}

bool PatBlt(HDC dst, int x, int y, int width, int height, DWORD rop)
{
    // Width or height may be negative: the rectangle then runs the other way.
    const auto [left, w] = Span(x, width);
    const auto [top, h] = Span(y, height);
    const uint8_t index = uint8_t(rop >> 16);
    if (UseOf(index).source || left < INT32_MIN || top < INT32_MIN || w > INT32_MAX || h > INT32_MAX)
        return false;
    return BitBlt(dst, int(left), int(top), int(w), int(h), nullptr, 0, 0, rop);
}

// ---------------------------------------------------------------- StretchBlt

namespace {

// The part of a destination span [first, first + length) that lies within
// [lo, hi), as an offset into the span and a count.
bool Visible(int64_t first, int64_t length, int64_t lo, int64_t hi, int64_t& offset, int32_t& count)
{
    const int64_t from = std::max(first, lo), to = std::min(first + length, hi);
    if (to <= from)
        return false;
    offset = from - first;
    count = int32_t(to - from);
    return true;
}

} // namespace

bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop)
{
    Dc* d = LiveDc(dst);
    Dc* s = LiveDc(src);
    if (!d || !s || width == 0 || height == 0 || widthSrc == 0 || heightSrc == 0)
        return false;
    if (width == widthSrc && height == heightSrc && width > 0 && height > 0)
        return BitBlt(dst, x, y, width, height, src, xSrc, ySrc, rop);

    const auto [destX, destW] = Span(x, width);
    const auto [destY, destH] = Span(y, height);
    const auto [fromX, fromW] = Span(xSrc, widthSrc);
    const auto [fromY, fromH] = Span(ySrc, heightSrc);
    const StretchAxis across{fromX, fromW, destW, (width < 0) != (widthSrc < 0)};
    const StretchAxis down{fromY, fromH, destH, (height < 0) != (heightSrc < 0)};
    // Only the destination pixels whose source lies on the source surface, and
    // of those only the ones the destination shows, are computed.
    const QImage& source = s->Surface();
    int64_t coverX, coverW, coverY, coverH;
    CoveredSpan(across, source.width(), coverX, coverW);
    CoveredSpan(down, source.height(), coverY, coverH);
    const QRect bounds = d->hasClip ? d->DrawableRegion().boundingRect() : d->Surface().rect();
    int64_t offsetX, offsetY;
    int32_t countX, countY;
    if (!Visible(destX + coverX, coverW, bounds.left(), int64_t(bounds.right()) + 1, offsetX, countX) ||
        !Visible(destY + coverY, coverH, bounds.top(), int64_t(bounds.bottom()) + 1, offsetY, countY))
        return true;
    const int64_t firstX = coverX + offsetX, firstY = coverY + offsetY;
    const bool smooth = d->stretchMode == HALFTONE;
    // A plain copy onto a surface of its own, drawable in one rectangle (the
    // window is that rectangle), is stretched straight onto the surface.
    QImage& target = d->Surface();
    const uint8_t index = uint8_t(rop >> 16);
    if (index == 0xCC && source.constBits() != target.constBits() && d->DrawableIsOneRect()) {
        const int left = int(destX + firstX), top = int(destY + firstY);
        uchar* const bits = target.bits() + top * target.bytesPerLine() + size_t(left) * sizeof(uint32_t);
        return StretchWindowInto(source, across, down, firstX, firstY, countX, countY, smooth, bits,
                                 target.bytesPerLine());
    }
    const QImage picture = StretchWindow(source, across, down, firstX, firstY, countX, countY, smooth);
    if (picture.isNull())
        return false;
    // The stretched window takes the place of the source in a plain blit.
    return Blit(*d, int(destX + firstX), int(destY + firstY), countX, countY, &picture, 0, 0, index);
}

// ---------------------------------------------------------------- AlphaBlend

bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, BLENDFUNCTION blend)
{
    Dc* d = LiveDc(dst);
    Dc* s = LiveDc(src);
    if (!d || !s || width <= 0 || height <= 0 || widthSrc <= 0 || heightSrc <= 0 ||
        blend.BlendOp != AC_SRC_OVER || Overflows(x, width) || Overflows(y, height) ||
        Overflows(xSrc, widthSrc) || Overflows(ySrc, heightSrc))
        return false;
    const QRect from(xSrc, ySrc, widthSrc, heightSrc);
    if (!s->Surface().rect().contains(from))
        return false; // like the classic call: the source must lie on its surface
    const QRect area = Within(x, y, int64_t(x) + width, int64_t(y) + height, d->Surface().rect());
    if (area.isEmpty())
        return true;
    // Same size: read the source in place (a copy only when it is the destination
    // surface itself); else stretch the part shown.
    const bool sameSize = width == widthSrc && height == heightSrc;
    const bool inPlace = sameSize && s->Surface().constBits() != d->Surface().constBits();
    QImage picture;
    if (!inPlace) {
        picture = sameSize
                      ? s->Surface().copy(area.translated(xSrc - x, ySrc - y))
                      : StretchWindow(s->Surface(), StretchAxis{xSrc, widthSrc, width, false},
                                      StretchAxis{ySrc, heightSrc, height, false}, area.left() - int64_t(x),
                                      area.top() - int64_t(y), area.width(), area.height(), true);
        if (picture.isNull())
            return false;
    }
    const QImage& source = inPlace ? s->Surface() : picture;
    const int64_t sx = inPlace ? int64_t(xSrc) - x : -int64_t(area.left());
    const int64_t sy = inPlace ? int64_t(ySrc) - y : -int64_t(area.top());
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    QImage& target = d->Surface();
    ForEachDrawable(*d, area, [&](const QRect& r) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            uint8_t* out = target.scanLine(row) + size_t(r.left()) * 4;
            const uint8_t* in = source.constScanLine(int(row + sy)) + size_t(r.left() + sx) * 4;
            if (!perPixel) {
                BlendRowConstant(reinterpret_cast<uint32_t*>(out), reinterpret_cast<const uint32_t*>(in),
                                 size_t(r.width()), uint8_t(constant));
                continue;
            }
            for (int i = 0; i < r.width(); ++i, out += 4, in += 4) {
                // Premultiplied source: dst = src * ca + dst * (1 - sa * ca).
                const uint32_t sa = RoundDiv255(in[3] * constant);
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t(std::min<uint32_t>(255, RoundDiv255(in[c] * constant) +
                                                                 RoundDiv255(out[c] * (255 - sa))));
                out[3] = 0xFF;
            }
        }
    });
    return true;
}

// ---------------------------------------------------------------- pixel arrays

namespace {

// Bytes of one row of a pixel array in the header's format, or 0 when the
// format is not one we speak (32 or 24 bits, no compression).
qint64 RowBytes(const BITMAPINFOHEADER& h)
{
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biCompression != BI_RGB || h.biPlanes != 1)
        return 0;
    if (h.biBitCount == 32)
        return qint64(h.biWidth) * 4;
    if (h.biBitCount == 24)
        return (qint64(h.biWidth) * 3 + 3) & ~qint64(3);
    return 0;
}

} // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    if (!LiveDc(dc) || !ObjectTable::IsLive(bitmap) || bitmap->Kind() != ObjectKind::Bitmap || !info ||
        usage != DIB_RGB_COLORS)
        return 0;
    const QImage& image = bitmap->image;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits) {
        // Describe the bitmap.
        h.biSize = 40;
        h.biWidth = image.width();
        h.biHeight = image.height();
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = uint32_t(image.width() * image.height() * 4);
        return image.height();
    }
    const qint64 stride = RowBytes(h);
    if (stride == 0)
        return 0;
    const bool bottomUp = h.biHeight > 0;
    const int64_t dibHeight = std::abs(int64_t(h.biHeight));
    const int columns = std::min(h.biWidth, image.width());
    const int64_t available = std::min<int64_t>(dibHeight, image.height());
    if (startScan >= available)
        return 0;
    const int count = int(std::min<int64_t>(lines, available - startScan));
    uint8_t* out = static_cast<uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        const int64_t dibRow = int64_t(startScan) + i;
        // Array row 0 of a bottom-up array is the bottom row of the bitmap.
        const int imageRow = bottomUp ? int(image.height() - 1 - dibRow) : int(dibRow);
        const uint8_t* in = image.constScanLine(imageRow);
        uint8_t* row = out + i * stride;
        if (h.biBitCount == 32) {
            std::memcpy(row, in, size_t(columns) * 4);
        } else {
            for (int c = 0; c < columns; ++c) {
                row[c * 3] = in[c * 4];
                row[c * 3 + 1] = in[c * 4 + 1];
                row[c * 3 + 2] = in[c * 4 + 2];
            }
        }
    }
    return count;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, UINT width, UINT height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    Dc* d = LiveDc(dc);
    if (!d || !bits || !info || usage != DIB_RGB_COLORS || width == 0 || height == 0 || width > INT32_MAX ||
        height > INT32_MAX)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const qint64 stride = RowBytes(h);
    if (stride == 0)
        return 0;
    const bool bottomUp = h.biHeight > 0;
    const int64_t dibHeight = std::abs(int64_t(h.biHeight));
    const uint8_t* in = static_cast<const uint8_t*>(bits);
    QImage& target = d->Surface();
    const QRegion drawable = d->DrawableRegion();
    // A clip of one rectangle cuts each row to one span.
    const bool oneRect = d->hasClip && drawable.rectCount() <= 1;
    const QRect only = drawable.boundingRect();
    int written = 0;
    // Rows of the array given: startScan .. startScan + lines - 1, counted from
    // the bottom for a bottom-up array (and from the top for a top-down one).
    for (UINT i = 0; i < lines; ++i) {
        const int64_t dibRow = int64_t(startScan) + i;
        if (dibRow >= dibHeight)
            break;
        // Source row in picture coordinates from the top, then its place in the destination.
        const int64_t fromTop = bottomUp ? dibHeight - 1 - dibRow : dibRow;
        const int64_t srcTop = bottomUp ? dibHeight - int64_t(ySrc) - height : ySrc;
        const int64_t destRow = yDest + (fromTop - srcTop);
        if (fromTop < srcTop || fromTop >= srcTop + int64_t(height))
            continue;
        ++written;
        if (destRow < 0 || destRow >= target.height())
            continue;
        const uint8_t* row = in + int64_t(i) * stride;
        uint32_t* out = reinterpret_cast<uint32_t*>(target.scanLine(int(destRow)));
        const int64_t first = std::max<int64_t>({0, xSrc, int64_t(xSrc) - xDest});
        const int64_t last = std::min<int64_t>(
            {int64_t(h.biWidth), int64_t(xSrc) + width, int64_t(xSrc) + (target.width() - xDest)});
        if (last <= first)
            continue;
        // Destination columns [x0, x1) of this row, cut by the clip region.
        const int x0 = int(xDest + (first - xSrc)), x1 = int(xDest + (last - xSrc));
        auto copySpan = [&](int from, int to) {
            const int64_t c0 = xSrc + int64_t(from - xDest);
            if (h.biBitCount == 32) {
                const uint32_t* src = reinterpret_cast<const uint32_t*>(row) + c0;
                for (int i = 0; i < to - from; ++i)
                    out[from + i] = src[i] | kOpaque;
            } else {
                const uint8_t* src = row + c0 * 3;
                for (int i = 0; i < to - from; ++i, src += 3)
                    out[from + i] =
                        uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | kOpaque;
            }
        };
        if (!d->hasClip) {
            copySpan(x0, x1);
            continue;
        }
        if (oneRect) {
            const int from = std::max(x0, only.left()), to = std::min(x1, only.right() + 1);
            if (only.top() <= destRow && destRow <= only.bottom() && from < to)
                copySpan(from, to);
            continue;
        }
        for (const QRect& r : drawable.intersected(QRect(x0, int(destRow), x1 - x0, 1)))
            copySpan(r.left(), r.right() + 1);
    }
    return written;
}

// ---------------------------------------------------------------- single pixels

namespace {

// The pixel lies on the surface and inside the clip region. The clip's
// rectangles come in bands from top to bottom, so the band of the row is
// found by halving instead of building a region for every pixel.
bool PixelDrawable(const Dc& d, int x, int y)
{
    if (!d.Surface().rect().contains(x, y))
        return false;
    if (!d.hasClip)
        return true;
    const auto band = std::lower_bound(d.clip.begin(), d.clip.end(), y,
                                       [](const QRect& r, int row) { return r.bottom() < row; });
    for (auto r = band; r != d.clip.end() && r->top() <= y; ++r)
        if (x >= r->left() && x <= r->right())
            return true;
    return false;
}

} // namespace

COLORREF GetPixel(HDC dc, int x, int y)
{
    Dc* d = LiveDc(dc);
    if (!d || !PixelDrawable(*d, x, y))
        return CLR_INVALID;
    return PixelToColor(reinterpret_cast<const uint32_t*>(d->Surface().constScanLine(y))[x]);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    Dc* d = LiveDc(dc);
    if (!d || !PixelDrawable(*d, x, y))
        return CLR_INVALID;
    reinterpret_cast<uint32_t*>(d->Surface().scanLine(y))[x] = ColorToPixel(color);
    return color & 0xFFFFFF;
}

// ---------------------------------------------------------------- pixel rows

namespace {

// The rectangle when it lies wholly on the surface, else an empty one.
QRect OnSurface(const QImage& surface, const RECT& area)
{
    const QRect r = Within(area.left, area.top, area.right, area.bottom, surface.rect());
    const bool whole = !r.isEmpty() && r.left() == area.left && r.top() == area.top &&
                       int64_t(r.right()) + 1 == area.right && int64_t(r.bottom()) + 1 == area.bottom;
    return whole ? r : QRect();
}

// Whether the clip region leaves all of r drawable.
bool Holds(const Dc& d, const QRect& r)
{
    if (!d.hasClip)
        return true;
    if (d.clip.rectCount() == 1)
        return d.clip.boundingRect().contains(r);
    return QRegion(r).subtracted(d.clip).isEmpty();
}

} // namespace

ConstPixelRows::ConstPixelRows(HDC dc, const RECT& area)
{
    const Dc* d = LiveDc(dc);
    if (!d || d->Surface().format() != QImage::Format_RGB32)
        return;
    const QRect r = OnSurface(d->Surface(), area);
    if (r.isEmpty())
        return;
    pixels_ = d->Surface();
    stride_ = pixels_.bytesPerLine();
    first_ = pixels_.constBits() + r.top() * stride_ + ptrdiff_t(r.left()) * 4;
    width_ = r.width();
    height_ = r.height();
}

ConstPixelRows StretchedRows(HDC source, const RECT& area, int width, int height)
{
    const Dc* s = LiveDc(source);
    if (!s || s->Surface().format() != QImage::Format_RGB32 || width < 1 || height < 1)
        return ConstPixelRows();
    const QRect r = OnSurface(s->Surface(), area);
    if (r.isEmpty() || (r.width() == width && r.height() == height))
        return ConstPixelRows();
    const QImage picture =
        StretchWindow(s->Surface(), StretchAxis{r.left(), r.width(), width, false},
                      StretchAxis{r.top(), r.height(), height, false}, 0, 0, width, height, true);
    // The rows keep the stretched picture alive after its bitmap is gone.
    HBITMAP bitmap = picture.isNull() ? nullptr : CreateBitmapFromImage(picture);
    HDC dc = bitmap ? CreateBitmapDC(bitmap) : nullptr;
    ConstPixelRows rows = dc ? ConstPixelRows(dc, RECT{0, 0, width, height}) : ConstPixelRows();
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    return rows;
}

bool SameSurface(HDC a, HDC b)
{
    const Dc* first = LiveDc(a);
    const Dc* second = LiveDc(b);
    return first && second && first->Surface().constBits() == second->Surface().constBits();
}

HBITMAP CreateBitmapView(HDC source, const RECT& area)
{
    const Dc* d = LiveDc(source);
    if (!d || d->Surface().format() != QImage::Format_RGB32)
        return nullptr;
    const QImage& pixels = d->Surface();
    const QRect r = OnSurface(pixels, area);
    if (r.isEmpty())
        return nullptr;
    const QImage part(pixels.constBits() + r.top() * pixels.bytesPerLine() + ptrdiff_t(r.left()) * 4,
                      r.width(), r.height(), pixels.bytesPerLine(), QImage::Format_RGB32);
    return CreateBitmapFromImage(part);
}

PixelRows::PixelRows(HDC dc, const RECT& area)
{
    Dc* d = LiveDc(dc);
    if (!d || d->Surface().format() != QImage::Format_RGB32)
        return;
    const QRect r = OnSurface(d->Surface(), area);
    if (r.isEmpty() || !Holds(*d, r))
        return;
    QImage& surface = d->Surface();
    stride_ = surface.bytesPerLine();
    first_ = surface.bits() + r.top() * stride_ + ptrdiff_t(r.left()) * 4;
    width_ = r.width();
    height_ = r.height();
}

} // namespace gdi
