// The mixing and scaling loops of modMixBlt on runs of pixels: a plain loop,
// and vector loops for SSE2 (every x86-64) and AVX2 (picked at run time).
//
// The vector loops widen each colour byte to a 16-bit lane: a byte times a
// weight, or the sum first * w + second * (255 - w), is at most 65025 and
// fits; x / 255 with the remainder dropped is (x * 0x8081) >> 23 for every
// 16-bit x, that is the high half of a 16-bit product shifted by 7.
#include "gfx/modMixBltPixels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MIXBLT_X86 1
#else
#define MIXBLT_X86 0
#endif
// The AVX2 loops are built through GCC's target pragma.
#if MIXBLT_X86 && !defined(__clang__)
#define MIXBLT_AVX2 1
#else
#define MIXBLT_AVX2 0
#endif

namespace modMixBlt::pixels {

namespace {

constexpr uint32_t kColourBytes = 0x00FFFFFFu;

// ---------------------------------------------------------------- the plain loops

inline uint32_t WeightOf(const MixRun& how, size_t i)
{
    switch (how.weight) {
    case Weight::Alpha:
        return how.alpha;
    case Weight::Mask:
        return how.mask[i] & 0xFFu;
    case Weight::MaskAlpha:
        return DivBy255((how.mask[i] & 0xFFu) * how.alpha);
    case Weight::InvMaskAlpha:
        return DivBy255((255u - (how.mask[i] & 0xFFu)) * how.alpha);
    }
    return 0;
}

inline uint32_t MixPixel(uint32_t a, uint32_t b, uint32_t w, uint32_t keep, uint32_t set)
{
    const uint32_t iw = 255 - w;
    uint32_t out = (a & keep) | set;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= DivBy255(((a >> shift) & 0xFFu) * w + ((b >> shift) & 0xFFu) * iw) << shift;
    return out;
}

inline uint32_t ScalePixel(uint32_t a, uint32_t w, uint32_t keep, uint32_t set)
{
    uint32_t out = (a & keep) | set;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= DivBy255(((a >> shift) & 0xFFu) * w) << shift;
    return out;
}

void MixPlain(uint32_t* out, const uint32_t* first, size_t from, size_t n, const MixRun& how)
{
    for (size_t i = from; i < n; ++i) {
        const uint32_t b = how.second ? how.second[i] : how.color;
        out[i] = MixPixel(first[i], b, WeightOf(how, i), how.keep, how.set);
    }
}

void ScalePlain(uint32_t* out, const uint32_t* in, size_t from, size_t n, const ScaleRun& how)
{
    for (size_t i = from; i < n; ++i)
        out[i] = ScalePixel(in[i], how.weights ? how.weights[i] : how.weight, how.keep, how.set);
}

#if MIXBLT_X86

// ---------------------------------------------------------------- SSE2, four pixels at a time

namespace sse2 {

struct Consts {
    Consts()
        : zero(_mm_setzero_si128()), c255(_mm_set1_epi16(255)), recip(_mm_set1_epi16(int16_t(0x8081))),
          byte(_mm_set1_epi32(0xFF)), colour(_mm_set1_epi32(int32_t(kColourBytes)))
    {
    }
    __m128i zero, c255, recip, byte, colour;
};

// x / 255 in each 16-bit lane, remainder dropped.
inline __m128i Div255(__m128i x, const Consts& k)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(x, k.recip), 7);
}

// Per-pixel weights (one per 32-bit lane, 0..255) spread over the four
// 16-bit channel lanes of the low and the high two pixels.
inline void Spread(__m128i w32, __m128i& lo, __m128i& hi)
{
    const __m128i both = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
    lo = _mm_unpacklo_epi32(both, both);
    hi = _mm_unpackhi_epi32(both, both);
}

inline __m128i Load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <Weight W, bool Colour> void Mix(uint32_t* out, const uint32_t* first, size_t n, const MixRun& how)
{
    const Consts k;
    const __m128i alpha = _mm_set1_epi16(int16_t(how.alpha));
    const __m128i keep = _mm_set1_epi32(int32_t(how.keep)), set = _mm_set1_epi32(int32_t(how.set));
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(how.color)), k.zero);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = Load(first + i);
        __m128i wlo = alpha, whi = alpha;
        if constexpr (W != Weight::Alpha) {
            __m128i m = _mm_and_si128(Load(how.mask + i), k.byte);
            if constexpr (W == Weight::InvMaskAlpha)
                m = _mm_sub_epi32(k.byte, m);
            if constexpr (W == Weight::MaskAlpha || W == Weight::InvMaskAlpha)
                m = Div255(_mm_mullo_epi16(m, alpha), k);
            Spread(m, wlo, whi);
        }
        __m128i blo = colour, bhi = colour;
        if constexpr (!Colour) {
            const __m128i b = Load(how.second + i);
            blo = _mm_unpacklo_epi8(b, k.zero);
            bhi = _mm_unpackhi_epi8(b, k.zero);
        }
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, k.zero), wlo),
                                         _mm_mullo_epi16(blo, _mm_sub_epi16(k.c255, wlo)));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, k.zero), whi),
                                         _mm_mullo_epi16(bhi, _mm_sub_epi16(k.c255, whi)));
        const __m128i mixed = _mm_packus_epi16(Div255(lo, k), Div255(hi, k));
        const __m128i result =
            _mm_or_si128(_mm_and_si128(mixed, k.colour), _mm_or_si128(_mm_and_si128(a, keep), set));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    }
    MixPlain(out, first, i, n, how);
}

void Scale(uint32_t* out, const uint32_t* in, size_t n, const ScaleRun& how)
{
    const Consts k;
    const __m128i keep = _mm_set1_epi32(int32_t(how.keep)), set = _mm_set1_epi32(int32_t(how.set));
    const __m128i one = _mm_set1_epi16(int16_t(how.weight));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = Load(in + i);
        __m128i wlo = one, whi = one;
        if (how.weights) {
            int32_t four;
            __builtin_memcpy(&four, how.weights + i, 4);
            const __m128i w8 = _mm_cvtsi32_si128(four);
            Spread(_mm_unpacklo_epi16(_mm_unpacklo_epi8(w8, k.zero), k.zero), wlo, whi);
        }
        const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(a, k.zero), wlo), k);
        const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(a, k.zero), whi), k);
        const __m128i result = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), k.colour),
                                            _mm_or_si128(_mm_and_si128(a, keep), set));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    }
    ScalePlain(out, in, i, n, how);
}

} // namespace sse2

// ---------------------------------------------------------------- AVX2, eight pixels at a time

#if MIXBLT_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

namespace avx2 {

struct Consts {
    Consts()
        : zero(_mm256_setzero_si256()), recip(_mm256_set1_epi16(int16_t(0x8081))),
          byte(_mm256_set1_epi32(0xFF))
    {
    }
    __m256i zero, recip, byte;
};

inline __m256i Div255(__m256i x, const Consts& k)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, k.recip), 7);
}

inline __m256i Load(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// AVX2 mixes with one multiply-add per lane: the bytes of first and second
// are interleaved as signed values p - 128, the weights as the unsigned pair
// w, 255 - w, so that a lane gets first * w + second * (255 - w) - 255 * 128,
// which lies within -32640..32385; adding 32640 back gives 0..65025.
template <Weight W, bool Colour> void Mix(uint32_t* out, const uint32_t* first, size_t n, const MixRun& how)
{
    const Consts k;
    const __m256i bias = _mm256_set1_epi8(int8_t(0x80)), back = _mm256_set1_epi16(32640);
    const __m256i alpha = _mm256_set1_epi16(int16_t(how.alpha));
    // Turns w into w, 255 - w in each pair of bytes.
    const __m256i pairs = _mm256_set1_epi16(int16_t(0xFF00));
    // The weight in byte 0 of each pixel, spread over the eight bytes of its
    // four channel pairs: pixels 0 and 1 of each 128-bit half, and 2 and 3.
    const __m256i spreadLo = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0,
                                              0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4);
    const __m256i spreadHi = _mm256_setr_epi8(8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 12, 12, 12, 12, 8, 8, 8,
                                              8, 8, 8, 8, 8, 12, 12, 12, 12, 12, 12, 12, 12);
    // The fourth byte from first, or `set` (keep is all or nothing).
    const bool keepFirst = how.keep != 0;
    const __m256i set = _mm256_set1_epi32(int32_t(how.set)), fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i colour = _mm256_xor_si256(_mm256_set1_epi32(int32_t(how.color)), bias);
    const __m256i constantWeights =
        _mm256_xor_si256(_mm256_set1_epi8(int8_t(how.alpha)), pairs); // Weight::Alpha
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = Load(first + i);
        __m256i wlo = constantWeights, whi = constantWeights;
        if constexpr (W != Weight::Alpha) {
            __m256i m = Load(how.mask + i);
            if constexpr (W == Weight::MaskAlpha || W == Weight::InvMaskAlpha) {
                m = _mm256_and_si256(m, k.byte);
                if constexpr (W == Weight::InvMaskAlpha)
                    m = _mm256_sub_epi32(k.byte, m);
                m = Div255(_mm256_mullo_epi16(m, alpha), k);
            }
            wlo = _mm256_xor_si256(_mm256_shuffle_epi8(m, spreadLo), pairs);
            whi = _mm256_xor_si256(_mm256_shuffle_epi8(m, spreadHi), pairs);
        }
        const __m256i sa = _mm256_xor_si256(a, bias);
        __m256i sb = colour;
        if constexpr (!Colour)
            sb = _mm256_xor_si256(Load(how.second + i), bias);
        const __m256i lo = _mm256_add_epi16(_mm256_maddubs_epi16(wlo, _mm256_unpacklo_epi8(sa, sb)), back);
        const __m256i hi = _mm256_add_epi16(_mm256_maddubs_epi16(whi, _mm256_unpackhi_epi8(sa, sb)), back);
        const __m256i mixed = _mm256_packus_epi16(Div255(lo, k), Div255(hi, k));
        const __m256i result = _mm256_blendv_epi8(mixed, keepFirst ? a : set, fourth);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    // Leave no upper halves in use for the SSE code that follows (the tail
    // call below would otherwise skip it).
    _mm256_zeroupper();
    MixPlain(out, first, i, n, how);
}

void Scale(uint32_t* out, const uint32_t* in, size_t n, const ScaleRun& how)
{
    const Consts k;
    // The fourth byte from first, or `set` (keep is all or nothing).
    const bool keepFirst = how.keep != 0;
    const __m256i set = _mm256_set1_epi32(int32_t(how.set)), fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i one = _mm256_set1_epi16(int16_t(how.weight));
    // The weights of pixels 0, 1 (and 2, 3) of each 128-bit half, each
    // widened to the four 16-bit lanes of its channels.
    constexpr char z = char(0x80);
    const __m256i spreadLo = _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z, 4, z, 4, z, 4,
                                              z, 4, z, 5, z, 5, z, 5, z, 5, z);
    const __m256i spreadHi = _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z, 6, z, 6, z, 6,
                                              z, 6, z, 7, z, 7, z, 7, z, 7, z);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = Load(in + i);
        __m256i wlo = one, whi = one;
        if (how.weights) {
            int64_t eight;
            __builtin_memcpy(&eight, how.weights + i, 8);
            const __m256i w8 = _mm256_set1_epi64x(eight);
            wlo = _mm256_shuffle_epi8(w8, spreadLo);
            whi = _mm256_shuffle_epi8(w8, spreadHi);
        }
        const __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, k.zero), wlo), k);
        const __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, k.zero), whi), k);
        const __m256i result = _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), keepFirst ? a : set, fourth);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    ScalePlain(out, in, i, n, how);
}

} // namespace avx2

#pragma GCC pop_options
#endif

#endif

// The instruction set the loops use; set once, changeable for tests.
LoopKind& ActiveKind()
{
    static LoopKind kind = BestLoopKind();
    return kind;
}

} // namespace

LoopKind BestLoopKind()
{
#if MIXBLT_X86
    return MIXBLT_AVX2 && __builtin_cpu_supports("avx2") ? LoopKind::Avx2 : LoopKind::Sse2;
#else
    return LoopKind::Plain;
#endif
}

LoopKind UseLoopKind(LoopKind kind)
{
    const LoopKind before = ActiveKind();
    if (kind == LoopKind::Avx2 && BestLoopKind() != LoopKind::Avx2)
        kind = BestLoopKind();
#if !MIXBLT_X86
    kind = LoopKind::Plain;
#endif
    ActiveKind() = kind;
    return before;
}

void MixSpan(uint32_t* out, const uint32_t* first, size_t n, const MixRun& how)
{
#if MIXBLT_X86
    const LoopKind kind = ActiveKind();
    if (kind != LoopKind::Plain) {
        auto run = [&]<Weight W>() {
#if MIXBLT_AVX2
            if (kind == LoopKind::Avx2)
                return how.second ? avx2::Mix<W, false>(out, first, n, how)
                                  : avx2::Mix<W, true>(out, first, n, how);
#endif
            return how.second ? sse2::Mix<W, false>(out, first, n, how)
                              : sse2::Mix<W, true>(out, first, n, how);
        };
        switch (how.weight) {
        case Weight::Alpha:
            return run.operator()<Weight::Alpha>();
        case Weight::Mask:
            return run.operator()<Weight::Mask>();
        case Weight::MaskAlpha:
            return run.operator()<Weight::MaskAlpha>();
        case Weight::InvMaskAlpha:
            return run.operator()<Weight::InvMaskAlpha>();
        }
    }
#endif
    MixPlain(out, first, 0, n, how);
}

void ScaleSpan(uint32_t* out, const uint32_t* in, size_t n, const ScaleRun& how)
{
#if MIXBLT_AVX2
    if (ActiveKind() == LoopKind::Avx2)
        return avx2::Scale(out, in, n, how);
#endif
#if MIXBLT_X86
    if (ActiveKind() != LoopKind::Plain)
        return sse2::Scale(out, in, n, how);
#endif
    ScalePlain(out, in, 0, n, how);
}

} // namespace modMixBlt::pixels
