#pragma once
// Inner workings of modMixBlt: the read-modify-write cycle through one memory
// context and one bitmap, and the pixel loops on plain arrays that the
// procedures run between reading and writing.

#include "gfx/modMixBlt.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace modMixBlt::pixels {

// An allocator that leaves new elements uninitialised: a work array is
// overwritten whole by the read that follows, so zeroing it first would be
// a wasted pass over the memory.
template <typename T> struct UninitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <typename U> UninitAllocator(const UninitAllocator<U>&) {}
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using WorkArray = std::vector<uint32_t, UninitAllocator<uint32_t>>;

// Whether a rectangle at (x, y) can meet any surface. Coordinates further out
// cannot (no surface is larger than gdi::kMaxSurfaceSide), and the drawing layer is not
// asked to copy from there.
inline bool Reachable(int32_t x, int32_t y)
{
    constexpr int32_t kFar = 1 << 24;
    return x > -kFar && x < kFar && y > -kFar && y < kFar;
}

// One read-modify-write cycle for a rectangle of w x h pixels: a memory
// context and a bitmap compatible with the destination, created on
// construction and deleted on destruction.
class DibCycle {
public:
    DibCycle(gdi::HDC reference, int32_t w, int32_t h);
    ~DibCycle();
    DibCycle(const DibCycle&) = delete;
    DibCycle& operator=(const DibCycle&) = delete;

    // False when the memory context could not be made (also for an empty or
    // oversized rectangle). The bitmap is made when a read needs it.
    bool Ok() const { return mem_ != nullptr; }
    int32_t Width() const { return w_; }
    int32_t Height() const { return h_; }
    size_t Count() const { return size_t(w_) * size_t(h_); }

    // A work array of the rectangle's size (contents undefined until read).
    WorkArray NewArray() const { return WorkArray(Count()); }
    // Copies the rectangle at (x, y) of a device context into an array of
    // Count() pixels (rows bottom-up); rows not read become 0. False when the
    // bitmap it needed could not be made or selected.
    bool Read(gdi::HDC src, int32_t x, int32_t y, uint32_t* into);
    // Writes an array of Count() pixels to the rectangle at (x, y).
    int32_t Write(gdi::HDC dst, int32_t x, int32_t y, const uint32_t* from) const;

private:
    int32_t w_ = 0;
    int32_t h_ = 0;
    gdi::HDC reference_ = nullptr;
    const uint32_t* lastDirect_ = nullptr; // the array of the last read that bypassed the bitmap
    gdi::HDC mem_ = nullptr;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::BITMAPINFO info_;
};

// The header of a w x h pixel array.
gdi::BITMAPINFO MakeHeader(int32_t w, int32_t h);

// Colour components as the mixes take them: red = value mod 256, green =
// (value div 256) mod 256, blue = (value div 65536) mod 256 (the remainder
// keeps the sign of a negative value).
struct Components {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool InByteRange() const;
};
Components ComponentsOf(int32_t color);

// ---- pixel loops; `n` pixels each. The mixed channel is MixByte(first,
// second, weight); the fourth byte of the array written is kept.

// first = mix(first, second, mask blue).
void MixByMask(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n);
// first = mix(first, second, ScaleByte(mask blue, alpha)).
void MixByMaskAlpha(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n, uint8_t alpha);
// first = mix(first, second, ((255 - mask blue) * alpha) div 255).
void MixByInvMaskAlpha(uint32_t* first, const uint32_t* second, const uint32_t* mask, size_t n,
                       uint8_t alpha);
// first = mix(first, second, alpha).
void MixByAlpha(uint32_t* first, const uint32_t* second, size_t n, uint8_t alpha);
// The same at the indexes start, start + step, ... below n only.
void MixByAlphaStep(uint32_t* first, const uint32_t* second, size_t n, uint8_t alpha, int32_t start,
                    int32_t step);
// pixels = mix(pixels, colour, alpha).
void MixWithColor(uint32_t* pixels, size_t n, Components color, uint8_t alpha);
// pixels = mix(pixels, colour, mask blue) where the mask is below 255.
void MixWithColorByMask(uint32_t* pixels, const uint32_t* mask, size_t n, Components color);
// The same on a frame `frame` pixels wide along the edges of a w x h array.
void MixWithColorByMaskFrame(uint32_t* pixels, const uint32_t* mask, int32_t w, int32_t h, Components color,
                             int32_t frame);
// out = mix(colour 1, colour 2, mask blue), fourth byte 0.
void MixTwoColorsByMask(uint32_t* out, const uint32_t* mask, size_t n, Components color1, Components color2);
// Each colour channel v becomes (v * m[i]) div 255.
void ScaleByWeights(uint32_t* pixels, const uint8_t* weights, size_t n);
// Each colour channel v becomes (v * m) div 255.
void ScaleByWeight(uint32_t* pixels, size_t n, uint8_t m);

// ---- runs of pixels, the loops behind the ones above and behind the mixes
// that work straight on the rows of the surfaces. The output may be the very
// array of an input (the same pixels, not shifted ones).

// Where the weight of a pixel comes from.
enum class Weight : uint8_t {
    Alpha,       // alpha
    Mask,        // mask blue
    MaskAlpha,   // ScaleByte(mask blue, alpha)
    InvMaskAlpha // ((255 - mask blue) * alpha) div 255
};

// out[i] = mix(first[i], second[i] or the colour, weight); the fourth byte
// becomes (first[i] & keep) | set, where keep is FF000000 with set 0 (the
// fourth byte of first is kept) or 0 (set alone).
struct MixRun {
    Weight weight = Weight::Alpha;
    uint8_t alpha = 255;
    const uint32_t* second = nullptr; // null: the colour
    uint32_t color = 0;               // blue, green, red as the bytes of a pixel
    const uint32_t* mask = nullptr;
    uint32_t keep = 0xFF000000u;
    uint32_t set = 0;
};
void MixSpan(uint32_t* out, const uint32_t* first, size_t n, const MixRun& how);

// out[i] = each colour channel of in[i] times weights[i] (or weight), divided
// by 255; the fourth byte becomes (in[i] & keep) | set, keep and set as above.
struct ScaleRun {
    const uint8_t* weights = nullptr; // null: `weight` for every pixel
    uint32_t weight = 255;
    uint32_t keep = 0xFF000000u;
    uint32_t set = 0;
};
void ScaleSpan(uint32_t* out, const uint32_t* in, size_t n, const ScaleRun& how);

// The instruction set of the loops: the best one the processor has, unless a
// test picks another (it returns the one used before).
enum class LoopKind : uint8_t { Plain, Sse2, Avx2 };
LoopKind BestLoopKind();
LoopKind UseLoopKind(LoopKind kind);

// Nearest whole number, halves to the even neighbour.
double RoundHalfEven(double x);

} // namespace modMixBlt::pixels
