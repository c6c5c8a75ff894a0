// The album show's answer to a key. From a photo onto a video opened ahead:
// the time from the key to the first frame of the video's step, against
// the same from a photo onto a preloaded photo, both on an X server (a
// virtual one of the run's own), where the window's frames and the video's
// go through the window system as on a user's desktop. And a step onto a
// photo whose preload is still being decoded: the longest time the window's
// thread is held from the key until the photo is on screen.
#include "BenchApplication.h"
#include "BenchClips.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "show/frmPresentation.h"
#include "support/PngRows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

AlbumDocument KeyAlbum;

// An album of the given items (file, item type), each with the transition.
void MakeKeyAlbum(const std::vector<std::pair<QString, int16_t>>& items, int32_t effect)
{
    KeyAlbum.ClearPhotos();
    for (const auto& [file, type] : items) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(file);
        item->ItemType = type;
        item->Animation = effect;
        KeyAlbum.AppendPhoto(item);
    }
}

// Runs events until `done` holds, `seconds` at most.
bool RunUntil(const std::function<bool()>& done, int seconds)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!done() && !deadline.hasExpired()) {
        gdi::WaitForBackgroundPictures();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

void PressRight(frmPresentation& show)
{
    QWidget* surface = show.Viewer.UserControl.Widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    if (!forms::IsLoaded<frmPresentation>())
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(show.Viewer.UserControl.Widget(), &release);
}

// ------------------------------------------------------------------ a key onto a video, on X

constexpr const char* kOnX = "KORVI_BENCH_SHOW_KEYS_ON_X";
constexpr const char* kKeysLine = "show keys on X in ms: ";

struct KeyTimes {
    double video = 0;
    double photo = 0;
    bool failed = false;
};

KeyTimes& KeysMeasured()
{
    static KeyTimes times;
    return times;
}

// Seconds from the key on photo 1 to the first frame of the step onto item
// 2, which is ready: a video opened with its still, or a photo preloaded.
// Negative when the step did not come.
double KeyOntoNext(const QString& photo, const QString& next, int16_t type)
{
    MakeKeyAlbum({{photo, 0}, {next, type}}, 9);
    frmPresentation& show = benchshow::OpenShowOf(KeyAlbum);
    show.ShowPhoto(1, false, false, false, false);
    QzKoViewer& v = show.Viewer;
    const bool ready = RunUntil(
        [&] {
            if (show.ActivePhoto != 1 || v.LoadPending())
                return false;
            if (type == 1)
                return v.VidPlayer.Loaded() && !v.VidPlayer.Opening() && !v.VidPlayer.Preparing();
            return !v.PreloadPending();
        },
        20);
    // The user looks at the photo for a moment.
    RunUntil([] { return false; }, 1);
    double seconds = -1;
    if (ready) {
        bool shown = false;
        steady::time_point at;
        v.FrameShown = [&](int32_t) {
            if (!shown)
                at = steady::now();
            shown = true;
        };
        const steady::time_point start = steady::now();
        PressRight(show);
        if (RunUntil([&] { return shown; }, 20))
            seconds = std::chrono::duration<double>(at - start).count();
        v.FrameShown = nullptr;
        // A video's step ends with it playing.
        if (type == 1 &&
            !RunUntil([&] { return v.VidPlayer.AmPlaying() || !forms::IsLoaded<frmPresentation>(); }, 10))
            seconds = -1;
    }
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    KeyAlbum.ClearPhotos();
    return seconds;
}

bool MeasureKeysOnX(KeyTimes& t)
{
    const QString clip = benchclips::BenchClip(1);
    if (clip == QStringLiteral("-"))
        return false;
    const QString photo = benchratios::BenchPhotoJpeg();
    std::vector<double> video, still;
    // Times of well under a millisecond on a shared machine: the median of
    // enough rounds that a few interrupted ones do not decide it (eleven
    // still let the ratio wander by a quarter between two quiet runs).
    for (int round = 0; round < 21; ++round) {
        video.push_back(KeyOntoNext(photo, clip, 1));
        still.push_back(KeyOntoNext(photo, photo, 0));
        if (video.back() < 0 || still.back() < 0)
            return false;
    }
    t.video = benchratios::Median(video) * 1000;
    t.photo = benchratios::Median(still) * 1000;
    return true;
}

// The measurement in a new process of this program on an X server of its
// own; false when there is none or the process reported nothing.
bool MeasureKeysOnXServer(KeyTimes& t)
{
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server.waitForStarted(10000))
        return false;
    QByteArray number;
    QDeadlineTimer deadline(30000);
    // A busy machine may take seconds to start the server: it is waited for
    // until the deadline, or until it ends.
    while (!number.contains('\n') && !deadline.hasExpired() && server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        number += server.readAllStandardOutput();
    }
    bool measured = false;
    if (number.contains('\n')) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kOnX), QStringLiteral("1"));
        environment.insert(QStringLiteral("DISPLAY"),
                           QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("XAUTHORITY"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^BM_ShowKeyOntoVideo")});
        if (child.waitForFinished(-1))
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (line.startsWith(kKeysLine))
                    measured = std::sscanf(line.constData() + std::strlen(kKeysLine), "%lf %lf", &t.video,
                                           &t.photo) == 2;
    }
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
    return measured;
}

void BM_ShowKeyOntoVideo(benchmark::State& state)
{
    EnsureBenchApplication();
    for (auto _ : state) {
        const bool measured =
            std::getenv(kOnX) ? MeasureKeysOnX(KeysMeasured()) : MeasureKeysOnXServer(KeysMeasured());
        if (!measured) {
            KeysMeasured().failed = true;
            state.SkipWithError("no steps measured on an X server");
        }
    }
}

// ------------------------------------------------------------------ a step onto a photo still decoding

// A 16-bit PNG of 16,384 x 16,384 of one colour (made once).
QString SixteenBitPng()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("deep-16384.png"));
        const std::vector<uint8_t> row(size_t(16384) * 6, 0x90);
        const QByteArray png = testsupport::PngWritten(16384, 16384, PNG_COLOR_TYPE_RGB, 16, false,
                                                       [&](int) { return row.data(); });
        if (!benchratios::WriteBenchFile(path, png))
            path = QStringLiteral("-");
    }
    return path;
}

void BM_ShowStepOntoDecodingPreload(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString deep = SixteenBitPng();
    if (deep == QStringLiteral("-")) {
        state.SkipWithError("no picture");
        return;
    }
    MakeKeyAlbum({{benchratios::BenchSmallJpeg(), 0}, {deep, 0}}, 0);
    for (auto _ : state) {
        frmPresentation& show = benchshow::OpenShowOf(KeyAlbum);
        show.ShowPhoto(1, false, false, false, false);
        while (show.Viewer.LoadPending())
            LetBackgroundReadsArrive();
        QCoreApplication::processEvents();
        // Right at once: the next photo's preload has only begun.
        double longest = 0;
        steady::time_point start = steady::now();
        PressRight(show);
        longest = std::chrono::duration<double>(steady::now() - start).count();
        QDeadlineTimer deadline(120000);
        while (forms::IsLoaded<frmPresentation>() && show.ActivePhoto != 2 && !deadline.hasExpired()) {
            start = steady::now();
            QCoreApplication::processEvents();
            longest = std::max(longest, std::chrono::duration<double>(steady::now() - start).count());
        }
        const bool arrived = forms::IsLoaded<frmPresentation>() && show.ActivePhoto == 2;
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QCoreApplication::processEvents();
        if (!arrived) {
            state.SkipWithError("the photo did not arrive");
            break;
        }
        state.SetIterationTime(longest);
    }
    KeyAlbum.ClearPhotos();
}

BENCHMARK(BM_ShowKeyOntoVideo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ShowStepOntoDecodingPreload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void Report()
{
    const KeyTimes& t = KeysMeasured();
    const char* what = "show: key from a photo onto a video, to its first frame / onto a photo";
    if (t.failed && !std::getenv(kOnX))
        std::printf("%-58s %10s  (target <= %.2f)\n", what, "failed", 1.30);
    if (t.photo <= 0)
        return;
    if (std::getenv(kOnX)) {
        std::printf("%s%.3f %.3f\n", kKeysLine, t.video, t.photo);
        return;
    }
    std::printf("\n%-58s %10s\n", "show keys on an X server, 1920 x 1080", "ms");
    std::printf("%-58s %10.1f\n%-58s %10.1f\n", "key from a photo onto a video to its first frame", t.video,
                "key from a photo onto a photo to its first frame", t.photo);
    benchratios::PrintRatio(what, t.video / t.photo, 1.30);
}

const bool registered = [] {
    benchratios::Reports().push_back(Report);
    return benchratios::Add(
        {"show: step onto a photo whose preload still decodes: UI-blocked time / 20 ms frame",
         "BM_ShowStepOntoDecodingPreload/iterations:3/manual_time", "", 20.0, 5.0});
}();

} // namespace
