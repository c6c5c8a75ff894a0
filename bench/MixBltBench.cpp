// Full-screen compositing of modMixBlt against a plain copy of the same bytes.
#include "BenchRatios.h"
#include "gfx/modMixBlt.h"
#include "gfx/modMixBltPixels.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

using namespace gdi;

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;
// One 32-bit frame, 1920 x 1080 x 4 = 8,294,400 bytes. The cast comes first so that the whole
// product is computed in 64 bits.
constexpr int64_t kBytes = int64_t(kW) * kH * 4;

// A memory context with its own full-screen bitmap and a busy picture.
struct Screen {
    HDC dc;
    HBITMAP bitmap;
    explicit Screen(uint32_t seed)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kW, kH);
        SelectObject(dc, bitmap);
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bitmap->image.scanLine(y));
            // The seed makes the pictures differ: at x = 1, y = 0, seed 3 gives 7 x 3 = 21, so
            // 0xFF000015, and seed 5 gives 0xFF000023. The top byte stays 0xFF throughout.
            for (int x = 0; x < kW; ++x)
                row[x] = 0xFF000000u | ((uint32_t(x * 7 + y) * seed) & 0xFFFFFFu);
        }
    }
    ~Screen()
    {
        // The context goes first, as GDI does not delete a bitmap that is still selected into one.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

void Done(benchmark::State& state)
{
    // Counts one destination frame per iteration, however many sources a blend reads, so the
    // throughput figures compare directly with the plain copy's.
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(kW) * kH, 0x12345678u), to(size_t(kW) * kH, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size_t(kBytes));
        // Together with the clobber below, this makes the compiler treat the copied bytes as read;
        // otherwise it could drop the copy, as nothing else uses them.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Done(state);
}

void BM_AlphaBlendBlt(benchmark::State& state)
{
    Screen dst(3), src(5);
    for (auto _ : state)
        modMixBlt::AlphaBlendBlt(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, 100);
    Done(state);
}

void BM_AlphaMixBlt(benchmark::State& state)
{
    Screen dst(3), a(5), b(11);
    for (auto _ : state)
        modMixBlt::AlphaMixBlt(dst.dc, 0, 0, kW, kH, a.dc, 0, 0, b.dc, 0, 0, 100);
    Done(state);
}

void BM_MaskMixBlt(benchmark::State& state)
{
    Screen dst(3), src(5), mask(13);
    // The usual use: the destination is also the background.
    for (auto _ : state)
        modMixBlt::MaskMixBlt(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, dst.dc, 0, 0, mask.dc, 0, 0);
    Done(state);
}

void BM_ColorMixBlt(benchmark::State& state)
{
    Screen dst(3);
    for (auto _ : state)
        modMixBlt::ColorMixBlt(dst.dc, 0, 0, kW, kH, dst.dc, 0, 0, 0x00FF00, 200);
    Done(state);
}

void BM_DrawShadow(benchmark::State& state)
{
    Screen dst(3);
    // The argument is part of the run's name: 1 gives "BM_DrawShadow/1" (vertical), 0 gives
    // "BM_DrawShadow/0".
    const bool vertical = state.range(0) != 0;
    for (auto _ : state)
        modMixBlt::DrawShadow(dst.dc, 0, 0, kW, kH, dst.dc, 0, 0, vertical, 75, false, false, false, false,
                              false);
    Done(state);
}

// The pixel loops alone, on arrays already read.
void BM_MixByMaskLoop(benchmark::State& state)
{
    std::vector<uint32_t> a(size_t(kW) * kH, 0xFF806040u), b(a.size(), 0xFF102030u), m(a.size(), 0x80u);
    for (auto _ : state) {
        modMixBlt::pixels::MixByMask(a.data(), b.data(), m.data(), a.size());
        benchmark::ClobberMemory();
    }
    Done(state);
}

void BM_MixWithColorLoop(benchmark::State& state)
{
    std::vector<uint32_t> a(size_t(kW) * kH, 0xFF806040u);
    for (auto _ : state) {
        modMixBlt::pixels::MixWithColor(a.data(), a.size(), modMixBlt::pixels::ComponentsOf(0x00FF00), 200);
        benchmark::ClobberMemory();
    }
    Done(state);
}

// Runs during static initialisation, so the lines are there before main prints the table. The
// names must match the run names exactly, argument included; a name with neither a time nor an
// error leaves its line out. The 0 is a fixed peer time, read only when the peer's name is empty.
// With a copy at 500 and a blend at 1500 microseconds, the line shows 3.00 against the limit of
// 4.00.
const bool registered =
    benchratios::Add({"AlphaBlendBlt 1920 x 1080 / memcpy", "BM_AlphaBlendBlt", "BM_Memcpy", 0, 4.00}) &&
    benchratios::Add({"AlphaMixBlt 1920 x 1080 / memcpy", "BM_AlphaMixBlt", "BM_Memcpy", 0, 4.00}) &&
    benchratios::Add({"MaskMixBlt 1920 x 1080 / memcpy", "BM_MaskMixBlt", "BM_Memcpy", 0, 4.00}) &&
    benchratios::Add({"ColorMixBlt 1920 x 1080 / memcpy", "BM_ColorMixBlt", "BM_Memcpy", 0, 4.00}) &&
    benchratios::Add({"DrawShadow vertical 1920 x 1080 / memcpy", "BM_DrawShadow/1", "BM_Memcpy", 0, 4.00}) &&
    benchratios::Add({"DrawShadow horizontal 1920 x 1080 / memcpy", "BM_DrawShadow/0", "BM_Memcpy", 0, 4.00});

} // namespace

// The table divides the times as reported, each in its own unit, so a blend and this peer must
// keep the same unit or their ratio is off by a factor of 1000.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaBlendBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaMixBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskMixBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorMixBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawShadow)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
// This loop and the next have no line in the ratio table; their times appear only in the console
// report.
BENCHMARK(BM_MixByMaskLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixWithColorLoop)->Unit(benchmark::kMicrosecond);
