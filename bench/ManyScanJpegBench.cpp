// The show, running, stepping onto a JPEG of 4000 x 4000 pixels in 499
// scans, which takes a second or more to decode however few its pixels,
// against the same step onto a progressive JPEG of the same size that
// decodes at once: both are read aside, and the longest time the window's
// thread is held from the key over as long as the JPEG took to be shown is
// compared, the shortest of five rounds each.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "support/FlatJpeg.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

AlbumDocument StepAlbum;

// The longest block of End from the first of two small photos onto `jpeg`,
// which was not read ahead, watched for `atLeast` seconds; -1 when it was
// not shown. `seconds` takes the time until it was shown.
double EndOnto(const QString& jpeg, double* seconds, double atLeast)
{
    StepAlbum.ClearPhotos();
    for (const QString& file : {benchratios::BenchSmallJpeg(), benchratios::BenchSmallJpeg(), jpeg}) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(file);
        // Without a transition: the step is the load alone.
        item->Animation = 0;
        StepAlbum.AppendPhoto(item);
    }
    return benchshow::KeyBlock(StepAlbum, Qt::Key_End, 0, seconds, atLeast);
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
    const QString scans = folder.filePath(QStringLiteral("scans.jpg"));
    const QString ordinary = folder.filePath(QStringLiteral("progressiv.jpg"));
    if (!benchratios::WriteBenchFile(scans, testsupport::ManyScanJpeg(4000, 4000, 499)) ||
        !benchratios::WriteBenchFile(ordinary, testsupport::FlatJpeg(4000, 4000, true))) {
        state.SkipWithError("the JPEGs could not be written");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ours, peer;
        for (int round = 0; round < 5; ++round) {
            double took = 0;
            ours.push_back(EndOnto(scans, &took, 0));
            peer.push_back(EndOnto(ordinary, nullptr, took));
            if (ours.back() < 0 || peer.back() < 0) {
                state.SkipWithError("a JPEG was not shown, or the show did not step");
                StepAlbum.ClearPhotos();
                return;
            }
        }
        // Each side's shortest: the load of a busy machine only adds to a block.
        const double shortest = *std::min_element(ours.begin(), ours.end());
        Measured() = shortest / std::max(1e-6, *std::min_element(peer.begin(), peer.end()));
        state.SetIterationTime(shortest);
    }
    StepAlbum.ClearPhotos();
}

BENCHMARK(BM_ShowStepOntoManyScanJpeg)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio(
                "a 499-scan 16 MP progressive JPEG: longest UI block / a step of the show", Measured(), 2.0);
    });
    return true;
}();

} // namespace
