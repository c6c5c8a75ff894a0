// The album show's start against one of its steps: the longest time the
// window's thread is held from the start until the first photo is on
// screen, against the same from a key until a preloaded photo is.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "show/frmPresentation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

using benchshow::PressKey;
using benchwindow::LongestUntil;

double StartAgainstStep()
{
    AlbumDocument album;
    benchshow::AddPhotos(album, 3);
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        // Started as the editor starts it: the window shown, then its first photo.
        frmPresentation* show = nullptr;
        const double start = LongestUntil(
            [&] {
                show = &benchshow::OpenShowOf(album);
                show->Show(forms::vbModeless);
                show->ShowPhoto(1, false, false, false, false);
            },
            [&] { return !forms::IsLoaded<frmPresentation>() || show->ActivePhoto == 1; });
        bool shown = false;
        const double step = benchshow::StepOntoPreloaded(*show, shown);
        if (forms::IsLoaded<frmPresentation>())
            forms::Unload<frmPresentation>();
        QCoreApplication::processEvents();
        if (!shown)
            return -1;
        ratios.push_back(start / std::max(1e-6, step));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

void BM_ShowStartAgainstStep(benchmark::State& state)
{
    EnsureBenchApplication();
    for (auto _ : state) {
        Measured() = StartAgainstStep();
        if (Measured() < 0)
            state.SkipWithError("the show did not step");
    }
}

BENCHMARK(BM_ShowStartAgainstStep)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio("start the show / step onto a photo: longest UI block", Measured(), 2.0);
    });
    return true;
}();

} // namespace
