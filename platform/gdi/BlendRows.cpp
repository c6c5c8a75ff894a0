// The constant-opacity blend loop: a plain loop, and vector loops for SSE2
// (every x86-64), AVX2 and AVX-512 (picked at run time). A vector loop widens each
// byte to a 16-bit lane: in * a + out * (255 - a) is at most 65025, and with
// 128 added the rounded quotient (t + (t >> 8)) >> 8 stays below 65536.
#include "platform/gdi/BlendRows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BLEND_X86 1
#else
#define BLEND_X86 0
#endif
// The AVX2 and AVX-512 loops are built through GCC's target pragma.
#if BLEND_X86 && !defined(__clang__)
#define BLEND_AVX2 1
#else
#define BLEND_AVX2 0
#endif

namespace gdi {

namespace {

void BlendPlain(uint32_t* out, const uint32_t* in, size_t from, size_t n, uint32_t constant)
{
    const uint32_t inverse = 255 - constant;
    for (size_t i = from; i < n; ++i) {
        uint32_t result = kOpaque;
        for (int shift = 0; shift <= 16; shift += 8)
            result |=
                RoundDiv255(((in[i] >> shift) & 0xFFu) * constant + ((out[i] >> shift) & 0xFFu) * inverse)
                << shift;
        out[i] = result;
    }
}

#if BLEND_X86

void BlendSse2(uint32_t* out, const uint32_t* in, size_t n, uint32_t constant)
{
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i a = _mm_set1_epi16(int16_t(constant)), ia = _mm_set1_epi16(int16_t(255 - constant));
    const __m128i opaque = _mm_set1_epi32(int32_t(kOpaque));
    auto lanes = [&](__m128i s, __m128i d) {
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = lanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = lanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    BlendPlain(out, in, i, n, constant);
}

#if BLEND_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

// One multiply-add per lane: the bytes of source and destination are
// interleaved as signed values p - 128 and the opacities as the unsigned pair
// a, 255 - a, which gives in * a + out * (255 - a) - 32640, within
// -32640..32385; adding 32768 gives the sum plus the 128 of the rounding.
inline __m256i RoundLanesAvx2(__m256i pairs, __m256i weights, __m256i back)
{
    const __m256i t = _mm256_add_epi16(_mm256_maddubs_epi16(weights, pairs), back);
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

void BlendAvx2(uint32_t* out, const uint32_t* in, size_t n, uint32_t constant)
{
    const __m256i bias = _mm256_set1_epi8(int8_t(0x80)), back = _mm256_set1_epi16(int16_t(0x8000));
    const __m256i weights = _mm256_set1_epi16(int16_t(constant | ((255 - constant) << 8)));
    const __m256i opaque = _mm256_set1_epi32(int32_t(kOpaque));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), bias);
        const __m256i d =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i)), bias);
        // Unpacking and packing both work within 128-bit halves, so the pixels keep their places.
        const __m256i lo = RoundLanesAvx2(_mm256_unpacklo_epi8(s, d), weights, back);
        const __m256i hi = RoundLanesAvx2(_mm256_unpackhi_epi8(s, d), weights, back);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    BlendPlain(out, in, i, n, constant);
}

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")

// The AVX2 loop's arithmetic on sixteen pixels at once; the last few of a
// row are read and written through a mask.
inline __m512i RoundLanesAvx512(__m512i pairs, __m512i weights, __m512i back)
{
    const __m512i t = _mm512_add_epi16(_mm512_maddubs_epi16(weights, pairs), back);
    return _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
}

void BlendAvx512(uint32_t* out, const uint32_t* in, size_t n, uint32_t constant)
{
    const __m512i bias = _mm512_set1_epi8(int8_t(0x80)), back = _mm512_set1_epi16(int16_t(0x8000));
    const __m512i weights = _mm512_set1_epi16(int16_t(constant | ((255 - constant) << 8)));
    const __m512i opaque = _mm512_set1_epi32(int32_t(kOpaque));
    const auto blend = [&](__m512i in16, __m512i out16) {
        const __m512i s = _mm512_xor_si512(in16, bias), d = _mm512_xor_si512(out16, bias);
        const __m512i lo = RoundLanesAvx512(_mm512_unpacklo_epi8(s, d), weights, back);
        const __m512i hi = RoundLanesAvx512(_mm512_unpackhi_epi8(s, d), weights, back);
        return _mm512_or_si512(_mm512_packus_epi16(lo, hi), opaque);
    };
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(out + i, blend(_mm512_loadu_si512(in + i), _mm512_loadu_si512(out + i)));
    // A masked store costs some processors many times a whole one: the tail alone.
    if (i < n) {
        const __mmask16 lanes = __mmask16((1u << (n - i)) - 1);
        _mm512_mask_storeu_epi32(
            out + i, lanes,
            blend(_mm512_maskz_loadu_epi32(lanes, in + i), _mm512_maskz_loadu_epi32(lanes, out + i)));
    }
}

#pragma GCC pop_options
#endif

#endif

BlendLoop& ActiveLoop()
{
    static BlendLoop loop = BestBlendLoop();
    return loop;
}

} // namespace

BlendLoop BestBlendLoop()
{
#if BLEND_X86
    if (BLEND_AVX2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return BlendLoop::Avx512;
    return BLEND_AVX2 && __builtin_cpu_supports("avx2") ? BlendLoop::Avx2 : BlendLoop::Sse2;
#else
    return BlendLoop::Plain;
#endif
}

BlendLoop UseBlendLoop(BlendLoop loop)
{
    const BlendLoop before = ActiveLoop();
    // No wider loop than the processor has.
    if (loop > BestBlendLoop())
        loop = BestBlendLoop();
#if !BLEND_X86
    loop = BlendLoop::Plain;
#endif
    ActiveLoop() = loop;
    return before;
}

void BlendRowConstant(uint32_t* out, const uint32_t* in, size_t n, uint8_t constant)
{
#if BLEND_AVX2
    if (ActiveLoop() == BlendLoop::Avx512)
        return BlendAvx512(out, in, n, constant);
    if (ActiveLoop() == BlendLoop::Avx2)
        return BlendAvx2(out, in, n, constant);
#endif
#if BLEND_X86
    if (ActiveLoop() != BlendLoop::Plain)
        return BlendSse2(out, in, n, constant);
#endif
    BlendPlain(out, in, 0, n, constant);
}

} // namespace gdi
