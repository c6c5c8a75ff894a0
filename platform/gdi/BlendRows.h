#pragma once
// The pixel loop of a blend with one constant opacity.

#include <cstddef>
#include <cstdint>

namespace gdi {

// The fourth byte of an opaque pixel.
constexpr uint32_t kOpaque = 0xFF000000u;

// v / 255 rounded to the nearest whole number, exact for v in 0..65025.
inline uint32_t RoundDiv255(uint32_t v)
{
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// out[i] = in[i] * a + out[i] * (1 - a) per colour channel with a = constant / 255,
// rounded to the nearest whole number; the fourth byte becomes FF.
void BlendRowConstant(uint32_t* out, const uint32_t* in, size_t n, uint8_t constant);

// The instruction set of the loop, narrowest first: the best the processor
// has, unless a test picks another (it returns the one used before).
enum class BlendLoop : uint8_t { Plain, Sse2, Avx2, Avx512 };
BlendLoop BestBlendLoop();
BlendLoop UseBlendLoop(BlendLoop loop);

} // namespace gdi
