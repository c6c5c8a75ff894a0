// Quarter turns of a 6000 x 4000 photo with a tone curve: the scaled turned
// copy, turning a picture in place, the pixel pass alone, the turned copy with
// each loop the processor offers, and a plain copy of the same picture for
// comparison (the headline lines in turns with it, round by round).
#include "BenchRatios.h"
#include "core/CGradation.h"
#include "gfx/modTurn90.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace gdi;

namespace {

constexpr int kW = 6000;
constexpr int kH = 4000;
constexpr int64_t kBytes = int64_t(kW) * kH * 4;

// A memory context with its own bitmap and a busy picture.
struct Photo {
    HDC dc;
    HBITMAP bitmap;
    Photo(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        Fill();
    }
    ~Photo()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Fill()
    {
        QImage& image = bitmap->image;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | ((uint32_t(x * 13 + y * 7) * 2654435761u) & 0xFFFFFFu);
        }
    }
};

// A picture box as TurnArea sees it: a surface that takes the turned size.
struct Box {
    Photo photo{kW, kH};
    int width = kW, height = kH;
    HDC hDC() { return photo.dc; }
    int ScaleWidth() const { return photo.bitmap->image.width(); }
    int ScaleHeight() const { return photo.bitmap->image.height(); }
    int Left() const { return 0; }
    int Top() const { return 0; }
    int Width() const { return width; }
    int Height() const { return height; }
    void Move(int, int, int w, int h)
    {
        width = w;
        height = h;
        photo.bitmap->image = NewSurfaceImage(w, h);
    }
    void Cls() { photo.bitmap->image.fill(0xFFFFFFFFu); }
    void Refresh() {}
};

CGradation Curve()
{
    CGradation curve;
    for (int i = 0; i < 256; ++i)
        curve.SetValue(i, 255 - i / 2);
    curve.Changed();
    return curve;
}

void Done(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}

void BM_StretchTurnBlt(benchmark::State& state)
{
    const int angle = int(state.range(0));
    const CGradation curve = Curve();
    Photo src(kW, kH);
    const bool quarter = angle == 90 || angle == 270;
    Photo dest(quarter ? kH : kW, quarter ? kW : kH);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            modTurn90::StretchTurnBlt(src.dc, angle, &curve, 0, 0, kW, kH, dest.dc, 0, 0, kW, kH));
    Done(state);
}

void BM_StretchTurnBltHalved(benchmark::State& state)
{
    // A photo drawn at half its size, turned, with the curve (the halftone scaling included).
    const CGradation curve = Curve();
    Photo src(kW, kH);
    Photo dest(kH / 2, kW / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            modTurn90::StretchTurnBlt(src.dc, 90, &curve, 0, 0, kW, kH, dest.dc, 0, 0, kW / 2, kH / 2));
    Done(state);
}

void BM_TurnArea(benchmark::State& state)
{
    const int angle = int(state.range(0));
    const CGradation curve = Curve();
    Box box;
    for (auto _ : state) {
        modTurn90::TurnArea(box, angle, &curve, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    Done(state);
}

// The turned copy and TurnArea against the plain copy, in turns over rounds.
// The turns run on every core and the copy on one, so load elsewhere on the
// machine weighs on them differently: each line sets the best round of each
// side (by the clock on the wall, what the user waits for) against the other.
struct AgainstCopy {
    double turnedCopy = 0, turnArea = 0;
};
AgainstCopy& TurnsAgainstCopy()
{
    static AgainstCopy ratios;
    return ratios;
}

void BM_TurnsAgainstCopy(benchmark::State& state)
{
    const CGradation curve = Curve();
    Box box;
    Photo src(kW, kH), dest(kW, kH), turned(kH, kW);
    const auto copy = [&] {
        BitBlt(dest.dc, 0, 0, kW, kH, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    };
    const auto turnedCopy = [&] {
        benchmark::DoNotOptimize(
            modTurn90::StretchTurnBlt(src.dc, 90, &curve, 0, 0, kW, kH, turned.dc, 0, 0, kW, kH));
    };
    const auto turnArea = [&] {
        modTurn90::TurnArea(box, 90, &curve, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    };
    const auto seconds = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        TurnsAgainstCopy().turnedCopy = benchratios::BestRatio(turnedCopy, copy, 15, seconds);
        TurnsAgainstCopy().turnArea = benchratios::BestRatio(turnArea, copy, 15, seconds);
    }
}

void BM_TurnPixelsOnly(benchmark::State& state)
{
    const int angle = int(state.range(0));
    const CGradation curve = Curve();
    const modTurn90::detail::ToneTable tone = modTurn90::detail::BuildToneTable(&curve);
    std::vector<uint32_t> from(size_t(kW) * kH, 0x00123456u), to(size_t(kW) * kH);
    for (auto _ : state) {
        modTurn90::detail::TurnPixels(from.data(), to.data(), kW, kH, angle, tone);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Done(state);
}

// The same-size turned copy with one loop (args: loop, angle, with a curve);
// registered only for the loops the processor offers.
void BM_TurnLoop(benchmark::State& state)
{
    using modTurn90::detail::TurnLoop;
    const auto loop = TurnLoop(state.range(0));
    const int angle = int(state.range(1));
    const TurnLoop before = modTurn90::detail::UseTurnLoop(loop);
    const CGradation curve = Curve();
    const CGradation* gradation = state.range(2) ? &curve : nullptr;
    Photo src(kW, kH);
    const bool quarter = angle == 90 || angle == 270;
    Photo dest(quarter ? kH : kW, quarter ? kW : kH);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            modTurn90::StretchTurnBlt(src.dc, angle, gradation, 0, 0, kW, kH, dest.dc, 0, 0, kW, kH));
    modTurn90::detail::UseTurnLoop(before);
    Done(state);
}

void BM_PlainCopy(benchmark::State& state)
{
    Photo src(kW, kH), dest(kW, kH);
    for (auto _ : state)
        BitBlt(dest.dc, 0, 0, kW, kH, src.dc, 0, 0, SRCCOPY);
    Done(state);
}

const bool reported = [] {
    benchratios::Reports().push_back([] {
        const AgainstCopy& ratios = TurnsAgainstCopy();
        if (ratios.turnArea > 0)
            benchratios::PrintRatio("TurnArea 90 of 6000 x 4000 with a curve / plain copy", ratios.turnArea,
                                    3.00);
        if (ratios.turnedCopy > 0)
            benchratios::PrintRatio("StretchTurnBlt 90 at the same size / plain copy", ratios.turnedCopy,
                                    3.00);
    });
    return true;
}();

const bool registered = [] {
    // Each loop's runs and lines; a processor without a loop skips them and says so in the table.
    struct LoopLines {
        modTurn90::detail::TurnLoop loop;
        const char* name;
        double quarter, quarterCurve, halfCurve;
    };
    const LoopLines loops[] = {{modTurn90::detail::TurnLoop::Plain, "plain", 8.00, 8.00, 8.00},
                               {modTurn90::detail::TurnLoop::Avx2, "AVX2", 3.00, 5.00, 3.00},
                               {modTurn90::detail::TurnLoop::Vbmi, "AVX-512 VBMI", 3.00, 3.00, 3.00}};
    for (const LoopLines& l : loops) {
        const std::string run = "BM_TurnLoop/" + std::to_string(int(l.loop));
        const std::string name = std::string("StretchTurnBlt ") + l.name + " loop, ";
        benchratios::Add(
            {name + "90 / plain copy", run + "/90/0/real_time", "BM_PlainCopy/real_time", 0, l.quarter});
        benchratios::Add({name + "90 with a curve / plain copy", run + "/90/1/real_time",
                          "BM_PlainCopy/real_time", 0, l.quarterCurve});
        benchratios::Add({name + "180 with a curve / plain copy", run + "/180/1/real_time",
                          "BM_PlainCopy/real_time", 0, l.halfCurve});
        if (!modTurn90::detail::TurnLoopOffered(l.loop)) {
            benchratios::Reports().push_back([name = std::string(l.name)] {
                std::printf("%-58s %10s\n", ("StretchTurnBlt " + name + " loop lines").c_str(),
                            "skipped: this processor lacks the loop");
            });
            continue;
        }
        benchmark::RegisterBenchmark("BM_TurnLoop", BM_TurnLoop)
            ->ArgsProduct({{int64_t(l.loop)}, {90, 180}, {0, 1}})
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

BENCHMARK(BM_StretchTurnBlt)
    ->Arg(0)
    ->Arg(90)
    ->Arg(180)
    ->Arg(270)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StretchTurnBltHalved)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnArea)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnsAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TurnPixelsOnly)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
