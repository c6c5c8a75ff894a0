// Quarter turns with a tone curve.
#include "gfx/modTurn90.h"

#include "core/CGradation.h"
#include "gfx/modMixBltPixels.h"
#include "platform/gdi/StretchedRows.h"
#include "platform/sys/Background.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
// The vector loops (AVX2, and AVX-512 VBMI with its byte lookups in 128-entry
// tables) are built through GCC's target pragma.
#define TURN_VECTOR 1
#else
#define TURN_VECTOR 0
#endif

using namespace gdi;

namespace modTurn90 {

namespace detail {

ToneTable BuildToneTable(const CGradation* gradation)
{
    ToneTable tone;
    if (!gradation || !gradation->IsSet())
        return tone;
    for (int32_t i = 0; i < 256; ++i)
        tone.entry[i] = gradation->ByteValue(i);
    tone.active = true;
    return tone;
}

int32_t DeviceStatus(int32_t bitsPixel, int32_t planes, int32_t rasterCaps)
{
    const int64_t depth = int64_t(planes) * bitsPixel;
    if (depth != 16 && depth != 24 && depth != 32)
        return -2;
    if (rasterCaps & RC_PALETTE)
        return -3;
    return 0;
}

int32_t DeviceStatus(HDC dc)
{
    // A context that does not exist has no colour depth.
    if (!IsValidDC(dc))
        return -2;
    return DeviceStatus(GetDeviceCaps(dc, BITSPIXEL), GetDeviceCaps(dc, PLANES),
                        GetDeviceCaps(dc, RASTERCAPS));
}

namespace {

// One pixel with its blue, green and red byte through the table (when
// `Tone`); the fourth byte is kept.
template <bool Tone> inline uint32_t Map(uint32_t p, const uint8_t* t)
{
    if constexpr (!Tone) {
        return p;
    } else {
        return (p & 0xFF000000u) | uint32_t(t[p & 0xFF]) | (uint32_t(t[(p >> 8) & 0xFF]) << 8) |
               (uint32_t(t[(p >> 16) & 0xFF]) << 16);
    }
}

// The quarter-turned part x0..x1, y0..y1 of the source: after 90
// (clockwise) pixel (x, y) goes to (h - 1 - y, x), after 270 to
// (y, w - 1 - x). Done in blocks that stay in the cache; writes run along
// result rows.
template <bool Tone>
void TurnQuarterPart(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                     int32_t h, bool clockwise, int32_t x0, int32_t x1, int32_t y0, int32_t y1, const uint8_t* t)
{
    constexpr int32_t kBlock = 64;
    for (int32_t by = y0; by < y1; by += kBlock) {
        const int32_t by1 = std::min(y1, by + kBlock);
        for (int32_t bx = x0; bx < x1; bx += kBlock) {
            const int32_t bx1 = std::min(x1, bx + kBlock);
            for (int32_t x = bx; x < bx1; ++x) {
                const uint32_t* column = from + x;
                if (clockwise) {
                    uint32_t* out = to + x * toStride + (h - 1);
                    for (int32_t y = by; y < by1; ++y)
                        out[-y] = Map<Tone>(column[y * fromStride], t);
                } else {
                    uint32_t* out = to + (w - 1 - x) * toStride;
                    for (int32_t y = by; y < by1; ++y)
                        out[y] = Map<Tone>(column[y * fromStride], t);
                }
            }
        }
    }
}

template <bool Tone>
void MapRows(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w, int32_t h,
             const uint8_t* t)
{
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* in = from + y * fromStride;
        uint32_t* out = to + y * toStride;
        for (int32_t x = 0; x < w; ++x)
            out[x] = Map<Tone>(in[x], t);
    }
}

// Pixels x0..x1 of row a change places with their mirrors in row b (which
// may be row a itself): a[x] goes to outB[w - 1 - x] and b[w - 1 - x] to
// outA[x]. Each pair is read before it is written, so this works in place too.
template <bool Tone>
inline void SwapMirrored(const uint32_t* a, const uint32_t* b, uint32_t* outA, uint32_t* outB, int32_t w,
                         int32_t x0, int32_t x1, const uint8_t* t)
{
    for (int32_t x = x0, x2 = w - 1 - x0; x < x1; ++x, --x2) {
        const uint32_t p = a[x], q = b[x2];
        outA[x] = Map<Tone>(q, t);
        outB[x2] = Map<Tone>(p, t);
    }
}

// Row y goes reversed to row h - 1 - y; pairs are swapped so this works in
// place too. `Swap(a, b, outA, outB, same)` swaps the rows a and b (the
// middle row with itself when `same`). Only the first `pairs` pairs, from
// the outside in, are swapped.
template <typename SwapRows>
inline void HalfTurnRows(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride,
                         int32_t h, int32_t pairs, SwapRows swap)
{
    for (int32_t y = 0, y2 = h - 1; y <= y2 && y < pairs; ++y, --y2)
        swap(from + y * fromStride, from + y2 * fromStride, to + y * toStride, to + y2 * toStride, y == y2);
}

template <bool Tone>
void HalfTurn(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w, int32_t h,
              int32_t pairs, const uint8_t* t)
{
    HalfTurnRows(from, fromStride, to, toStride, h, pairs,
                 [&](const uint32_t* a, const uint32_t* b, uint32_t* outA, uint32_t* outB, bool same) {
                     SwapMirrored<Tone>(a, b, outA, outB, w, 0, same ? (w + 1) / 2 : w, t);
                 });
}

// Turns w x h pixels on screen: `from` and `to` point at the top row of the
// source and of the result, the strides (in pixels, negative for rows stored
// bottom-up) lead from one row to the next. The result is h x w after 90
// and 270. `from` and `to` may be the same rows unless the angle is 90 or 270.
// A half turn swaps only the first `pairs` pairs of rows (see HalfTurnRows).
template <bool Tone>
void TurnPlain(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
               int32_t h, int32_t angle, int32_t pairs, const uint8_t* t)
{
    if (angle == 180)
        HalfTurn<Tone>(from, fromStride, to, toStride, w, h, pairs, t);
    else if (IsQuarter(angle))
        TurnQuarterPart<Tone>(from, fromStride, to, toStride, w, h, angle == 90, 0, w, 0, h, t);
    else
        MapRows<Tone>(from, fromStride, to, toStride, w, h, t);
}

#if TURN_VECTOR
// Turns with the loops of one instruction set, chosen by angle and tone as
// TurnPlain chooses: `Loops` gives Quarter<Tone> (90 and 270), Half<Tone>
// (180) and Map (the tone alone); without a tone and a turn the pixels are
// only copied.
template <typename Loops>
inline void TurnWith(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                     int32_t h, int32_t angle, int32_t pairs, bool tone, const uint8_t* t)
{
    if (IsQuarter(angle)) {
        if (tone)
            Loops::template Quarter<true>(from, fromStride, to, toStride, w, h, angle == 90, t);
        else
            Loops::template Quarter<false>(from, fromStride, to, toStride, w, h, angle == 90, t);
    } else if (angle == 180) {
        if (tone)
            Loops::template Half<true>(from, fromStride, to, toStride, w, h, pairs, t);
        else
            Loops::template Half<false>(from, fromStride, to, toStride, w, h, pairs, t);
    } else if (tone) {
        Loops::Map(from, fromStride, to, toStride, w, h, t);
    } else {
        MapRows<false>(from, fromStride, to, toStride, w, h, t);
    }
}

#pragma GCC push_options
#pragma GCC target("avx2")

// ---------------------------------------------------------------- AVX2, eight pixels at a time

// The table as 16 parts of 16 entries, each in both 128-bit lanes.
struct ShuffleTable {
    __m256i part[16];
    explicit ShuffleTable(const uint8_t* t)
    {
        for (int k = 0; k < 16; ++k)
            part[k] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 16 * k)));
    }
};

// Eight pixels with their blue, green and red bytes through the table (when
// `Tone`); the fourth bytes are kept. The low four bits of a byte look it up
// in all 16 parts at once; its high four bits then pick the part, one bit
// at a time, each moved to the top of its byte for the blend.
template <bool Tone> inline __m256i MapAvx2(__m256i p, const ShuffleTable& table)
{
    if constexpr (!Tone) {
        return p;
    } else {
        const __m256i low = _mm256_and_si256(p, _mm256_set1_epi8(0x0F));
        __m256i r[16];
        for (int k = 0; k < 16; ++k)
            r[k] = _mm256_shuffle_epi8(table.part[k], low);
        for (int bit = 0; bit < 4; ++bit) {
            const __m256i select = _mm256_slli_epi16(p, 3 - bit);
            for (int i = 0; i < 8 >> bit; ++i)
                r[i] = _mm256_blendv_epi8(r[2 * i], r[2 * i + 1], select);
        }
        return _mm256_blendv_epi8(r[0], p, _mm256_set1_epi32(int32_t(0xFF000000u)));
    }
}

// Exchanges rows and columns of 8 x 8 pixels held in 8 vectors.
inline void Transpose8(__m256i r[8])
{
    __m256i t[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    // Per 128-bit lane L, u[4q + k] holds rows 4q..4q+3 of column 4L + k.
    __m256i u[8];
    for (int q = 0; q < 8; q += 4) {
        u[q] = _mm256_unpacklo_epi64(t[q], t[q + 2]);
        u[q + 1] = _mm256_unpackhi_epi64(t[q], t[q + 2]);
        u[q + 2] = _mm256_unpacklo_epi64(t[q + 1], t[q + 3]);
        u[q + 3] = _mm256_unpackhi_epi64(t[q + 1], t[q + 3]);
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2x128_si256(u[k], u[4 + k], 0x20);
        r[k + 4] = _mm256_permute2x128_si256(u[k], u[4 + k], 0x31);
    }
}

// Maps n pixels of a row in place through the table.
inline void MapSpanAvx2(uint32_t* row, int32_t n, const ShuffleTable& table, const uint8_t* t)
{
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + x);
        _mm256_storeu_si256(at, MapAvx2<true>(_mm256_loadu_si256(at), table));
    }
    for (; x < n; ++x)
        row[x] = Map<true>(row[x], t);
}

// Quarter turns in blocks of 8 columns by 16 rows, turned in registers as two
// 8 x 8 squares, so that each result row takes 16 pixels (a whole cache line
// where aligned); walked in tiles that stay in the cache. With a curve, each
// tile's result is mapped in place while it is still in the cache (the
// lookups need many registers, which the turn needs too). The edges that do
// not fill a block go through the plain loop.
template <bool Tone>
void TurnQuarterAvx2(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                     int32_t h, bool clockwise, const uint8_t* t)
{
    const ShuffleTable table(t);
    const int32_t w8 = w & ~7, h16 = h & ~15;
    constexpr int32_t kTile = 128;
    for (int32_t ty = 0; ty < h16; ty += kTile) {
        const int32_t ty1 = std::min(h16, ty + kTile);
        for (int32_t tx = 0; tx < w8; tx += kTile) {
            const int32_t tx1 = std::min(w8, tx + kTile);
            for (int32_t y0 = ty; y0 < ty1; y0 += 16) {
                for (int32_t x0 = tx; x0 < tx1; x0 += 8) {
                    // Square a becomes the first 8 pixels of each result row, b the next 8.
                    // Clockwise the rows go in from the bottom, so each column comes out reversed.
                    __m256i a[8], b[8];
                    for (int32_t i = 0; i < 8; ++i) {
                        const int32_t ya = clockwise ? y0 + 15 - i : y0 + i;
                        const int32_t yb = clockwise ? y0 + 7 - i : y0 + 8 + i;
                        a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + ya * fromStride + x0));
                        b[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + yb * fromStride + x0));
                    }
                    Transpose8(a);
                    Transpose8(b);
                    for (int32_t c = 0; c < 8; ++c) {
                        uint32_t* out = clockwise ? to + (x0 + c) * toStride + (h - 16 - y0)
                                                  : to + (w - 1 - x0 - c) * toStride + y0;
                        auto* out0 = reinterpret_cast<__m256i*>(out);
                        auto* out1 = reinterpret_cast<__m256i*>(out + 8);
                        // Whole cache lines go straight to memory (they are not read
                        // first), unless the curve still has to map them.
                        if (!Tone && (reinterpret_cast<uintptr_t>(out) & 63) == 0) {
                            _mm256_stream_si256(out0, a[c]);
                            _mm256_stream_si256(out1, b[c]);
                        } else {
                            _mm256_storeu_si256(out0, a[c]);
                            _mm256_storeu_si256(out1, b[c]);
                        }
                    }
                }
            }
            if constexpr (Tone)
                for (int32_t x = tx; x < tx1; ++x)
                    MapSpanAvx2(clockwise ? to + x * toStride + (h - ty1) : to + (w - 1 - x) * toStride + ty,
                                ty1 - ty, table, t);
        }
    }
    _mm_sfence();
    TurnQuarterPart<Tone>(from, fromStride, to, toStride, w, h, clockwise, w8, w, 0, h, t);
    TurnQuarterPart<Tone>(from, fromStride, to, toStride, w, h, clockwise, 0, w8, h16, h, t);
}

template <bool Tone>
void HalfTurnAvx2(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                  int32_t h, int32_t pairs, const uint8_t* t)
{
    const ShuffleTable table(t);
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    HalfTurnRows(from, fromStride, to, toStride, h, pairs,
                 [&](const uint32_t* a, const uint32_t* b, uint32_t* outA, uint32_t* outB, bool same) {
                     // Eight pixels from each end at a time, while the two groups do not overlap.
                     int32_t x = 0;
                     for (; same ? 2 * (x + 8) <= w : x + 8 <= w; x += 8) {
                         const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
                         const __m256i q =
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + w - 8 - x));
                         _mm256_storeu_si256(reinterpret_cast<__m256i*>(outA + x),
                                             MapAvx2<Tone>(_mm256_permutevar8x32_epi32(q, reverse), table));
                         _mm256_storeu_si256(reinterpret_cast<__m256i*>(outB + w - 8 - x),
                                             MapAvx2<Tone>(_mm256_permutevar8x32_epi32(p, reverse), table));
                     }
                     SwapMirrored<Tone>(a, b, outA, outB, w, x, same ? (w + 1) / 2 : w, t);
                 });
}

void MapRowsAvx2(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                 int32_t h, const uint8_t* t)
{
    const ShuffleTable table(t);
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* in = from + y * fromStride;
        uint32_t* out = to + y * toStride;
        int32_t x = 0;
        for (; x + 8 <= w; x += 8)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out + x),
                MapAvx2<true>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), table));
        for (; x < w; ++x)
            out[x] = Map<true>(in[x], t);
    }
}

// The loops above, for TurnWith.
struct Avx2Loops {
    template <bool Tone> static void Quarter(auto... a) { TurnQuarterAvx2<Tone>(a...); }
    template <bool Tone> static void Half(auto... a) { HalfTurnAvx2<Tone>(a...); }
    static void Map(auto... a) { MapRowsAvx2(a...); }
};

void TurnAvx2(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
              int32_t h, int32_t angle, int32_t pairs, bool tone, const uint8_t* t)
{
    TurnWith<Avx2Loops>(from, fromStride, to, toStride, w, h, angle, pairs, tone, t);
    // Clears the upper halves of the vector registers (see TurnVector).
    _mm256_zeroupper();
}

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi")

// ---------------------------------------------------------------- AVX-512 VBMI, 16 pixels at a time
// GCC 12's intrinsics start their unused lanes as undefined values, which its own check reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The table as four vectors of 64 entries each.
struct VectorTable {
    __m512i part[4];
    explicit VectorTable(const uint8_t* t)
    {
        for (int i = 0; i < 4; ++i)
            part[i] = _mm512_loadu_si512(t + 64 * i);
    }
};

// 16 pixels with their blue, green and red bytes through the table: two
// 128-entry lookups, the top bit of each byte picks between them; the
// fourth bytes are kept.
inline __m512i MapVector(__m512i p, const VectorTable& table)
{
    const __m512i low = _mm512_permutex2var_epi8(table.part[0], p, table.part[1]);
    const __m512i high = _mm512_permutex2var_epi8(table.part[2], p, table.part[3]);
    const __m512i mapped = _mm512_mask_blend_epi8(_mm512_movepi8_mask(p), low, high);
    return _mm512_mask_blend_epi8(__mmask64(0x8888888888888888ull), mapped, p);
}

// Exchanges rows and columns of 16 x 16 pixels held in 16 vectors.
inline void Transpose16(__m512i r[16])
{
    __m512i t[16];
    for (int i = 0; i < 16; i += 2) {
        t[i] = _mm512_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm512_unpackhi_epi32(r[i], r[i + 1]);
    }
    // Per 128-bit lane L, r[4q + k] now holds rows 4q..4q+3 of column 4L + k.
    for (int q = 0; q < 16; q += 4) {
        r[q] = _mm512_unpacklo_epi64(t[q], t[q + 2]);
        r[q + 1] = _mm512_unpackhi_epi64(t[q], t[q + 2]);
        r[q + 2] = _mm512_unpacklo_epi64(t[q + 1], t[q + 3]);
        r[q + 3] = _mm512_unpackhi_epi64(t[q + 1], t[q + 3]);
    }
    for (int k = 0; k < 4; ++k) {
        const __m512i a = _mm512_shuffle_i32x4(r[k], r[4 + k], 0x88);
        const __m512i b = _mm512_shuffle_i32x4(r[k], r[4 + k], 0xDD);
        const __m512i c = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0x88);
        const __m512i d = _mm512_shuffle_i32x4(r[8 + k], r[12 + k], 0xDD);
        t[k] = _mm512_shuffle_i32x4(a, c, 0x88);
        t[k + 8] = _mm512_shuffle_i32x4(a, c, 0xDD);
        t[k + 4] = _mm512_shuffle_i32x4(b, d, 0x88);
        t[k + 12] = _mm512_shuffle_i32x4(b, d, 0xDD);
    }
    for (int i = 0; i < 16; ++i)
        r[i] = t[i];
}

// Quarter turns in squares of 16 x 16 pixels turned in registers, walked in
// tiles that stay in the cache; the edges that do not fill a square go
// through the plain loop.
template <bool Tone>
void TurnQuarterVector(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                       int32_t h, bool clockwise, const uint8_t* t)
{
    const VectorTable table(t);
    const int32_t w16 = w & ~15, h16 = h & ~15;
    constexpr int32_t kTile = 256;
    for (int32_t ty = 0; ty < h16; ty += kTile) {
        const int32_t ty1 = std::min(h16, ty + kTile);
        for (int32_t tx = 0; tx < w16; tx += kTile) {
            const int32_t tx1 = std::min(w16, tx + kTile);
            for (int32_t y0 = ty; y0 < ty1; y0 += 16) {
                for (int32_t x0 = tx; x0 < tx1; x0 += 16) {
                    __m512i r[16];
                    // Clockwise the rows go in from the bottom, so each column comes out reversed.
                    for (int32_t i = 0; i < 16; ++i) {
                        const __m512i p =
                            _mm512_loadu_si512(from + (clockwise ? y0 + 15 - i : y0 + i) * fromStride + x0);
                        if constexpr (Tone)
                            r[i] = MapVector(p, table);
                        else
                            r[i] = p;
                    }
                    Transpose16(r);
                    for (int32_t c = 0; c < 16; ++c) {
                        uint32_t* out = clockwise ? to + (x0 + c) * toStride + (h - 16 - y0)
                                                  : to + (w - 1 - x0 - c) * toStride + y0;
                        // Whole cache lines go straight to memory: they are not read first.
                        if ((reinterpret_cast<uintptr_t>(out) & 63) == 0)
                            _mm512_stream_si512(reinterpret_cast<__m512i*>(out), r[c]);
                        else
                            _mm512_storeu_si512(out, r[c]);
                    }
                }
            }
        }
    }
    _mm_sfence();
    TurnQuarterPart<Tone>(from, fromStride, to, toStride, w, h, clockwise, w16, w, 0, h, t);
    TurnQuarterPart<Tone>(from, fromStride, to, toStride, w, h, clockwise, 0, w16, h16, h, t);
}

void MapRowsVector(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                   int32_t h, const uint8_t* t)
{
    const VectorTable table(t);
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* in = from + y * fromStride;
        uint32_t* out = to + y * toStride;
        int32_t x = 0;
        for (; x + 16 <= w; x += 16)
            _mm512_storeu_si512(out + x, MapVector(_mm512_loadu_si512(in + x), table));
        for (; x < w; ++x)
            out[x] = Map<true>(in[x], t);
    }
}

template <bool Tone>
void HalfTurnVector(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                    int32_t h, int32_t pairs, const uint8_t* t)
{
    const VectorTable table(t);
    const __m512i reverse = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const auto map = [&](__m512i p) {
        if constexpr (Tone)
            return MapVector(p, table);
        else
            return p;
    };
    HalfTurnRows(from, fromStride, to, toStride, h, pairs,
                 [&](const uint32_t* a, const uint32_t* b, uint32_t* outA, uint32_t* outB, bool same) {
                     // 16 pixels from each end at a time, while the two groups do not overlap.
                     int32_t x = 0;
                     for (; same ? 2 * (x + 16) <= w : x + 16 <= w; x += 16) {
                         const __m512i p = _mm512_loadu_si512(a + x);
                         const __m512i q = _mm512_loadu_si512(b + w - 16 - x);
                         _mm512_storeu_si512(outA + x, map(_mm512_permutexvar_epi32(reverse, q)));
                         _mm512_storeu_si512(outB + w - 16 - x, map(_mm512_permutexvar_epi32(reverse, p)));
                     }
                     SwapMirrored<Tone>(a, b, outA, outB, w, x, same ? (w + 1) / 2 : w, t);
                 });
}

// The loops above, for TurnWith.
struct VectorLoops {
    template <bool Tone> static void Quarter(auto... a) { TurnQuarterVector<Tone>(a...); }
    template <bool Tone> static void Half(auto... a) { HalfTurnVector<Tone>(a...); }
    static void Map(auto... a) { MapRowsVector(a...); }
};

void TurnVector(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                int32_t h, int32_t angle, int32_t pairs, bool tone, const uint8_t* t)
{
    TurnWith<VectorLoops>(from, fromStride, to, toStride, w, h, angle, pairs, tone, t);
    // Clears the upper halves of the vector registers: left set, they slow
    // down every 128-bit vector instruction that runs after the turn, such as
    // the next stretch.
    _mm256_zeroupper();
}

#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

TurnLoop& ActiveLoop()
{
    static TurnLoop loop = BestTurnLoop();
    return loop;
}

// Turns a freshly read source array into `result` (in place when the
// geometry allows it).
void TurnInto(modMixBlt::PixelArray& source, int32_t w, int32_t h, int32_t angle, const ToneTable& tone,
              modMixBlt::PixelArray& result)
{
    if (IsQuarter(angle)) {
        result.resize(source.size());
        TurnPixels(source.data(), result.data(), w, h, angle, tone);
    } else {
        TurnPixels(source.data(), source.data(), w, h, angle, tone);
        result = std::move(source);
    }
}

} // namespace

bool TurnLoopOffered(TurnLoop loop)
{
    switch (loop) {
    case TurnLoop::Plain:
        return true;
#if TURN_VECTOR
    case TurnLoop::Avx2:
        return __builtin_cpu_supports("avx2");
    case TurnLoop::Vbmi:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
#endif
    default:
        return false;
    }
}

TurnLoop BestTurnLoop()
{
    for (const TurnLoop loop : {TurnLoop::Vbmi, TurnLoop::Avx2})
        if (TurnLoopOffered(loop))
            return loop;
    return TurnLoop::Plain;
}

TurnLoop UseTurnLoop(TurnLoop loop)
{
    const TurnLoop before = ActiveLoop();
    ActiveLoop() = TurnLoopOffered(loop) ? loop : BestTurnLoop();
    return before;
}

namespace {

// One band of a turn through the active loop (see TurnPlain).
void TurnBand(TurnLoop loop, const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride,
              int32_t w, int32_t h, int32_t angle, int32_t pairs, const ToneTable& tone)
{
#if TURN_VECTOR
    if (loop == TurnLoop::Vbmi) {
        TurnVector(from, fromStride, to, toStride, w, h, angle, pairs, tone.active, tone.entry);
        return;
    }
    if (loop == TurnLoop::Avx2) {
        TurnAvx2(from, fromStride, to, toStride, w, h, angle, pairs, tone.active, tone.entry);
        return;
    }
#endif
    if (tone.active)
        TurnPlain<true>(from, fromStride, to, toStride, w, h, angle, pairs, tone.entry);
    else
        TurnPlain<false>(from, fromStride, to, toStride, w, h, angle, pairs, tone.entry);
}

// Start of band b of n over `count` lines, on a multiple of 16 lines (the
// vector loops' squares) except at the end.
int32_t BandStart(int32_t b, int32_t n, int32_t count)
{
    return b >= n ? count : std::min(count, int32_t(int64_t(count) * b / n) & ~15);
}

} // namespace

void TurnRowsInBands(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
                     int32_t h, int32_t angle, const ToneTable& tone, int32_t bands)
{
    const TurnLoop loop = ActiveLoop();
    // Quarter turns split the source's columns: each band writes rows of its
    // own. Half turns split the pairs of rows that change places, which keeps
    // turning in place right; without a turn the rows are split.
    const int32_t lines = IsQuarter(angle) ? w : angle == 180 ? (h + 1) / 2 : h;
    bands = std::clamp(bands, 1, std::max(1, lines / 16));
    sys::RunInParallel(bands, [&](int32_t b) {
        const int32_t a = BandStart(b, bands, lines), e = BandStart(b + 1, bands, lines);
        if (a >= e)
            return;
        if (angle == 90)
            TurnBand(loop, from + a, fromStride, to + a * toStride, toStride, e - a, h, angle, 0, tone);
        else if (angle == 270)
            TurnBand(loop, from + a, fromStride, to + (w - e) * toStride, toStride, e - a, h, angle, 0, tone);
        else if (angle == 180)
            TurnBand(loop, from + a * fromStride, fromStride, to + a * toStride, toStride, w, h - 2 * a, angle,
                     e - a, tone);
        else
            TurnBand(loop, from + a * fromStride, fromStride, to + a * toStride, toStride, w, e - a, angle, 0,
                     tone);
    });
}

void TurnRows(const uint32_t* from, ptrdiff_t fromStride, uint32_t* to, ptrdiff_t toStride, int32_t w,
              int32_t h, int32_t angle, const ToneTable& tone)
{
    // A large picture is turned on every core: the curve's lookups keep a
    // core busy longer than the memory takes.
    constexpr int64_t kBandPixels = int64_t(1) << 19;
    const int64_t pixels = int64_t(w) * h;
    TurnRowsInBands(from, fromStride, to, toStride, w, h, angle, tone,
                    int32_t(std::min<int64_t>(sys::ParallelParts(8), pixels / kBandPixels)));
}

void TurnPixels(const uint32_t* from, uint32_t* to, int32_t w, int32_t h, int32_t angle,
                const ToneTable& tone)
{
    if (w < 1 || h < 1 || !from || !to)
        return;
    // Arrays hold their rows bottom-up.
    const ptrdiff_t rw = IsQuarter(angle) ? h : w, rh = IsQuarter(angle) ? w : h;
    TurnRows(from + ptrdiff_t(h - 1) * w, -ptrdiff_t(w), to + (rh - 1) * rw, -rw, w, h, angle, tone);
}

bool ReadTurned(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle, const ToneTable& tone,
                modMixBlt::PixelArray& result)
{
    modMixBlt::PixelArray source;
    BITMAPINFO header;
    int32_t last = 0;
    if (!SurfaceSizeAllowed(w, h) || modMixBlt::ReadDIBPixels(dc, x, y, w, h, source, header, last) < h)
        return false;
    TurnInto(source, w, h, angle, tone, result);
    return true;
}

void WriteTurned(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle,
                 const modMixBlt::PixelArray& result)
{
    const int32_t rw = IsQuarter(angle) ? h : w;
    const int32_t rh = IsQuarter(angle) ? w : h;
    modMixBlt::WriteDIBPixels(dc, x, y, rw, rh, result, modMixBlt::pixels::MakeHeader(rw, rh));
}

void WriteTurnedFrom(const gdi::ConstPixelRows& from, int32_t angle, const ToneTable& tone, HDC dc, int32_t x,
                     int32_t y)
{
    const int32_t w = from.Width(), h = from.Height();
    const int32_t rw = IsQuarter(angle) ? h : w, rh = IsQuarter(angle) ? w : h;
    if (const gdi::PixelRows to(dc, RECT{x, y, int32_t(std::min<int64_t>(INT32_MAX, int64_t(x) + rw)),
                                         int32_t(std::min<int64_t>(INT32_MAX, int64_t(y) + rh))});
        to) {
        TurnRows(from.Row(0), from.Stride(), to.Row(0), to.Stride(), w, h, angle, tone);
        return;
    }
    // Partly off the surface or cut by the clip: through an array, which is clipped on writing.
    modMixBlt::PixelArray result(size_t(w) * size_t(h));
    TurnRows(from.Row(0), from.Stride(), result.data() + ptrdiff_t(rh - 1) * rw, -ptrdiff_t(rw), w, h, angle,
             tone);
    WriteTurned(dc, x, y, w, h, angle, result);
}

} // namespace detail

bool TurnPicture(gdi::FullSizePicture& picture, int32_t angle, const CGradation* gradation)
{
    const detail::ToneTable tone = detail::BuildToneTable(gradation);
    if ((!tone.active && angle == 0) || !picture)
        return true;
    const int32_t w = picture.Width(), h = picture.Height();
    if (!IsQuarter(angle)) {
        detail::TurnRows(picture.Row(0), picture.Stride(), picture.Row(0), picture.Stride(), w, h, angle,
                         tone);
        return true;
    }
    gdi::FullSizePicture turned = gdi::FullSizePicture::Blank(h, w);
    if (!turned)
        return false;
    detail::TurnRows(picture.Row(0), picture.Stride(), turned.Row(0), turned.Stride(), w, h, angle, tone);
    picture = std::move(turned);
    return true;
}

int32_t StretchTurnBlt(HDC srcDC, int32_t angle, const CGradation* gradation, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, HDC destDC, int32_t dx, int32_t dy, int32_t dw, int32_t dh)
{
    const detail::ToneTable tone = detail::BuildToneTable(gradation);
    if (const int32_t status = detail::DeviceStatus(srcDC); status != 0)
        return status;
    // No picture can be made of an empty, negative or oversized size.
    if (!SurfaceSizeAllowed(dw, dh) || sw < 1 || sh < 1)
        return -1;

    if (sw == dw && sh == dh) {
        // Straight from the source's rows when it lies wholly on its surface.
        if (const gdi::ConstPixelRows from(srcDC, detail::AreaOf(sx, sy, sw, sh)); from) {
            detail::WriteTurnedFrom(from, angle, tone, destDC, dx, dy);
            return 0;
        }
        // Not wholly on its surface: through an array read from the context.
        modMixBlt::PixelArray source;
        BITMAPINFO header;
        int32_t last = 0;
        if (modMixBlt::ReadDIBPixels(srcDC, sx, sy, dw, dh, source, header, last) < dh)
            return -1;
        modMixBlt::PixelArray result;
        detail::TurnInto(source, dw, dh, angle, tone, result);
        detail::WriteTurned(destDC, dx, dy, dw, dh, angle, result);
        return 0;
    }
    // Stretched, then turned straight from the stretched rows.
    if (const gdi::ConstPixelRows from = gdi::StretchedRows(srcDC, detail::AreaOf(sx, sy, sw, sh), dw, dh);
        from) {
        detail::WriteTurnedFrom(from, angle, tone, destDC, dx, dy);
        return 0;
    }
    // Not wholly on its surface: stretched into a surface of its own first.
    HDC mem = CreateCompatibleDC(srcDC);
    HBITMAP bitmap = mem ? CreateCompatibleBitmap(srcDC, dw, dh) : nullptr;
    HGDIOBJ previous = bitmap ? SelectObject(mem, bitmap) : nullptr;
    bool ok = false;
    if (previous) {
        SetStretchBltMode(mem, HALFTONE);
        if (StretchBlt(mem, 0, 0, dw, dh, srcDC, sx, sy, sw, sh, SRCCOPY))
            if (const gdi::ConstPixelRows from(mem, detail::AreaOf(0, 0, dw, dh)); from) {
                detail::WriteTurnedFrom(from, angle, tone, destDC, dx, dy);
                ok = true;
            }
        SelectObject(mem, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (mem)
        DeleteDC(mem);
    return ok ? 0 : -1;
}

} // namespace modTurn90
