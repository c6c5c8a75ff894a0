// The show's window while it steps onto a video: the longest time its
// thread is held from the key until the video plays. End onto a video that
// was not opened ahead, against End onto a photo; and Right onto the first
// video of a fresh account (GStreamer's list of plugins not made yet: it is
// made as the program starts), against the same step onto a later video.
// And Esc in a show whose video's backend hangs as it takes its file,
// against a step of the show onto a photo.
#include "BenchApplication.h"
#include "BenchClips.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/media/Player.h"
#include "show/frmPresentation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using benchwindow::Blocks;

AlbumDocument StepAlbum;

void MakeStepAlbum(const std::vector<std::pair<QString, int16_t>>& items)
{
    StepAlbum.ClearPhotos();
    for (const auto& [file, type] : items) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(file);
        item->ItemType = type;
        // Without a transition: the step is the load alone.
        item->Animation = 0;
        StepAlbum.AppendPhoto(item);
    }
}

Blocks& EndOntoVideo()
{
    static Blocks blocks;
    return blocks;
}

void BM_EndOntoVideoNotOpenedAhead(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString clip = benchclips::BenchClip(1);
    const QString photo = benchratios::BenchPhotoJpeg();
    if (clip == QStringLiteral("-")) {
        state.SkipWithError("no clip");
        return;
    }
    for (auto _ : state) {
        std::vector<double> video, still;
        for (int round = 0; round < 3; ++round) {
            MakeStepAlbum({{photo, 0}, {photo, 0}, {clip, 1}});
            video.push_back(benchshow::KeyBlock(StepAlbum, Qt::Key_End, 1));
            MakeStepAlbum({{photo, 0}, {photo, 0}, {benchratios::BenchSmallJpeg(), 0}});
            still.push_back(benchshow::KeyBlock(StepAlbum, Qt::Key_End, 0));
            if (video.back() < 0 || still.back() < 0) {
                state.SkipWithError("a step did not come");
                StepAlbum.ClearPhotos();
                return;
            }
        }
        EndOntoVideo() = {benchratios::Median(video), benchratios::Median(still)};
        state.SetIterationTime(EndOntoVideo().ours);
    }
    StepAlbum.ClearPhotos();
}

// ------------------------------------------------------------------ a fresh account

// The variable names the clip (made by GStreamer, so by the parent: making
// it in the fresh account would make the list of plugins first).
constexpr const char* kFresh = "KORVI_BENCH_FRESH_ACCOUNT_CLIP";
constexpr const char* kFreshLine = "fresh account video blocks in ms: ";

// In a process of a fresh account: the program starts, a show steps from a
// photo onto a video at once, then (the list of plugins made) again.
bool MeasureFreshInside(Blocks& b)
{
    media::CheckPlaybackAhead();
    const QString clip = qEnvironmentVariable(kFresh);
    MakeStepAlbum({{benchratios::BenchSmallJpeg(), 0}, {clip, 1}});
    b.ours = benchshow::KeyBlock(StepAlbum, Qt::Key_Right, 1);
    std::vector<double> later;
    for (int round = 0; round < 3 && b.ours >= 0; ++round)
        later.push_back(benchshow::KeyBlock(StepAlbum, Qt::Key_Right, 1));
    StepAlbum.ClearPhotos();
    if (b.ours < 0 || later.empty() || *std::min_element(later.begin(), later.end()) < 0)
        return false;
    b.peer = benchratios::Median(later);
    return true;
}

bool MeasureFresh(Blocks& b)
{
    const QString clip = benchclips::BenchClip(1);
    if (clip == QStringLiteral("-"))
        return false;
    QTemporaryDir account;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFresh), clip);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), account.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("GST_REGISTRY_1_0"), account.filePath(QStringLiteral("registry.bin")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^BM_FirstVideoOfAFreshAccount")});
    bool measured = false;
    if (child.waitForFinished(-1))
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith(kFreshLine))
                measured = std::sscanf(line.constData() + std::strlen(kFreshLine), "%lf %lf", &b.ours, &b.peer) == 2;
    return measured;
}

Blocks& FreshAccount()
{
    static Blocks blocks;
    return blocks;
}

void BM_FirstVideoOfAFreshAccount(benchmark::State& state)
{
    EnsureBenchApplication();
    for (auto _ : state) {
        Blocks& b = FreshAccount();
        if (!(std::getenv(kFresh) ? MeasureFreshInside(b) : MeasureFresh(b))) {
            state.SkipWithError("no steps measured");
            return;
        }
        if (std::getenv(kFresh))
            std::printf("%s%.3f %.3f\n", kFreshLine, b.ours * 1000, b.peer * 1000);
        else
            b = {b.ours / 1000, b.peer / 1000};
        state.SetIterationTime(b.ours);
    }
}

// ------------------------------------------------------------------ a hand-over that hangs

// Holds every hand-over of a file to a new backend while set (ten seconds at most).
std::atomic<bool> handOverHangs{false};

void HangingHandOver()
{
    QElapsedTimer held;
    held.start();
    while (handOverHangs && held.elapsed() < 10000)
        QThread::msleep(5);
}

// The longest block of the window's thread from Esc until the show has
// closed, in a show on a video whose backend still takes its file; -1 when
// the show did not get there.
double CloseWhileHandOverHangs(const QString& photo, const QString& clip)
{
    handOverHangs = true;
    media::SetSourceDelayForTesting = HangingHandOver;
    MakeStepAlbum({{photo, 0}, {clip, 1}});
    frmPresentation& show = benchshow::OpenShowOf(StepAlbum);
    show.ShowPhoto(1, false, false, false, false);
    bool ready = benchwindow::RunEventsUntil([&] {
        LetBackgroundReadsArrive();
        return benchshow::Shown(show, 1, 0);
    });
    double longest = -1;
    if (ready) {
        benchshow::PressKey(show, Qt::Key_Right);
        ready = benchwindow::RunEventsUntil([&] { return show.Viewer.VidPlayer.Opening(); });
        benchwindow::RunEvents(200);
        if (ready && show.Viewer.VidPlayer.Opening())
            longest = benchwindow::LongestUntil([&] { benchshow::PressKey(show, Qt::Key_Escape); },
                                                [] { return !forms::IsLoaded<frmPresentation>(); });
    }
    handOverHangs = false;
    media::SetSourceDelayForTesting = nullptr;
    if (forms::IsLoaded<frmPresentation>()) {
        forms::Unload<frmPresentation>();
        longest = -1;
    }
    QCoreApplication::processEvents();
    return longest;
}

// The longest block of a step of the show onto a photo read ahead; -1 when it did not come.
double StepOntoAPhoto(const QString& photo)
{
    MakeStepAlbum({{photo, 0}, {photo, 0}, {photo, 0}});
    frmPresentation& show = benchshow::OpenShowOf(StepAlbum);
    show.ShowPhoto(1, false, false, false, false);
    bool shown = benchwindow::RunEventsUntil([&] {
        LetBackgroundReadsArrive();
        return benchshow::Shown(show, 1, 0);
    });
    const double step = shown ? benchshow::StepOntoPreloaded(show, shown) : -1;
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    return shown ? step : -1;
}

Blocks& HangingClose()
{
    static Blocks blocks;
    return blocks;
}

void BM_CloseOfAVideoWhoseHandOverHangs(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString clip = benchclips::BenchClip(1);
    const QString photo = benchratios::BenchSmallJpeg();
    if (clip == QStringLiteral("-") || !media::PlaybackAvailable()) {
        state.SkipWithError("no clip");
        return;
    }
    for (auto _ : state) {
        std::vector<double> closes, steps;
        for (int round = 0; round < 3; ++round) {
            closes.push_back(CloseWhileHandOverHangs(photo, clip));
            steps.push_back(StepOntoAPhoto(photo));
            if (closes.back() < 0 || steps.back() < 0) {
                state.SkipWithError("the show did not get there");
                StepAlbum.ClearPhotos();
                return;
            }
        }
        HangingClose() = {benchratios::Median(closes), benchratios::Median(steps)};
        state.SetIterationTime(HangingClose().ours);
    }
    StepAlbum.ClearPhotos();
}

BENCHMARK(BM_EndOntoVideoNotOpenedAhead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CloseOfAVideoWhoseHandOverHangs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FirstVideoOfAFreshAccount)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void Report()
{
    if (std::getenv(kFresh))
        return;
    const Blocks& end = EndOntoVideo();
    benchratios::PrintMeasuredRatio("key onto a video not opened ahead / onto a photo: longest UI block",
                                    end.ours, end.peer, 2.0);
    const Blocks& hanging = HangingClose();
    benchratios::PrintMeasuredRatio("close of a video whose hand-over hangs: longest UI block / a step",
                                    hanging.ours, hanging.peer, 2.0);
    const Blocks& fresh = FreshAccount();
    benchratios::PrintMeasuredRatio("first video of a fresh account: longest UI block / a later video",
                                    fresh.ours, fresh.peer, 2.0);
}

const bool registered = [] {
    benchratios::Reports().push_back(Report);
    return true;
}();

} // namespace
