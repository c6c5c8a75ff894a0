// The memory a video leaves behind in the show: a 10 s 1080p H.264 clip
// shown six times, each show played to its end and ended with Esc, and the
// resident memory after the sixth show against that after the first. It is
// measured in a process of its own, set up as the program is: the
// benchmarks before it leave their caches and the memory they freed in this
// one.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "platform/sys/Memory.h"
#include "support/TestClips.h"
#include "support/VideoShowMemory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Shows = 6;
// Set in the process that measures the shows alone.
constexpr const char* kAlone = "KORVI_BENCH_VIDEO_MEMORY_ALONE";
constexpr const char* kMemoryLine = "video shows memory in KB: ";

struct Measured {
    double afterFirst = 0;
    double afterLast = 0;
};

Measured& Memory()
{
    static Measured m;
    return m;
}

// The shows in this process: false when one did not play its video to the end.
bool ShowsHere(benchmark::State& state, Measured& m)
{
    sys::TuneHeapForPictures(); // as the program's start does
    QTemporaryDir dir;
    const QString clip = dir.path() + QStringLiteral("/shown.mp4");
    if (!testclips::MakeClip(clip, {testclips::Codec::H264Mp4, 250, 25, 1920, 1080})) {
        state.SkipWithError("no clip");
        return false;
    }
    const testsupport::VideoShowsMemory shows =
        testsupport::ResidentOverVideoShows(clip, Shows, testsupport::OpenShowOnScreen, benchshow::PressKey);
    if (!shows.fault.empty() || shows.afterKb.size() != size_t(Shows)) {
        state.SkipWithError(shows.fault.c_str());
        return false;
    }
    m.afterFirst = double(shows.afterKb.front());
    m.afterLast = double(shows.afterKb.back());
    std::printf("%s%.0f %.0f\n", kMemoryLine, m.afterFirst, m.afterLast);
    return true;
}

// The shows in a new process of the same program.
bool ShowsAlone(Measured& m)
{
    const QByteArray line = LineOfAlone(kAlone, QStringLiteral("^BM_VideoShowsMemory"), kMemoryLine);
    return std::sscanf(line.constData(), "%lf %lf", &m.afterFirst, &m.afterLast) == 2;
}

void BM_VideoShowsMemory(benchmark::State& state)
{
    EnsureBenchApplication();
    for (auto _ : state) {
        if (std::getenv(kAlone))
            ShowsHere(state, Memory());
        else if (!ShowsAlone(Memory()))
            state.SkipWithError("the shows' own process reported no memory");
    }
}

BENCHMARK(BM_VideoShowsMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void Report()
{
    const Measured& m = Memory();
    if (m.afterFirst <= 0 || std::getenv(kAlone))
        return;
    benchratios::PrintRatio("memory after the sixth play / after the first", m.afterLast / m.afterFirst, 1.50);
}

const bool registered = [] {
    benchratios::Reports().push_back(Report);
    return true;
}();

} // namespace
