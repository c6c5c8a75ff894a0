// The album show over a long album: 300 photos of 24 megapixels stepped
// through with their transitions at 1920 x 1080 on the virtual clock, with
// the resident memory watched after every step; the time from ShowNext
// to the first transition frame of a preloaded photo; and the time from the
// start of a show of 520 such photos to its first photo drawn. The memory is measured
// in a process of its own: the benchmarks before it leave their caches and
// the memory they freed in this one. And how long the automatic show keeps
// a photo on screen when the next item is a video, against its show time.
#include "BenchApplication.h"
#include "BenchClips.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "platform/sys/Clock.h"
#include "show/frmPresentation.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// A field of the process's status in MB ("VmRSS:", "VmHWM:").
double StatusMB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

double benchratios::ResidentMB()
{
    return StatusMB("VmRSS:");
}

bool benchratios::ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double benchratios::PeakResidentMB()
{
    return StatusMB("VmHWM:");
}

namespace {

using benchratios::ResidentMB;

constexpr int32_t Count = 300;
constexpr int32_t StartCount = 520; // the album whose show starts
constexpr int32_t Settled = 20;     // photos after which the memory should stay level
constexpr int32_t Effect = 9;

// The album the benchmarks show.
AlbumDocument ShownAlbum;

void MakeAlbum(int32_t photos = Count)
{
    const QString photo = benchratios::BenchPhotoJpeg();
    ShownAlbum.ClearPhotos();
    for (int32_t i = 1; i <= photos; ++i) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(photo);
        item->Caption = QStringLiteral("Photo %1").arg(i);
        item->Animation = Effect;
        ShownAlbum.AppendPhoto(item);
    }
}

// Runs events until the photo the show loads has arrived from its worker
// and is on screen, and the next one is preloaded.
void UntilOnScreen(frmPresentation& show)
{
    while (show.Viewer.LoadPending())
        LetBackgroundReadsArrive();
    LetBackgroundReadsArrive();
}

struct Memory {
    double afterSettled = 0;
    double atEnd = 0;
    double peak = 0;
};

Memory& Measured()
{
    static Memory memory;
    return memory;
}

// Set in the process that measures the show's memory alone.
constexpr const char* kAlone = "KORVI_BENCH_SHOW_MEMORY_ALONE";
constexpr const char* kMemoryLine = "show memory in MB: ";

void StepThroughTheShow(Memory& m)
{
    sys::VirtualClock clock;
    MakeAlbum();
    frmPresentation& show = benchshow::OpenShowOf(ShownAlbum);
    show.ShowPhoto(1, false, false, false, false);
    UntilOnScreen(show);
    for (int32_t i = 2; i <= Count && forms::IsLoaded<frmPresentation>(); ++i) {
        show.ShowNext(false);
        // A photo whose preload was still decoding comes once it has arrived.
        UntilOnScreen(show);
        const double now = ResidentMB();
        m.peak = std::max(m.peak, now);
        if (i == Settled)
            m.afterSettled = now;
        if (i == Count)
            m.atEnd = now;
    }
    forms::Unload<frmPresentation>();
    ShownAlbum.ClearPhotos();
}

// This benchmark alone in a new process of the same program; false when that
// process did not report its memory.
bool StepThroughTheShowAlone(Memory& m)
{
    const QByteArray line = LineOfAlone(kAlone, QStringLiteral("^BM_ShowLongAlbumMemory"), kMemoryLine);
    return std::sscanf(line.constData(), "%lf %lf %lf", &m.afterSettled, &m.atEnd, &m.peak) == 3;
}

void BM_ShowLongAlbumMemory(benchmark::State& state)
{
    EnsureBenchApplication();
    for (auto _ : state) {
        if (std::getenv(kAlone))
            StepThroughTheShow(Measured());
        else if (!StepThroughTheShowAlone(Measured()))
            state.SkipWithError("the show's own process reported no memory");
    }
}

void BM_ShowNextToFirstFrame(benchmark::State& state)
{
    EnsureBenchApplication();
    sys::VirtualClock clock;
    MakeAlbum();
    frmPresentation& show = benchshow::OpenShowOf(ShownAlbum);
    using steady = std::chrono::steady_clock;
    steady::time_point shown;
    bool waiting = false;
    show.Viewer.FrameShown = [&](int32_t frame) {
        if (frame == 0 && waiting) {
            shown = steady::now();
            waiting = false;
        }
    };
    show.ShowPhoto(1, false, false, false, false);
    UntilOnScreen(show);
    for (auto _ : state) {
        // The next photo was preloaded when the step before ended, and has
        // arrived while this one was shown.
        state.PauseTiming();
        LetBackgroundReadsArrive();
        state.ResumeTiming();
        waiting = true;
        const steady::time_point start = steady::now();
        show.ShowNext(false);
        if (waiting) {
            state.SkipWithError("no transition frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    show.Viewer.FrameShown = nullptr;
    forms::Unload<frmPresentation>();
    ShownAlbum.ClearPhotos();
}

// From the click on the cover (the show's window made, its first photo asked
// for) to the first frame of that photo on the screen.
void BM_ShowStartToFirstPhoto(benchmark::State& state)
{
    EnsureBenchApplication();
    sys::VirtualClock clock;
    MakeAlbum(StartCount);
    using steady = std::chrono::steady_clock;
    for (auto _ : state) {
        bool drawn = false;
        steady::time_point shown;
        const steady::time_point start = steady::now();
        frmPresentation& show = benchshow::OpenShowOf(ShownAlbum);
        show.Viewer.FrameShown = [&](int32_t) {
            if (!drawn)
                shown = steady::now();
            drawn = true;
        };
        show.ShowPhoto(1, false, false, false, false);
        while (!drawn && show.Viewer.LoadPending())
            LetBackgroundReadsArrive();
        show.Viewer.FrameShown = nullptr;
        forms::Unload<frmPresentation>();
        QCoreApplication::processEvents();
        if (!drawn) {
            state.SkipWithError("the first photo was not drawn");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    ShownAlbum.ClearPhotos();
}

// The peer: that photo loaded once, fitted to the show's screen.
void BM_ShowFittedLoad(benchmark::State& state)
{
    EnsureBenchApplication();
    MakeAlbum(1);
    frmPresentation& show = benchshow::OpenShowOf(ShownAlbum);
    const QString photo = benchratios::BenchPhotoJpeg();
    for (auto _ : state) {
        show.Viewer.PreLoadPicture(photo, QStringLiteral("Photo 1"));
        LetBackgroundReadsArrive();
    }
    forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    ShownAlbum.ClearPhotos();
}

constexpr double PhotoBeforeVideoSeconds = 1.5;

// The real time a photo set to 1.5 s stays on screen in the automatic show
// when a video follows it: from its transition's end to the first frame of
// the video's transition.
void BM_ShowPhotoBeforeVideo(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString clip = benchclips::BenchClip(int(state.range(0)));
    if (clip == QStringLiteral("-")) {
        state.SkipWithError("no clip");
        return;
    }
    const QString photo = benchratios::BenchPhotoJpeg();
    ShownAlbum.ClearPhotos();
    for (int32_t i = 1; i <= 3; ++i) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(i == 2 ? clip : photo);
        item->ItemType = i == 2 ? 1 : 0;
        item->AutoShowNext = i == 2 ? 0 : PhotoBeforeVideoSeconds;
        ShownAlbum.AppendPhoto(item);
    }
    using steady = std::chrono::steady_clock;
    for (auto _ : state) {
        frmPresentation& show = benchshow::OpenShowOf(ShownAlbum);
        show.ShowPhoto(1, false, false, false, false);
        while (show.Viewer.LoadPending())
            LetBackgroundReadsArrive();
        const steady::time_point start = steady::now();
        steady::time_point end;
        bool left = false;
        show.Viewer.FrameShown = [&](int32_t) {
            if (!left)
                end = steady::now();
            left = true;
        };
        while (forms::IsLoaded<frmPresentation>() && show.ActivePhoto == 1 &&
               steady::now() - start < std::chrono::seconds(20))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool stepped = left && forms::IsLoaded<frmPresentation>() && show.ActivePhoto == 2;
        show.Viewer.FrameShown = nullptr;
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QCoreApplication::processEvents();
        if (!stepped) {
            state.SkipWithError("the show did not step to the video");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    ShownAlbum.ClearPhotos();
}

BENCHMARK(BM_ShowPhotoBeforeVideo)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_ShowStartToFirstPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ShowFittedLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ShowLongAlbumMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ShowNextToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void Report()
{
    const Memory& m = Measured();
    if (m.afterSettled <= 0)
        return;
    if (std::getenv(kAlone)) {
        std::printf("%s%.1f %.1f %.1f\n", kMemoryLine, m.afterSettled, m.atEnd, m.peak);
        return;
    }
    std::printf("\n%-58s %10s\n", "show of 300 photos of 24 MP, 1920 x 1080", "MB");
    std::printf("%-58s %10.1f\n%-58s %10.1f\n%-58s %10.1f\n", "resident after 20 photos", m.afterSettled,
                "resident after 300 photos", m.atEnd, "peak during the show", m.peak);
    benchratios::PrintRatio("show: resident after 300 / after 20 photos", m.atEnd / m.afterSettled, 1.10);
    benchratios::PrintRatio("show: peak resident / 400 MB", m.peak / 400.0, 1.00);
}

const bool registered = [] {
    benchratios::Reports().push_back(Report);
    return benchratios::Add({"show: ShowNext, preloaded photo, to first frame / 20 ms frame",
                             "BM_ShowNextToFirstFrame/iterations:20/manual_time", "", 20.0, 1.00}) &&
           benchratios::Add({"click on the cover to the first photo drawn / one fitted load of that photo",
                             "BM_ShowStartToFirstPhoto/iterations:5/manual_time",
                             "BM_ShowFittedLoad/iterations:5/real_time", 0, 1.50}) &&
           benchratios::Add({"photo before a video (AVI): shown time / its AutoShowNext time",
                             "BM_ShowPhotoBeforeVideo/0/iterations:3/manual_time", "",
                             PhotoBeforeVideoSeconds * 1000, 1.20}) &&
           benchratios::Add({"photo before a video (MP4): shown time / its AutoShowNext time",
                             "BM_ShowPhotoBeforeVideo/1/iterations:3/manual_time", "",
                             PhotoBeforeVideoSeconds * 1000, 1.20});
}();

} // namespace
