// Every transition and every animated photo effect at 1920 x 1080: the mean
// and the worst cost of a frame against its peer, the copy of as many whole
// frames onto the same surface from the same pictures, timed in turns with
// the effect's own runs; and the worst frame against that frame's budget (the
// frame time of the transition, the timer interval of the effect), which a
// frame must keep on any machine. The waits run on the virtual clock, so a
// transition takes only its drawing time.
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
#include <cstring>
#include <map>
#include <numeric>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// A frame fits its budget on any machine the show runs on.
constexpr double kBudgetLimit = 1.0;

// The targets of the frames against the copy of as many whole frames, by
// transition number or effect kind (first to last): mean and worst frame.
// Moving parts of the pictures costs about a copy; scaling, blending and
// turning them costs more by its nature. Each target holds the spread of
// runs on a busy machine and is crossed by frames twice as slow as usual.
struct Target {
    int group; // 0 transitions, 1 effects
    int32_t first, last;
    double mean, worst;
};
constexpr Target kTargets[] = {
    {0, 1, 1, 1.00, 1.75},     // page turn: a strip of the new picture and the page
    {0, 3, 3, 0.85, 1.25},     // flying in from the side: part of every row
    // Flying in from above or below copies half of the picture's rows a
    // frame on average, whole rows as the peer does: no drawing of it goes
    // much below 0.45 of its peer, and its target leaves room for the spread.
    {0, 4, 4, 0.75, 1.25},     // flying in from above, below or a corner
    {0, 5, 5, 0.85, 1.25},     //
    {0, 6, 6, 0.75, 1.25},     //
    {0, 7, 10, 0.50, 1.25},    // from a corner: a third of the rows' pixels
    {0, 11, 11, 0.85, 1.25},   // flying in from any of the eight: as the costliest of them
    {0, 12, 12, 3.00, 3.75},   // pushing in sideways: the old picture moved on the surface itself
    {0, 13, 13, 2.25, 3.50},   // pushing in from above or below
    {0, 14, 14, 3.25, 3.75},   //
    {0, 15, 15, 2.25, 3.50},   //
    {0, 16, 16, 2.75, 3.75},   // pushing in from a side at random
    {0, 17, 17, 6.50, 6.50},   // offset zoom: two pictures scaled
    {0, 18, 18, 2.50, 2.75},   // strips
    {0, 19, 19, 3.00, 3.75},   // sliding open: both halves moved on the surface itself
    {0, 20, 20, 1.75, 3.50},   //
    {0, 21, 21, 1.25, 2.75},   // sliding shut: parts of the new picture
    {0, 22, 22, 0.60, 2.00},   //
    {0, 23, 23, 6.50, 6.50},   // folding open: the old halves scaled
    {0, 24, 24, 5.00, 5.50},   //
    {0, 25, 25, 4.50, 5.50},   // folding shut
    {0, 26, 26, 3.75, 4.50},   //
    {0, 27, 27, 6.50, 7.00},   // side by side: scaled and copied over a filled view
    {0, 28, 28, 12.50, 12.00}, // pixelating: scaled down and up, with mixing
    {0, 29, 29, 2.00, 2.00},   // fading from the top: mixed strips scaled
    {0, 30, 30, 1.50, 1.75},   // mirror turn: a strip scaled mirrored
    {0, 31, 31, 2.00, 1.75},   // cross fade: every pixel mixed
    {0, 32, 34, 7.00, 7.50},   // rotation: pictures scaled, then the cube's faces mapped
    {1, 1, 1, 7.50, 6.00},     // shake: the picture scaled
    {1, 2, 2, 8.00, 6.00},     // wild zoom
    {1, 3, 6, 2.25, 6.50},     // panoramas: copies out of the wide picture
    {1, 7, 7, 2.75, 7.00},     // heartbeat: scaled at the beats
    {1, 8, 8, 2.25, 5.50},     // spotlights: round spots of the picture
    {1, 9, 9, 2.25, 4.50},     //
    {1, 10, 10, 3.25, 7.50},   //
    {1, 11, 11, 5.25, 14.00},  //
    // Waves: columns scaled in bands on all cores, which a busy machine holds
    // up where it does not hold up the copy on one core; their targets keep
    // the spread of busy runs.
    {1, 12, 12, 9.00, 8.50},
    {1, 13, 13, 10.00, 8.50},
    {1, 14, 14, 9.50, 8.50},
    {1, 15, 15, 7.50, 7.00},
};

Target TargetOf(int group, int32_t number)
{
    for (const Target& target : kTargets)
        if (target.group == group && number >= target.first && number <= target.last)
            return target;
    return {group, number, number, 0, 0};
}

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

// The frame times of runs, in milliseconds. Each frame counts with its best
// time over the runs, so that a moment when the machine was busy elsewhere
// does not count as the frame's own cost.
struct FrameTimes {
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

// What one effect's frames cost, against the copy of as many whole frames
// and against its budget.
struct Costs {
    std::string name;
    double budgetMs = 0;
    FrameTimes own;
    FrameTimes copy;
};

// By (0 for a transition, 1 for an effect; its number).
std::map<std::pair<int, int32_t>, Costs>& Results()
{
    static std::map<std::pair<int, int32_t>, Costs> results;
    return results;
}

// Every run draws the same random choices (a transition's direction, the
// spots' path), so that a frame's best time over the runs is the best time
// of the same work.
class SameDraws {
public:
    SameDraws()
    {
        transitions::SetRandomSource(
            [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(draws_); });
    }
    ~SameDraws() { transitions::SetRandomSource({}); }
    SameDraws(const SameDraws&) = delete;
    SameDraws& operator=(const SameDraws&) = delete;
    // From the first draw again, as the run before began.
    void Again() { draws_.seed(kSeed); }

private:
    static constexpr std::mt19937::result_type kSeed = 20261218;
    std::mt19937 draws_{kSeed};
};

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The peer of a run: as many frames as the run had, each a memcpy of the
// whole surface from the pictures the run drew from (the first half of the
// frames from the first, the rest from the second; a panorama's picture is
// wider than the surface), each frame timed as the run's frames are.
void CopyFrames(QzKoViewer& v, DisplayPicture& first, DisplayPicture& second, size_t frames,
                std::vector<double>& times)
{
    QImage& screen = v.UserControl.hDC()->Surface();
    const int rows = screen.height();
    const size_t rowBytes = size_t(screen.width()) * 4;
    uchar* const to = screen.bits();
    const qsizetype toStride = screen.bytesPerLine();
    for (size_t i = 0; i < frames; ++i) {
        const QImage& from = (2 * i < frames ? first : second).hDC()->Surface();
        if (from.height() < rows || size_t(from.width()) * 4 < rowBytes)
            return;
        const uchar* const bits = from.constBits();
        const qsizetype stride = from.bytesPerLine();
        const Clock::time_point start = Clock::now();
        for (int y = 0; y < rows; ++y)
            std::memcpy(to + y * toStride, bits + y * stride, rowBytes);
        benchmark::ClobberMemory();
        times.push_back(Ms(Clock::now() - start));
    }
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
        costs.own.runs.back().push_back(ms);
        total += ms;
    };
    sys::VirtualClock clock(1000.0, 0.0005);
    SameDraws draws;
    for (auto _ : state) {
        draws.Again();
        costs.own.runs.emplace_back();
        total = 0;
        v.AnimateIt(number, false);
        state.SetIterationTime(total / 1000.0);
        // The old picture, then the new one, as the transition shows them.
        costs.copy.runs.emplace_back();
        CopyFrames(v, *v.OtherPic(), *v.ActivePic(), costs.own.runs.back().size(), costs.copy.runs.back());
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
    SameDraws draws;
    for (auto _ : state) {
        state.PauseTiming();
        draws.Again();
        v.Funimation = kind;
        v.DoLoadPicture(photo, QString());
        LetBackgroundReadsArrive();
        costs.budgetMs = v.tmrFunimation.Interval();
        state.ResumeTiming();
        costs.own.runs.emplace_back();
        double total = 0;
        // 60 ticks running, then the ending until the effect stops.
        for (int t = 0; t < 160 && v.FunimationRunning; ++t) {
            if (t == 60)
                v.EndFunimation();
            const Clock::time_point start = Clock::now();
            v.tmrFunimation.OnTimer();
            const double ms = Ms(Clock::now() - start);
            costs.own.runs.back().push_back(ms);
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        // An effect draws from the shown picture alone.
        costs.copy.runs.emplace_back();
        CopyFrames(v, *v.ActivePic(), *v.ActivePic(), costs.own.runs.back().size(), costs.copy.runs.back());
        v.StopFunimation(false, false);
    }
}

void Register()
{
    for (int32_t n = 1; n <= 34; ++n)
        if (n != 2)
            benchmark::RegisterBenchmark("BM_TransitionFrames", BM_TransitionFrames)
                ->Arg(n)
                ->Iterations(10)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (int32_t kind = 1; kind <= 15; ++kind)
        benchmark::RegisterBenchmark("BM_FunimationTicks", BM_FunimationTicks)
            ->Arg(kind)
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

void Report()
{
    if (Results().empty())
        return;
    std::printf("\n%-58s %10s\n", "1920 x 1080: frame cost / copy of its frames or / budget", "ratio");
    const Costs* slowest = nullptr;
    for (const auto& [key, costs] : Results()) {
        if (costs.own.runs.empty() || costs.budgetMs <= 0)
            continue;
        // The worst frame against the copy's worst: the first of each, after
        // the other's run, meets the caches alike.
        const Target target = TargetOf(key.first, key.second);
        const double copyMean = costs.copy.Mean(), copyWorst = costs.copy.Worst();
        if (copyMean > 0 && copyWorst > 0) {
            benchratios::PrintRatio(costs.name + ", mean / copy of its frames", costs.own.Mean() / copyMean,
                                    target.mean);
            benchratios::PrintRatio(costs.name + ", worst / copy of its frames",
                                    costs.own.Worst() / copyWorst, target.worst);
        } else {
            std::printf("%-58s %10s\n", (costs.name + ": no copy of its frames").c_str(), "failed");
        }
        benchratios::PrintRatio(costs.name + ", worst / " + std::to_string(int(costs.budgetMs)) + " ms",
                                costs.own.Worst() / costs.budgetMs, kBudgetLimit);
        if (!slowest || costs.own.Worst() / costs.budgetMs > slowest->own.Worst() / slowest->budgetMs)
            slowest = &costs;
    }
    if (slowest) {
        const std::vector<double> f = slowest->own.Frames();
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
