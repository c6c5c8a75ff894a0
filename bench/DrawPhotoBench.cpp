// Drawing a 6000 x 4000 photo into a 1920 x 1080 screen: turned by 90 degrees
// with cut margins and a tone curve, the same with a turned cut frame, the
// unturned fast path, and a plain halftone stretch of the same picture for
// comparison.
#include "BenchRatios.h"
#include "core/CGradation.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modAlsoInViewerDrawPhoto.h"

#include <benchmark/benchmark.h>

using namespace gdi;

namespace {

constexpr int kW = 6000;
constexpr int kH = 4000;
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
// Taken off each of the four sides when a case asks for cut margins.
constexpr int kCut = 120;

// A photo surface with a busy picture.
struct PhotoSurface {
    COffScreenDC dc;
    PhotoSurface()
    {
        dc.Create(nullptr, kW, kH);
        BITMAPINFO info;
        info.bmiHeader.biWidth = kW;
        // The negative height marks the rows as top-down, so row 0 of the buffer is the top line
        // of the picture.
        info.bmiHeader.biHeight = -kH;
        std::vector<uint32_t> pixels(size_t(kW) * kH);
        // The multiplication wraps in 32 bits and scatters neighbouring values, so adjacent pixels
        // differ strongly; the mask keeps the 24 colour bits.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                pixels[size_t(y) * kW + size_t(x)] = ((uint32_t(x * 13 + y * 7) * 2654435761u) & 0xFFFFFFu);
        SetDIBitsToDevice(dc.hdc(), 0, 0, kW, kH, 0, 0, 0, kH, pixels.data(), &info, DIB_RGB_COLORS);
    }
};

// Built on the first call and then shared by the cases, which call this before their timed loop so
// that filling 24 million pixels is not measured.
PhotoSurface& Photo()
{
    static PhotoSurface photo;
    return photo;
}

// The DC is declared before the bitmap because the bitmap is created from it. On destruction the
// DC goes first, since GDI does not delete a bitmap that is still selected into a DC.
struct Screen {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kScreenW, kScreenH);
    Screen() { SelectObject(dc, bitmap); }
    ~Screen()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// A flattened tone curve: 0 becomes 20, 128 becomes 116 and 255 becomes 211, so no value leaves
// the byte range.
CGradation Curve()
{
    CGradation curve;
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, 20 + i * 3 / 4);
    return curve;
}

// Counts source pixels, 24 million per iteration, not the screen pixels drawn, so the cases' rates
// share one base.
void Done(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void DrawPhotoCase(benchmark::State& state, int arc, bool cut, bool curve, float cutArc)
{
    PhotoSurface& photo = Photo();
    Screen screen;
    const CGradation tone = Curve();
    const int c = cut ? kCut : 0;
    int32_t w = 0, h = 0;
    for (auto _ : state) {
        const int32_t status =
            modAlsoInViewer::DrawPhoto(photo.dc, screen.dc, 0, 0, kScreenW, kScreenH, c, c, c, c, arc,
                                       curve ? &tone : nullptr, cutArc, true, w, h);
        if (status != 0)
            state.SkipWithError("DrawPhoto failed");
        benchmark::ClobberMemory();
    }
    state.counters["outW"] = w;
    state.counters["outH"] = h;
    Done(state);
}

void BM_DrawPhotoTurnedCutCurve(benchmark::State& state)
{
    DrawPhotoCase(state, 90, true, true, 0.0f);
}

// Differs from the case above only in the cut angle, so the gap between their times is the cost of
// that angle.
void BM_DrawPhotoTurnedCutFrameCurve(benchmark::State& state)
{
    DrawPhotoCase(state, 90, true, true, 0.02f);
}

void BM_DrawPhotoPlain(benchmark::State& state)
{
    DrawPhotoCase(state, 0, false, false, 0.0f);
}

void BM_StretchBltHalftone(benchmark::State& state)
{
    PhotoSurface& photo = Photo();
    Screen screen;
    // Set once before the loop, because the mode stays with the DC.
    SetStretchBltMode(screen.dc, HALFTONE);
    for (auto _ : state) {
        StretchBlt(screen.dc, 0, 0, kScreenW, kScreenH, photo.dc.hdc(), 0, 0, kW, kH, SRCCOPY);
        benchmark::ClobberMemory();
    }
    Done(state);
}

// The names must match the benchmark functions, with the "/real_time" suffix that UseRealTime adds
// below.
const bool registered =
    benchratios::Add({"DrawPhoto turned, cut, curve / HALFTONE stretch",
                      "BM_DrawPhotoTurnedCutCurve/real_time", "BM_StretchBltHalftone/real_time", 0, 2.00}) &&
    benchratios::Add({"DrawPhoto with a fine cut angle / HALFTONE stretch",
                      "BM_DrawPhotoTurnedCutFrameCurve/real_time", "BM_StretchBltHalftone/real_time", 0,
                      3.00});

} // namespace

BENCHMARK(BM_DrawPhotoTurnedCutCurve)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawPhotoTurnedCutFrameCurve)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawPhotoPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StretchBltHalftone)->Unit(benchmark::kMillisecond)->UseRealTime();
