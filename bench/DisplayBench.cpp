// The photo display: building the display picture of a 24-megapixel JPEG
// with a caption (against djpeg's half-size decode of the same file), the
// time from showing a preloaded photo to the first transition frame
// (against one frame of 20 ms), and how long the picture view's load of a
// 16,384 x 16,384 PNG keeps the window from answering (against a small
// photo's load).
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "display/QzKoViewer.h"
#include "display/QzPicView.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

class Host : public forms::Form {
public:
    Host() : viewer(this)
    {
        Move(0, 0, 1920, 1080);
        viewer.UserControl.Move(0, 0, 1920, 1080);
        viewer.SetBackColor(0);
        viewer.TitleFormat = 2;
        viewer.FontName = QStringLiteral("Times New Roman");
        viewer.FontSize = 22;
        viewer.FontStyle = 16;
    }
    QzKoViewer viewer;
};

// Loading the photo into the hidden picture box and building its display
// picture with a caption (what preloading does).
void BM_DisplaySizePicture(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString photo = benchratios::BenchPhotoJpeg();
    Host host;
    for (auto _ : state) {
        host.viewer.PreLoadPicture(photo, QStringLiteral("Sonnenuntergang am Meer"));
        // Decoded on a worker: complete once it has arrived.
        LetBackgroundReadsArrive();
        if (host.viewer.PicLoadFailed) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}

// From showing a preloaded photo to its first transition frame.
void BM_DisplayShowPreloaded(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString photo = benchratios::BenchPhotoJpeg();
    Host host;
    host.viewer.MyEffect = 31;
    host.viewer.DoLoadPicture(photo, QString());
    LetBackgroundReadsArrive();
    using clock = std::chrono::steady_clock;
    clock::time_point shown;
    host.viewer.FrameShown = [&](int32_t frame) {
        if (frame == 0)
            shown = clock::now();
    };
    for (auto _ : state) {
        state.PauseTiming();
        host.viewer.PreLoadPicture(photo, QStringLiteral("Der nächste"));
        LetBackgroundReadsArrive();
        state.ResumeTiming();
        const clock::time_point start = clock::now();
        host.viewer.ShowPreLoadedPicture();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}

// The picture view of the photos page's edit tab, as "Bearbeiten" loads a
// photo into it and draws it.
class ViewHost : public forms::Form {
public:
    ViewHost() : view(this)
    {
        Move(0, 0, 1000, 700);
        view.Frame.Move(0, 0, 1000, 700);
    }
    QzPicView view;
};

// The time the window's thread spends on the load: from the click up to the
// view drawn, and, for a picture that comes from a worker, drawing it when it
// arrives (the worker's decode itself is not counted).
void PicViewLoadRuns(benchmark::State& state, const QString& photo)
{
    EnsureBenchApplication();
    ViewHost host;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        clock::time_point start = clock::now();
        host.view.SetFile(photo, true);
        double seconds = std::chrono::duration<double>(clock::now() - start).count();
        gdi::WaitForBackgroundPictures();
        start = clock::now();
        while (host.view.PictureArriving())
            QApplication::processEvents();
        seconds += std::chrono::duration<double>(clock::now() - start).count();
        state.SetIterationTime(seconds);
        host.view.Clear();
    }
}

void BM_PicViewLoadHugePng(benchmark::State& state)
{
    PicViewLoadRuns(state, benchratios::BenchHugePng());
}

void BM_PicViewLoadSmallPhoto(benchmark::State& state)
{
    PicViewLoadRuns(state, benchratios::BenchSmallJpeg());
}

// A few loads each: the huge picture's decode, outside the timing, takes seconds.
BENCHMARK(BM_PicViewLoadHugePng)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_PicViewLoadSmallPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DisplaySizePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayShowPreloaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

const bool registered =
    benchratios::Add({"SizePicture 24 MP JPEG, caption / djpeg -scale 1/2", "BM_DisplaySizePicture/real_time",
                      "BM_DjpegHalf/real_time", 0, 1.30}) &&
    benchratios::Add({"show preloaded photo to first frame / 20 ms frame",
                      "BM_DisplayShowPreloaded/iterations:20/manual_time", "", 20.0, 1.00}) &&
    benchratios::Add({"Bearbeiten on a 16k PNG: UI-blocked time / small photo's",
                      "BM_PicViewLoadHugePng/iterations:5/manual_time",
                      "BM_PicViewLoadSmallPhoto/iterations:5/manual_time", 0, 1.00});

} // namespace

QString benchratios::BenchSmallJpeg()
{
    static QTemporaryDir dir;
    static const QString photo = [] {
        QImage image(2000, 1500, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        const QString file = dir.filePath(QStringLiteral("klein.jpg"));
        gdi::SaveAsJpeg(image, file, 90);
        return file;
    }();
    return photo;
}
