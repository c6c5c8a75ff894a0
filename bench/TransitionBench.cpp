// Every transition and every animated photo effect at 1920 x 1080: the mean
// and the worst cost of a frame as a share of that frame's budget (the frame
// time of the transition, the timer interval of the effect). The waits run
// on the virtual clock, so the time between two shown frames is what drawing
// the frame cost.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/modKorviEffects.h"
#include "display/QzKoViewer.h"
#include "display/Transitions.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Clock.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <numeric>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLimit = 0.25;

class Host : public forms::Form {
public:
    Host() : viewer(this)
    {
        Move(0, 0, 1920, 1080);
        viewer.UserControl.Move(0, 0, 1920, 1080);
        viewer.SetBackColor(0);
        viewer.StretchSmall = true;
    }
    QzKoViewer viewer;
};

// What one effect's frames cost, in milliseconds, against its budget.
struct Costs {
    std::string name;
    double budgetMs = 0;
    std::vector<double> frames;
    double Mean() const
    {
        return frames.empty() ? 0
                              : std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
    }
    double Worst() const { return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()); }
};

// By (0 for a transition, 1 for an effect; its number).
std::map<std::pair<int, int32_t>, Costs>& Results()
{
    static std::map<std::pair<int, int32_t>, Costs> results;
    return results;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A wide photo for the panoramas (made once).
QString PanoramaJpeg()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/panorama.jpg");
        QImage image(5400, 1000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = 0xFF000000u | uint32_t(((x / 7) & 0xFF) << 16) | uint32_t(((y / 4) & 0xFF) << 8) |
                         uint32_t((x + y) & 0xFF);
        }
        gdi::SaveAsJpeg(image, file, 90);
        return file;
    }();
    return path;
}

void BM_TransitionFrames(benchmark::State& state)
{
    EnsureBenchApplication();
    const int32_t number = int32_t(state.range(0));
    const transitions::Entry& entry = transitions::Lookup(number);
    Host host;
    QzKoViewer& v = host.viewer;
    const QString photo = benchratios::BenchPhotoJpeg();
    v.DoLoadPicture(photo, QString());
    v.DoLoadPicture(photo, QStringLiteral("Am Meer"));
    Costs& costs = Results()[{0, number}];
    costs.name = QStringLiteral("transition %1 \"%2\"")
                     .arg(number, 2)
                     .arg(modKorvi::EffectNames().value(number))
                     .toStdString();
    costs.budgetMs = entry.frameMs;
    Clock::time_point last;
    v.FrameShown = [&](int32_t) {
        const Clock::time_point now = Clock::now();
        costs.frames.push_back(Ms(now - last));
        last = now;
    };
    sys::VirtualClock clock(1000.0, 0.0005);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        last = start;
        v.AnimateIt(number, false);
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
    }
    v.FrameShown = nullptr;
}

void BM_FunimationTicks(benchmark::State& state)
{
    EnsureBenchApplication();
    const int32_t kind = int32_t(state.range(0));
    const bool panorama = kind >= 3 && kind <= 6;
    Host host;
    QzKoViewer& v = host.viewer;
    Costs& costs = Results()[{1, kind}];
    costs.name = QStringLiteral("effect %1 \"%2\"")
                     .arg(kind, 2)
                     .arg(modKorvi::FunimationNames().value(kind))
                     .toStdString();
    const QString photo = panorama ? PanoramaJpeg() : benchratios::BenchPhotoJpeg();
    for (auto _ : state) {
        state.PauseTiming();
        v.Funimation = kind;
        v.DoLoadPicture(photo, QString());
        costs.budgetMs = v.tmrFunimation.Interval();
        state.ResumeTiming();
        double total = 0;
        // 60 ticks running, then the ending until the effect stops.
        for (int t = 0; t < 160 && v.FunimationRunning; ++t) {
            if (t == 60)
                v.EndFunimation();
            const Clock::time_point start = Clock::now();
            v.tmrFunimation.OnTimer();
            const double ms = Ms(Clock::now() - start);
            costs.frames.push_back(ms);
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        v.StopFunimation(false, false);
    }
}

void Register()
{
    for (int32_t n = 1; n <= 34; ++n)
        if (n != 2)
            benchmark::RegisterBenchmark("BM_TransitionFrames", BM_TransitionFrames)
                ->Arg(n)
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (int32_t kind = 1; kind <= 15; ++kind)
        benchmark::RegisterBenchmark("BM_FunimationTicks", BM_FunimationTicks)
            ->Arg(kind)
            ->Iterations(2)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

void Report()
{
    if (Results().empty())
        return;
    std::printf("\n%-58s %10s\n", "1920 x 1080: frame cost / frame budget", "share");
    const Costs* slowest = nullptr;
    for (const auto& [number, costs] : Results()) {
        if (costs.frames.empty() || costs.budgetMs <= 0)
            continue;
        benchratios::PrintRatio(costs.name + ", mean / " + std::to_string(int(costs.budgetMs)) + " ms",
                                costs.Mean() / costs.budgetMs, kLimit);
        benchratios::PrintRatio(costs.name + ", worst / " + std::to_string(int(costs.budgetMs)) + " ms",
                                costs.Worst() / costs.budgetMs, kLimit);
        if (!slowest || costs.Worst() / costs.budgetMs > slowest->Worst() / slowest->budgetMs)
            slowest = &costs;
    }
    if (slowest)
        std::printf("slowest: %s, worst frame %.1f ms of %d ms\n", slowest->name.c_str(), slowest->Worst(),
                    int(slowest->budgetMs));
}

const bool registered = [] {
    Register();
    benchratios::Reports().push_back(Report);
    return true;
}();

} // namespace
