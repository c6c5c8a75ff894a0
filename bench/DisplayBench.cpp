// The photo display: building the display picture of a 24-megapixel JPEG
// with a caption (against djpeg's half-size decode of the same file), and
// the time from showing a preloaded photo to the first transition frame
// (against one frame of 20 ms).
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "display/QzKoViewer.h"
#include "platform/forms/Form.h"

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

BENCHMARK(BM_DisplaySizePicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DisplayShowPreloaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

const bool registered =
    benchratios::Add({"SizePicture 24 MP JPEG, caption / djpeg -scale 1/2", "BM_DisplaySizePicture/real_time",
                      "BM_DjpegHalf/real_time", 0, 1.30}) &&
    benchratios::Add({"show preloaded photo to first frame / 20 ms frame",
                      "BM_DisplayShowPreloaded/iterations:20/manual_time", "", 20.0, 1.00});

} // namespace
