// The show, running, stepping onto the small photo behind 10 million empty
// comment segments (40 MB), which the show refuses with its panel, against
// the same step onto the photo without them: the longest time the window's
// thread is held from the key until the item is shown, the shortest of
// five rounds each.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "support/FlatJpeg.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

AlbumDocument SegmentsAlbum;

// The longest block of End from the first of two small photos onto `jpeg`,
// which was not read ahead; -1 when it was not shown, or not `refused` as
// asked.
double EndOnto(const QString& jpeg, bool refused)
{
    SegmentsAlbum.ClearPhotos();
    for (const QString& file : {benchratios::BenchSmallJpeg(), benchratios::BenchSmallJpeg(), jpeg}) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(file);
        // Without a transition: the step is the load alone.
        item->Animation = 0;
        SegmentsAlbum.AppendPhoto(item);
    }
    return benchshow::KeyBlock(SegmentsAlbum, Qt::Key_End, 0, nullptr, 0, refused);
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

void BM_ShowStepOntoSegmentedJpeg(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    const QString segmented = folder.filePath(QStringLiteral("kommentare.jpg"));
    const QString plain = folder.filePath(QStringLiteral("schlicht.jpg"));
    QFile photo(benchratios::BenchSmallJpeg());
    const QByteArray bytes = photo.open(QIODevice::ReadOnly) ? photo.readAll() : QByteArray();
    if (bytes.isEmpty() || !benchratios::WriteBenchFile(plain, bytes) ||
        !testsupport::WriteJpegBehindSegments(segmented, bytes, 10'000'000)) {
        state.SkipWithError("the JPEGs could not be written");
        return;
    }
    for (auto _ : state) {
        std::vector<double> ours, peer;
        for (int round = 0; round < 5; ++round) {
            ours.push_back(EndOnto(segmented, true));
            peer.push_back(EndOnto(plain, false));
            if (ours.back() < 0 || peer.back() < 0) {
                state.SkipWithError("a JPEG was not shown as it should be, or the show did not step");
                SegmentsAlbum.ClearPhotos();
                return;
            }
        }
        // Each side's shortest: the load of a busy machine only adds to a block.
        const double shortest = *std::min_element(ours.begin(), ours.end());
        Measured() = shortest / std::max(1e-6, *std::min_element(peer.begin(), peer.end()));
        state.SetIterationTime(shortest);
    }
    SegmentsAlbum.ClearPhotos();
}

BENCHMARK(BM_ShowStepOntoSegmentedJpeg)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio("show step onto a JPEG behind 10 M empty segments / onto the photo alone",
                                    Measured(), 2.0);
    });
    return true;
}();

} // namespace
