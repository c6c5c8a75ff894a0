// Every transition and every animated photo effect at 1920 x 1080: the mean
// and the worst cost of a frame as a share of that frame's budget (the frame
// time of the transition, the timer interval of the effect). The waits run
// on the virtual clock, so a transition takes only its drawing time.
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

// What one effect's frames cost, in milliseconds, against its budget. Each
// frame counts with its best time over the runs, so that a moment when the
// machine was busy elsewhere does not count as the effect's own cost.
struct Costs {
    std::string name;
    double budgetMs = 0;
    std::vector<std::vector<double>> runs;
    std::vector<double> Frames() const
    {
        std::vector<double> best;
        for (const std::vector<double>& run : runs)
            for (size_t i = 0; i < run.size(); ++i)
                if (i >= best.size())
                    best.push_back(run[i]);
                else
                    best[i] = std::min(best[i], run[i]);
        return best;
    }
    double Mean() const
    {
        const std::vector<double> f = Frames();
        return f.empty() ? 0 : std::accumulate(f.begin(), f.end(), 0.0) / double(f.size());
    }
    double Worst() const
    {
        const std::vector<double> f = Frames();
        return f.empty() ? 0 : *std::max_element(f.begin(), f.end());
    }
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
    // The photo is decoded on a worker, and shown when it has arrived.
    v.DoLoadPicture(photo, QString());
    LetBackgroundReadsArrive();
    v.DoLoadPicture(photo, QStringLiteral("Am Meer"));
    LetBackgroundReadsArrive();
    Costs& costs = Results()[{0, number}];
    costs.name = QStringLiteral("transition %1 \"%2\"")
                     .arg(number, 2)
                     .arg(modKorvi::EffectNames().value(number))
                     .toStdString();
    costs.budgetMs = entry.frameMs;
    // A frame costs from its beginning to its showing; what an effect
    // prepares before its first frame is no frame's cost.
    Clock::time_point begun;
    double total = 0;
    v.FrameBegins = [&](int32_t) { begun = Clock::now(); };
    v.FrameShown = [&](int32_t) {
        const double ms = Ms(Clock::now() - begun);
        costs.runs.back().push_back(ms);
        total += ms;
    };
    sys::VirtualClock clock(1000.0, 0.0005);
    for (auto _ : state) {
        costs.runs.emplace_back();
        total = 0;
        v.AnimateIt(number, false);
        state.SetIterationTime(total / 1000.0);
    }
    v.FrameBegins = nullptr;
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
        LetBackgroundReadsArrive();
        costs.budgetMs = v.tmrFunimation.Interval();
        state.ResumeTiming();
        costs.runs.emplace_back();
        double total = 0;
        // 60 ticks running, then the ending until the effect stops.
        for (int t = 0; t < 160 && v.FunimationRunning; ++t) {
            if (t == 60)
                v.EndFunimation();
            const Clock::time_point start = Clock::now();
            v.tmrFunimation.OnTimer();
            const double ms = Ms(Clock::now() - start);
            costs.runs.back().push_back(ms);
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
                ->Iterations(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (int32_t kind = 1; kind <= 15; ++kind)
        benchmark::RegisterBenchmark("BM_FunimationTicks", BM_FunimationTicks)
            ->Arg(kind)
            ->Iterations(3)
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
        if (costs.runs.empty() || costs.budgetMs <= 0)
            continue;
        benchratios::PrintRatio(costs.name + ", mean / " + std::to_string(int(costs.budgetMs)) + " ms",
                                costs.Mean() / costs.budgetMs, kLimit);
        benchratios::PrintRatio(costs.name + ", worst / " + std::to_string(int(costs.budgetMs)) + " ms",
                                costs.Worst() / costs.budgetMs, kLimit);
        if (!slowest || costs.Worst() / costs.budgetMs > slowest->Worst() / slowest->budgetMs)
            slowest = &costs;
    }
    if (slowest) {
        const std::vector<double> f = slowest->Frames();
        const auto worst = std::max_element(f.begin(), f.end());
        std::printf("slowest: %s, worst frame (number %d) %.1f ms of %d ms\n", slowest->name.c_str(),
                    int(worst - f.begin()) + 1, *worst, int(slowest->budgetMs));
    }
}

const bool registered = [] {
    Register();
    benchratios::Reports().push_back(Report);
    return true;
}();

} // namespace
