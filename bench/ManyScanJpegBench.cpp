// The show stepping onto a JPEG of 4000 x 4000 pixels in 499 scans, which
// takes seconds to decode however few its pixels, against the show stepping
// onto preloaded photos: the longest time the window's thread is held by
// either. The photos are stepped onto for as long as the JPEG took.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "show/frmPresentation.h"
#include "support/FlatJpeg.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The longest block from the show's start on a small photo, through the
// preload of the JPEG, to the step onto it until it is shown, and the seconds
// that took; negative when it was not shown.
double StepOntoBlock(const QString& jpeg, double& seconds)
{
    AlbumDocument album;
    for (const QString& file : {benchratios::BenchSmallJpeg(), jpeg}) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(file);
        item->Animation = 0;
        album.AppendPhoto(item);
    }
    frmPresentation& show = benchshow::OpenShowOf(album);
    show.Show(forms::vbModeless);
    const auto open = [] { return forms::IsLoaded<frmPresentation>(); };
    QElapsedTimer clock;
    clock.start();
    const double block = benchwindow::LongestUntil(
        [&] {
            show.ShowPhoto(1, false, false, false, false);
            benchshow::PressKey(show, Qt::Key_Right);
        },
        [&] { return !open() || (show.ActivePhoto == 2 && !show.Viewer.LoadPending()); });
    seconds = double(clock.nsecsElapsed()) * 1e-9;
    const bool shown = open() && show.ActivePhoto == 2 && !show.Viewer.PicLoadFailed;
    if (open())
        forms::Unload<frmPresentation>();
    LetBackgroundReadsArrive();
    return shown ? block : -1;
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

void BM_ShowStepOntoManyScanJpeg(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    const QString jpeg = folder.filePath(QStringLiteral("scans.jpg"));
    if (!benchratios::WriteBenchFile(jpeg, testsupport::ManyScanJpeg(4000, 4000, 499))) {
        state.SkipWithError("the JPEG could not be written");
        return;
    }
    for (auto _ : state) {
        Measured() = benchshow::AgainstSteps([&](double& took) { return StepOntoBlock(jpeg, took); });
        if (Measured() < 0)
            state.SkipWithError("the JPEG was not shown, or the show did not step");
    }
}

BENCHMARK(BM_ShowStepOntoManyScanJpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio(
                "a 499-scan 16 MP progressive JPEG: longest UI block / a step of the show", Measured(), 2.0);
    });
    return true;
}();

} // namespace
