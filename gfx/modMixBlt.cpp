// Pixel access, colour depth, byte arithmetic, compositing, shadows and blur.
#include "gfx/modMixBlt.h"

#include "gfx/modMixBltPixels.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

using namespace gdi;

namespace modMixBlt {

namespace pixels {

// ---------------------------------------------------------------- the cycle

BITMAPINFO MakeHeader(int32_t w, int32_t h)
{
    BITMAPINFO info;
    info.bmiHeader = BITMAPINFOHEADER{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibCycle::DibCycle(HDC reference, int32_t w, int32_t h) : info_(MakeHeader(w, h))
{
    if (!gdi::SurfaceSizeAllowed(w, h))
        return;
    w_ = w;
    h_ = h;
    mem_ = CreateCompatibleDC(reference);
    reference_ = reference;
}

DibCycle::~DibCycle()
{
    if (bitmap_)
        DeleteObject(bitmap_);
    if (mem_)
        DeleteDC(mem_);
}

bool DibCycle::Read(HDC src, int32_t x, int32_t y, uint32_t* into)
{
    // A rectangle that lies wholly on the source surface is read straight from
    // it, bottom row first: the same pixels as the copy through the bitmap, in
    // one pass instead of two.
    if (const ConstPixelRows rows(
            src, RECT{x, y, sys::ClampToLong(int64_t(x) + w_), sys::ClampToLong(int64_t(y) + h_)});
        rows) {
        for (int32_t row = 0; row < h_; ++row)
            std::memcpy(into + size_t(h_ - 1 - row) * size_t(w_), rows.Row(row), size_t(w_) * 4);
        lastDirect_ = into;
        return true;
    }
    // Otherwise through the bitmap, which is made on first need. Where the
    // source lies off its surface the bitmap keeps what the previous read
    // left in it, so a previous direct read is put into it first.
    if (!bitmap_)
        bitmap_ = CreateCompatibleBitmap(reference_, w_, h_);
    if (!bitmap_)
        return false;
    HGDIOBJ previous = SelectObject(mem_, bitmap_);
    if (previous && lastDirect_)
        SetDIBitsToDevice(mem_, 0, 0, UINT(w_), UINT(h_), 0, 0, 0, UINT(h_), lastDirect_, &info_,
                          DIB_RGB_COLORS);
    lastDirect_ = nullptr;
    if (!previous)
        return false;
    if (Reachable(x, y))
        BitBlt(mem_, 0, 0, w_, h_, src, x, y, SRCCOPY);
    SelectObject(mem_, previous);
    const int rows = std::max(0, GetDIBits(mem_, bitmap_, 0, UINT(h_), into, &info_, DIB_RGB_COLORS));
    if (rows < h_)
        std::fill(into + size_t(rows) * size_t(w_), into + Count(), 0u);
    return true;
}

int32_t DibCycle::Write(HDC dst, int32_t x, int32_t y, const uint32_t* from) const
{
    return SetDIBitsToDevice(dst, x, y, UINT(w_), UINT(h_), 0, 0, 0, UINT(h_), from, &info_, DIB_RGB_COLORS);
}

// ---------------------------------------------------------------- colours

Components ComponentsOf(int32_t color)
{
    // Division and remainder truncate towards zero, so a negative value keeps its sign.
    return Components{color % 256, (color / 256) % 256, (color / 65536) % 256};
}

bool Components::InByteRange() const
{
    return red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255;
}

double RoundHalfEven(double x)
{
    return sys::RoundHalfEven(x);
}

// ---------------------------------------------------------------- pixel loops

namespace {

// MixByte on blue, green and red at once: red and blue travel as two 16-bit
// lanes of one 32-bit number (a product of two bytes fits a lane), green on
// its own; the fourth byte of `a` is kept. The loops below are written so
// that the compiler turns them into vector code.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t iw = 255 - w;
    const uint32_t rb = (a & 0xFF00FFu) * w + (b & 0xFF00FFu) * iw;
    const uint32_t g = ((a >> 8) & 0xFFu) * w + ((b >> 8) & 0xFFu) * iw;
    const uint32_t rbq = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    return (a & 0xFF000000u) | rbq | (DivBy255(g) << 8);
}

inline uint32_t PixelOf(Components c)
{
    return uint32_t(c.blue) | (uint32_t(c.green) << 8) | (uint32_t(c.red) << 16);
}

// The same mix through MixByte for colour components outside 0..255 (only
// from negative colour values), whose channels MixByte turns into 0.
inline uint32_t MixSlow(uint32_t a, Components c, uint8_t w)
{
    return (a & 0xFF000000u) | MixByte(int32_t(a & 0xFF), c.blue, w) |
           (uint32_t(MixByte(int32_t((a >> 8) & 0xFF), c.green, w)) << 8) |
           (uint32_t(MixByte(int32_t((a >> 16) & 0xFF), c.red, w)) << 16);
}

} // namespace

// The plain mixes run through the vector loops of MixSpan and ScaleSpan.

void MixByMask(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n)
{
    MixSpan(first, first, n, MixRun{Weight::Mask, 255, second, 0, mask});
}

void MixByMaskAlpha(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n, uint8_t alpha)
{
    MixSpan(first, first, n, MixRun{Weight::MaskAlpha, alpha, second, 0, mask});
}

void MixByInvMaskAlpha(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n, uint8_t alpha)
{
    MixSpan(first, first, n, MixRun{Weight::InvMaskAlpha, alpha, second, 0, mask});
}

void MixByAlpha(uint32_t* first, const uint32_t* second, size_t n, uint8_t alpha)
{
    MixSpan(first, first, n, MixRun{Weight::Alpha, alpha, second});
}

void MixByAlphaStep(uint32_t* first, const uint32_t* second, size_t n, uint8_t alpha, int32_t start,
                    int32_t step)
{
    if (step < 1)
        return;
    int64_t i = start;
    if (i < 0)
        i += ((-i + step - 1) / step) * int64_t(step); // first index of the sequence on the array
    for (; i < int64_t(n); i += step)
        first[i] = Mix(first[i], second[i], alpha);
}

void MixWithColor(uint32_t* pixels, size_t n, Components color, uint8_t alpha)
{
    if (!color.InByteRange()) {
        for (size_t i = 0; i < n; ++i)
            pixels[i] = MixSlow(pixels[i], color, alpha);
        return;
    }
    MixSpan(pixels, pixels, n, MixRun{Weight::Alpha, alpha, nullptr, PixelOf(color)});
}

void MixWithColorByMask(uint32_t* pixels, const uint32_t* mask, size_t n, Components color)
{
    // A mask of 255 leaves the pixel as it is, which the mix gives as well.
    if (!color.InByteRange()) {
        for (size_t i = 0; i < n; ++i)
            if ((mask[i] & 0xFF) < 255)
                pixels[i] = MixSlow(pixels[i], color, uint8_t(mask[i]));
        return;
    }
    MixSpan(pixels, pixels, n, MixRun{Weight::Mask, 255, nullptr, PixelOf(color), mask});
}

void MixWithColorByMaskFrame(uint32_t* pixels, const uint32_t* mask, int32_t w, int32_t h, Components color,
                             int32_t frame)
{
    // The bottom and top `frame` rows whole, the rows between at their left
    // and right `frame` pixels; each pixel at most once, whatever the width.
    if (w < 1 || h < 1 || frame < 1)
        return;
    const bool fast = color.InByteRange();
    const uint32_t c = PixelOf(color);
    auto run = [&](size_t from, size_t count) {
        uint32_t* p = pixels + from;
        const uint32_t* m = mask + from;
        if (fast) {
            MixSpan(p, p, count, MixRun{Weight::Mask, 255, nullptr, c, m});
        } else {
            for (size_t i = 0; i < count; ++i)
                p[i] = MixSlow(p[i], color, uint8_t(m[i]));
        }
    };
    const int32_t band = std::min(frame, w);
    for (int32_t row = 0; row < h; ++row) {
        const size_t first = size_t(row) * size_t(w);
        if (row < frame || row >= h - frame || 2 * int64_t(band) >= w) {
            run(first, size_t(w));
        } else {
            run(first, size_t(band));
            run(first + size_t(w - band), size_t(band));
        }
    }
}

void MixTwoColorsByMask(uint32_t* out, const uint32_t* mask, size_t n, Components color1, Components color2)
{
    if (!color1.InByteRange() || !color2.InByteRange()) {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t m = uint8_t(mask[i]);
            out[i] = MixByte(color1.blue, color2.blue, m) |
                     (uint32_t(MixByte(color1.green, color2.green, m)) << 8) |
                     (uint32_t(MixByte(color1.red, color2.red, m)) << 16);
        }
        return;
    }
    const uint32_t a = PixelOf(color1), b = PixelOf(color2);
    for (size_t i = 0; i < n; ++i)
        out[i] = Mix(a, b, mask[i] & 0xFFu);
}

void ScaleByWeights(uint32_t* pixels, const uint8_t* weights, size_t n)
{
    ScaleSpan(pixels, pixels, n, ScaleRun{weights});
}

void ScaleByWeight(uint32_t* pixels, size_t n, uint8_t m)
{
    ScaleSpan(pixels, pixels, n, ScaleRun{nullptr, m});
}

} // namespace pixels

using pixels::DibCycle;
using pixels::WorkArray;

// ================================================================ pixel access and colour depth

int32_t ReadDIBPixels(HDC src, int32_t x, int32_t y, int32_t w, int32_t h, PixelArray& pixels,
                      BITMAPINFO& header, int32_t& last)
{
    header = pixels::MakeHeader(w, h);
    // An empty, negative or oversized rectangle reads nothing and gives an empty array.
    const bool usable = gdi::SurfaceSizeAllowed(w, h);
    last = usable ? w * h - 1 : -1;
    pixels.assign(usable ? size_t(w) * size_t(h) : 0, 0u);
    if (!usable)
        return 0;
    HDC mem = CreateCompatibleDC(src);
    HBITMAP bitmap = mem ? CreateCompatibleBitmap(src, w, h) : nullptr;
    int32_t rows = 0;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(mem, bitmap);
        if (previous) {
            if (pixels::Reachable(x, y))
                BitBlt(mem, 0, 0, w, h, src, x, y, SRCCOPY);
            SelectObject(mem, previous);
        }
        rows = std::max(0, GetDIBits(mem, bitmap, 0, UINT(h), pixels.data(), &header, DIB_RGB_COLORS));
        if (rows < h)
            std::fill(pixels.begin(), pixels.end(), 0u);
        DeleteObject(bitmap);
    }
    if (mem)
        DeleteDC(mem);
    return rows;
}

void WriteDIBPixels(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const PixelArray& pixels,
                    const BITMAPINFO& header)
{
    // The array must hold every pixel the header describes.
    const BITMAPINFOHEADER& hd = header.bmiHeader;
    if (w < 1 || h < 1 || hd.biWidth < 1 || hd.biHeight == 0 || hd.biBitCount != 32)
        return;
    if (int64_t(hd.biWidth) * std::abs(int64_t(hd.biHeight)) > int64_t(pixels.size()))
        return;
    SetDIBitsToDevice(dst, x, y, UINT(w), UINT(h), 0, 0, 0, UINT(h), pixels.data(), &header, DIB_RGB_COLORS);
}

int32_t GetColorDepth(HDC dc, int32_t& bitsPixel, int32_t& rasterCaps, int32_t& planes)
{
    rasterCaps = GetDeviceCaps(dc, RASTERCAPS);
    bitsPixel = GetDeviceCaps(dc, BITSPIXEL);
    planes = GetDeviceCaps(dc, PLANES);
    if (rasterCaps & RC_PALETTE)
        return 0;
    return planes * bitsPixel;
}

bool IsTrueColorDC(HDC dc, int32_t& bitsPixel, int32_t& rasterCaps, int32_t& planes)
{
    rasterCaps = GetDeviceCaps(dc, RASTERCAPS);
    bitsPixel = GetDeviceCaps(dc, BITSPIXEL);
    planes = GetDeviceCaps(dc, PLANES);
    const int32_t depth = planes * bitsPixel;
    return (depth == 24 || depth == 32) && !(rasterCaps & RC_PALETTE);
}

uint8_t MixByte(int32_t a, int32_t b, uint8_t alpha)
{
    const int64_t v = (int64_t(a) * alpha + int64_t(b) * (255 - alpha)) / 255;
    return v >= 0 && v <= 255 ? uint8_t(v) : 0;
}

uint8_t ScaleByte(int32_t a, uint8_t factor)
{
    const int64_t v = int64_t(a) * factor / 255;
    return v >= 0 && v <= 255 ? uint8_t(v) : 0;
}

int32_t MinLong(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t MaxLong(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

double PreciseTimer()
{
    return pixels::RoundHalfEven(sys::GetClock() * 10000.0) / 10000.0;
}

// ================================================================ compositing

namespace {

bool DepthAccepted(HDC dc)
{
    int32_t bits = 0, caps = 0, planes = 0;
    const int32_t depth = GetColorDepth(dc, bits, caps, planes);
    return depth == 16 || depth == 24 || depth == 32;
}

// Runs draw when the destination has a colour depth the mixes take; false
// (nothing drawn) otherwise.
template <typename Draw> bool DrawnOnAcceptedDepth(HDC dst, Draw draw)
{
    if (!DepthAccepted(dst))
        return false;
    draw();
    return true;
}

} // namespace

bool MaskMixBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy, HDC bg,
                int32_t bx, int32_t by, HDC mask, int32_t mx, int32_t my)
{
    return DrawnOnAcceptedDepth(
        dst, [&] { MaskMixBltDIB(dst, x, y, w, h, src, sx, sy, bg, bx, by, mask, mx, my); });
}

bool MaskMixBltAlpha(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                     HDC bg, int32_t bx, int32_t by, HDC mask, int32_t mx, int32_t my, uint8_t alpha)
{
    return DrawnOnAcceptedDepth(
        dst, [&] { MaskMixBltAlphaDIB(dst, x, y, w, h, src, sx, sy, bg, bx, by, mask, mx, my, alpha); });
}

bool InvMaskMixBltAlpha(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx,
                        int32_t fy, HDC second, int32_t sx, int32_t sy, HDC mask, int32_t mx, int32_t my,
                        uint8_t alpha)
{
    return DrawnOnAcceptedDepth(dst, [&] {
        InvMaskMixBltAlphaDIB(dst, x, y, w, h, first, fx, fy, second, sx, sy, mask, mx, my, alpha);
    });
}

bool AlphaMixBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx, int32_t fy,
                 HDC second, int32_t sx, int32_t sy, uint8_t alpha)
{
    return DrawnOnAcceptedDepth(
        dst, [&] { AlphaMixBltDIB(dst, x, y, w, h, first, fx, fy, second, sx, sy, alpha); });
}

bool AlphaMixBltStep(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx, int32_t fy,
                     HDC second, int32_t sx, int32_t sy, uint8_t alpha, int32_t start, int32_t step)
{
    return DrawnOnAcceptedDepth(
        dst, [&] { AlphaMixBltStepDIB(dst, x, y, w, h, first, fx, fy, second, sx, sy, alpha, start, step); });
}

bool AlphaBlendBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                   uint8_t transparency)
{
    BLENDFUNCTION blend;
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    blend.SourceConstantAlpha = uint8_t(255 - transparency);
    blend.AlphaFormat = 0;
    // Rectangles far off every surface go straight to the own mix, which draws nothing there.
    const bool sane = w >= 1 && h >= 1 && w <= gdi::kMaxSurfaceSide && h <= gdi::kMaxSurfaceSide &&
                      pixels::Reachable(x, y) && pixels::Reachable(sx, sy);
    if (sane && AlphaBlend(dst, x, y, w, h, src, sx, sy, w, h, blend))
        return true;
    // Our own mix when the blend refuses: the destination itself is the first input.
    if (!DepthAccepted(dst))
        return false;
    AlphaMixBltDIB(dst, x, y, w, h, dst, x, y, src, sx, sy, transparency);
    return true;
}

bool ColorMixBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                 int32_t color, uint8_t alpha)
{
    return DrawnOnAcceptedDepth(dst, [&] { ColorMixBltDIB(dst, x, y, w, h, src, sx, sy, color, alpha); });
}

bool ColorMaskBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                  int32_t color, HDC mask, int32_t mx, int32_t my)
{
    return DrawnOnAcceptedDepth(dst,
                                [&] { ColorMaskBltDIB(dst, x, y, w, h, src, sx, sy, color, mask, mx, my); });
}

bool ColorMaskFrameBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                       int32_t color, HDC mask, int32_t mx, int32_t my, int32_t frame)
{
    return DrawnOnAcceptedDepth(
        dst, [&] { ColorMaskFrameBltDIB(dst, x, y, w, h, src, sx, sy, color, mask, mx, my, frame); });
}

bool TwoColorMaskBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t color1, int32_t color2,
                     HDC mask, int32_t mx, int32_t my)
{
    return DrawnOnAcceptedDepth(dst,
                                [&] { TwoColorMaskBltDIB(dst, x, y, w, h, color1, color2, mask, mx, my); });
}

// ---------------------------------------------------------------- mixing row by row

namespace {

// One input rectangle of a mix: a context and the rectangle's top-left corner.
struct RowInput {
    HDC dc;
    int32_t x;
    int32_t y;
};

// Whether a rectangle lies wholly on the context's surface.
bool OnItsSurface(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (int64_t(x) + w > INT32_MAX || int64_t(y) + h > INT32_MAX)
        return false;
    return bool(ConstPixelRows(dc, RECT{x, y, x + w, y + h}));
}

// When the destination rectangle lies on its surface, wholly inside its clip
// (if any), and every input rectangle lies on its own surface (an input on the
// destination's surface only as the destination rectangle itself), a mix
// whose pixels do not depend on their index can run row by row on the
// surfaces: the same pixels as the cycle through arrays, in one pass over memory.
bool RowsReachable(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h,
                   std::initializer_list<RowInput> inputs)
{
    // Rows to write are there only where the clip leaves the whole rectangle.
    if (!IsValidDC(dst) || w < 1 || h < 1 || !OnItsSurface(dst, x, y, w, h) ||
        !PixelRows(dst, RECT{x, y, x + w, y + h}))
        return false;
    for (const RowInput& input : inputs) {
        if (!IsValidDC(input.dc) || !OnItsSurface(input.dc, input.x, input.y, w, h))
            return false;
        if (SameSurface(input.dc, dst) && (input.x != x || input.y != y))
            return false;
    }
    return true;
}

// The rows of a mix straight on the surfaces (after RowsReachable): the
// destination rectangle's rows to write and each input rectangle's rows to
// read, in the order of the inputs. The destination is opened first, so an
// input on its surface shares its pixels instead of copying them.
class MixSurfaces {
public:
    MixSurfaces(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, std::initializer_list<RowInput> inputs)
        : target_(dst, RECT{x, y, x + w, y + h})
    {
        size_t i = 0;
        for (const RowInput& input : inputs)
            inputs_[i++] = ConstPixelRows(input.dc, RECT{input.x, input.y, input.x + w, input.y + h});
    }
    explicit operator bool() const { return bool(target_); }
    uint32_t* Target(int32_t r) const { return target_.Row(r); }
    const uint32_t* Input(size_t i, int32_t r) const { return inputs_[i].Row(r); }

private:
    PixelRows target_;
    std::array<ConstPixelRows, 3> inputs_;
};

// Mixes each row of the rectangle straight from the input rows into the
// destination row; how(rows, r) gives the run of row r, the first input is
// the run's source. The surface is opaque.
template <typename How>
void MixRows(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, std::initializer_list<RowInput> inputs,
             How how)
{
    const MixSurfaces rows(dst, x, y, w, h, inputs);
    if (!rows)
        return;
    for (int32_t r = 0; r < h; ++r) {
        pixels::MixRun run = how(rows, r);
        run.keep = 0;
        run.set = 0xFF000000u;
        pixels::MixSpan(rows.Target(r), rows.Input(0, r), size_t(w), run);
    }
}

// A mix through work arrays, where its rows cannot be reached on the
// surfaces: each input rectangle is read into an array of its own (rows
// bottom-up), mix(arrays, count) works on them, and the first array is
// written to the destination rectangle. Nothing is drawn when the memory
// context cannot be made or an input cannot be read.
template <size_t N, typename Mix>
void MixArrays(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const RowInput (&inputs)[N], Mix mix)
{
    DibCycle cycle(dst, w, h);
    if (!cycle.Ok())
        return;
    std::array<WorkArray, N> arrays;
    for (WorkArray& array : arrays)
        array = cycle.NewArray();
    for (size_t i = 0; i < N; ++i)
        if (!cycle.Read(inputs[i].dc, inputs[i].x, inputs[i].y, arrays[i].data()))
            return;
    mix(arrays, cycle.Count());
    cycle.Write(dst, x, y, arrays[0].data());
}

} // namespace

// ---------------------------------------------------------------- pixel procedures

void MaskMixBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                   HDC bg, int32_t bx, int32_t by, HDC mask, int32_t mx, int32_t my)
{
    const RowInput ra{src, sx, sy}, rb{bg, bx, by}, rm{mask, mx, my};
    if (RowsReachable(dst, x, y, w, h, {ra, rb, rm}))
        return MixRows(dst, x, y, w, h, {ra, rb, rm}, [&](const MixSurfaces& rows, int32_t r) {
            return pixels::MixRun{pixels::Weight::Mask, 255, rows.Input(1, r), 0, rows.Input(2, r)};
        });
    MixArrays(dst, x, y, w, h, {ra, rb, rm},
              [&](auto& a, size_t n) { pixels::MixByMask(a[0].data(), a[1].data(), a[2].data(), n); });
}

void MaskMixBltAlphaDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                        HDC bg, int32_t bx, int32_t by, HDC mask, int32_t mx, int32_t my, uint8_t alpha)
{
    const RowInput ra{src, sx, sy}, rb{bg, bx, by}, rm{mask, mx, my};
    if (RowsReachable(dst, x, y, w, h, {ra, rb, rm}))
        return MixRows(dst, x, y, w, h, {ra, rb, rm}, [&](const MixSurfaces& rows, int32_t r) {
            return pixels::MixRun{pixels::Weight::MaskAlpha, alpha, rows.Input(1, r), 0, rows.Input(2, r)};
        });
    MixArrays(dst, x, y, w, h, {ra, rb, rm}, [&](auto& a, size_t n) {
        pixels::MixByMaskAlpha(a[0].data(), a[1].data(), a[2].data(), n, alpha);
    });
}

void InvMaskMixBltAlphaDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx,
                           int32_t fy, HDC second, int32_t sx, int32_t sy, HDC mask, int32_t mx, int32_t my,
                           uint8_t alpha)
{
    const RowInput ra{first, fx, fy}, rb{second, sx, sy}, rm{mask, mx, my};
    if (RowsReachable(dst, x, y, w, h, {ra, rb, rm}))
        return MixRows(dst, x, y, w, h, {ra, rb, rm}, [&](const MixSurfaces& rows, int32_t r) {
            return pixels::MixRun{pixels::Weight::InvMaskAlpha, alpha, rows.Input(1, r), 0, rows.Input(2, r)};
        });
    MixArrays(dst, x, y, w, h, {ra, rb, rm}, [&](auto& a, size_t n) {
        pixels::MixByInvMaskAlpha(a[0].data(), a[1].data(), a[2].data(), n, alpha);
    });
}

void AlphaMixBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx, int32_t fy,
                    HDC second, int32_t sx, int32_t sy, uint8_t alpha)
{
    const RowInput ra{first, fx, fy}, rb{second, sx, sy};
    if (RowsReachable(dst, x, y, w, h, {ra, rb}))
        return MixRows(dst, x, y, w, h, {ra, rb}, [&](const MixSurfaces& rows, int32_t r) {
            return pixels::MixRun{pixels::Weight::Alpha, alpha, rows.Input(1, r)};
        });
    MixArrays(dst, x, y, w, h, {ra, rb},
              [&](auto& a, size_t n) { pixels::MixByAlpha(a[0].data(), a[1].data(), n, alpha); });
}

void AlphaMixBltStepDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC first, int32_t fx,
                        int32_t fy, HDC second, int32_t sx, int32_t sy, uint8_t alpha, int32_t start,
                        int32_t step)
{
    MixArrays(dst, x, y, w, h, {RowInput{first, fx, fy}, RowInput{second, sx, sy}}, [&](auto& a, size_t n) {
        pixels::MixByAlphaStep(a[0].data(), a[1].data(), n, alpha, start, step);
    });
}

void ColorMixBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                    int32_t color, uint8_t alpha)
{
    const RowInput ra{src, sx, sy};
    const pixels::Components components = pixels::ComponentsOf(color);
    if (components.InByteRange() && RowsReachable(dst, x, y, w, h, {ra}))
        return MixRows(dst, x, y, w, h, {ra}, [&](const MixSurfaces&, int32_t) {
            return pixels::MixRun{pixels::Weight::Alpha, alpha, nullptr, pixels::PixelOf(components)};
        });
    MixArrays(dst, x, y, w, h, {ra},
              [&](auto& a, size_t n) { pixels::MixWithColor(a[0].data(), n, components, alpha); });
}

void ColorMaskBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                     int32_t color, HDC mask, int32_t mx, int32_t my)
{
    const RowInput ra{src, sx, sy}, rm{mask, mx, my};
    const pixels::Components components = pixels::ComponentsOf(color);
    if (components.InByteRange() && RowsReachable(dst, x, y, w, h, {ra, rm}))
        return MixRows(dst, x, y, w, h, {ra, rm}, [&](const MixSurfaces& rows, int32_t r) {
            return pixels::MixRun{pixels::Weight::Mask, 255, nullptr, pixels::PixelOf(components),
                                  rows.Input(1, r)};
        });
    MixArrays(dst, x, y, w, h, {ra, rm}, [&](auto& a, size_t n) {
        pixels::MixWithColorByMask(a[0].data(), a[1].data(), n, components);
    });
}

void ColorMaskFrameBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx,
                          int32_t sy, int32_t color, HDC mask, int32_t mx, int32_t my, int32_t frame)
{
    MixArrays(dst, x, y, w, h, {RowInput{src, sx, sy}, RowInput{mask, mx, my}}, [&](auto& a, size_t) {
        pixels::MixWithColorByMaskFrame(a[0].data(), a[1].data(), w, h, pixels::ComponentsOf(color), frame);
    });
}

void TwoColorMaskBltDIB(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t color1, int32_t color2,
                        HDC mask, int32_t mx, int32_t my)
{
    // The mask's array becomes the result: each pixel comes from its own mask
    // value alone, every byte computed, the fourth as 0.
    MixArrays(dst, x, y, w, h, {RowInput{mask, mx, my}}, [&](auto& a, size_t n) {
        pixels::MixTwoColorsByMask(a[0].data(), a[0].data(), n, pixels::ComponentsOf(color1),
                                   pixels::ComponentsOf(color2));
    });
}

// ================================================================ shadows and blur

bool DrawShadow(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
                bool vertical, uint8_t strength, bool reverse, bool taperStart, bool roundStart,
                bool roundEnd, bool quadratic)
{
    if (!DepthAccepted(dst))
        return false;
    if (!gdi::SurfaceSizeAllowed(w, h))
        return true; // an empty or oversized strip: nothing drawn

    // The ramp, 1..T across the strip: darkest at the inner edge.
    const int32_t T = vertical ? h : w;
    std::vector<uint8_t> ramp(size_t(T) + 1, 255);
    for (int32_t k = 1; k <= T; ++k) {
        double t;
        if (vertical && quadratic) {
            const double f = double(k - 1) / T;
            t = f * f * strength;
        } else {
            t = double(k - 1) * strength / T;
        }
        int32_t value = int32_t(pixels::RoundHalfEven(t)) + 255 - strength;
        if (reverse)
            value = 255 - value;
        ramp[size_t(k)] = uint8_t(std::clamp(value, 0, 255));
    }

    // The multiplier of one pixel: column c = 1..w, row r = 1..h from the top.
    auto rounded = [&](double distance) -> uint8_t {
        const double n = std::max(1.0, pixels::RoundHalfEven(distance + 1.0));
        return n > T ? 255 : ramp[size_t(n)];
    };
    auto multiplier = [&](int32_t c, int32_t r) -> uint8_t {
        uint8_t m = vertical ? ramp[size_t(r)] : ramp[size_t(c)];
        const int32_t along = vertical ? c : r;  // position along the strip
        const int32_t across = vertical ? r : c; // position across it
        const int32_t length = vertical ? w : h;
        if (taperStart && along <= T) {
            if (along == across)
                m = across == 1 ? 255 : uint8_t(255 - (255 - ramp[size_t(T)]) / 2);
            else if (across < along)
                m = ramp[size_t(T - along + across + 1)];
            else
                m = 255;
        }
        if (roundEnd && along > length - T) {
            const double da = double(length) - T + 1 - along, db = 1.0 - across;
            m = rounded(std::sqrt(da * da + db * db));
        }
        if (roundStart && along <= T) {
            const double da = double(T) - along, db = 1.0 - across;
            m = rounded(std::sqrt(da * da + db * db));
        }
        return m;
    };

    // The multipliers of row r of the strip: one for the whole row, the ramp
    // itself, or worked out pixel by pixel near the ends.
    std::vector<uint8_t> weights(static_cast<size_t>(w));
    const bool ends = taperStart || roundStart || roundEnd;
    auto rowRun = [&](int32_t r) -> pixels::ScaleRun {
        if (vertical && !ends)
            return pixels::ScaleRun{nullptr, ramp[size_t(r)]};
        if (!vertical && !ends)
            return pixels::ScaleRun{ramp.data() + 1};
        for (int32_t c = 1; c <= w; ++c)
            weights[size_t(c - 1)] = multiplier(c, r);
        return pixels::ScaleRun{weights.data()};
    };

    // Straight on the surfaces when the strip and its source lie on them.
    const RowInput from{src, sx, sy};
    if (RowsReachable(dst, x, y, w, h, {from})) {
        const MixSurfaces rows(dst, x, y, w, h, {from});
        for (int32_t r = 1; rows && r <= h; ++r) {
            pixels::ScaleRun run = rowRun(r);
            run.keep = 0;
            run.set = 0xFF000000u;
            pixels::ScaleSpan(rows.Target(r - 1), rows.Input(0, r - 1), size_t(w), run);
        }
        return true;
    }

    MixArrays(dst, x, y, w, h, {from}, [&](auto& a, size_t) {
        // Rows of the array run bottom-up: array row 0 is row h of the strip.
        for (int32_t row = 0; row < h; ++row) {
            uint32_t* line = a[0].data() + size_t(row) * size_t(w);
            pixels::ScaleSpan(line, line, size_t(w), rowRun(h - row));
        }
    });
    return true;
}

void BlurArea(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, bool full)
{
    MixArrays(dc, x, y, w, h, {RowInput{dc, x, y}}, [&](auto& a, size_t) {
        uint32_t* p0 = a[0].data();
        const ptrdiff_t W = w;
        // The pixel at p becomes the mean of the pixels at the offsets given,
        // channel by channel; its alpha stays.
        auto mean = [p0](size_t p, std::initializer_list<ptrdiff_t> around) {
            uint32_t value = p0[p] & 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t sum = 0;
                for (const ptrdiff_t d : around)
                    sum += (p0[ptrdiff_t(p) + d] >> shift) & 0xFFu;
                value |= (sum / uint32_t(around.size())) << shift;
            }
            p0[p] = value;
        };
        if (full) {
            // In place, column by column: neighbours computed before a pixel
            // enter its sum with their new values.
            for (int32_t i = 1; i <= w - 2; ++i)
                for (int32_t j = 1; j <= h - 2; ++j)
                    mean(size_t(h - 1 - j) * size_t(w) + size_t(i),
                         {-W - 1, -W, -W + 1, -1, 0, 1, W - 1, W, W + 1});
        } else {
            // Each pixel from itself, its right neighbour and the two below, all
            // still unchanged when it is computed.
            for (int32_t i = 0; i <= w - 2; ++i)
                for (int32_t j = 0; j <= h - 2; ++j)
                    mean(size_t(h - 1 - j) * size_t(w) + size_t(i), {0, 1, -W, -W + 1});
        }
    });
}

} // namespace modMixBlt
