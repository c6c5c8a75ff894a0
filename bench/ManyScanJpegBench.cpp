// The show, running, stepping onto JPEGs of 4000 x 4000 pixels that take a
// second or more to decode however few their pixels or bytes, against the
// same step onto a JPEG of the same size that decodes quickly: one in 499
// scans against a progressive one that decodes at once (both read aside),
// and one in arithmetic coding against the same photo in baseline coding
// (read at once). The longest time the window's thread is held from the key
// over as long as the costly JPEG took to be shown is compared, the
// shortest of five rounds each.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "support/ArithmeticJpeg.h"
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

// Five rounds of the step onto `costly` and onto `quick`: the shortest
// block of the costly one over the quick one's into `ratio`.
void StepsAgainst(benchmark::State& state, const QString& costly, const QString& quick, double& ratio)
{
    for (auto _ : state) {
        std::vector<double> ours, peer;
        for (int round = 0; round < 5; ++round) {
            double took = 0;
            ours.push_back(EndOnto(costly, &took, 0));
            peer.push_back(EndOnto(quick, nullptr, took));
            if (ours.back() < 0 || peer.back() < 0) {
                state.SkipWithError("a JPEG was not shown, or the show did not step");
                StepAlbum.ClearPhotos();
                return;
            }
        }
        // Each side's shortest: the load of a busy machine only adds to a block.
        const double shortest = *std::min_element(ours.begin(), ours.end());
        ratio = shortest / std::max(1e-6, *std::min_element(peer.begin(), peer.end()));
        state.SetIterationTime(shortest);
    }
    StepAlbum.ClearPhotos();
}

double& ManyScans()
{
    static double ratio = 0;
    return ratio;
}

double& Arithmetic()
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
    StepsAgainst(state, scans, ordinary, ManyScans());
}

void BM_ShowStepOntoArithmeticJpeg(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    const QString baseline = folder.filePath(QStringLiteral("baseline.jpg"));
    const QString arithmetic = folder.filePath(QStringLiteral("arithmetisch.jpg"));
    if (!testsupport::WriteNoisePhotos(baseline, arithmetic)) {
        state.SkipWithError("the JPEGs could not be written (is libjpeg-turbo-progs installed?)");
        return;
    }
    StepsAgainst(state, arithmetic, baseline, Arithmetic());
}

BENCHMARK(BM_ShowStepOntoManyScanJpeg)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ShowStepOntoArithmeticJpeg)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (ManyScans() > 0)
            benchratios::PrintRatio(
                "a 499-scan 16 MP progressive JPEG: longest UI block / a step of the show", ManyScans(), 2.0);
        if (Arithmetic() > 0)
            benchratios::PrintRatio(
                "arithmetic JPEG's longest window block / a baseline JPEG of the same size", Arithmetic(),
                2.0);
    });
    return true;
}();

} // namespace
