// What a photo read for a screen holds at its peak: a progressive JPEG of
// 16,384 x 16,384 against a baseline one of the same size, both fitted to
// 1920 x 1080 (an eighth of their size); and the progressive one behind 1 GB
// of segments against itself.
#include "platform/gdi/Picture.h"
#include "support/FlatJpeg.h"
#include "support/PeakGrowth.h"

#include "BenchRatios.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <utility>

namespace {

constexpr int kSide = 16384;

struct FittedReadFiles {
    QTemporaryDir dir;
    QString progressive, baseline, padded;
    bool made = false;
    FittedReadFiles()
    {
        progressive = dir.filePath(QStringLiteral("progressive.jpg"));
        baseline = dir.filePath(QStringLiteral("baseline.jpg"));
        padded = dir.filePath(QStringLiteral("padded.jpg"));
        made = dir.isValid() &&
               benchratios::WriteBenchFile(progressive, testsupport::FlatJpeg(kSide, kSide, true)) &&
               benchratios::WriteBenchFile(baseline, testsupport::FlatJpeg(kSide, kSide, false)) &&
               testsupport::WritePaddedJpeg(padded, testsupport::FlatJpeg(kSide, kSide, true), 1LL << 30);
    }
};

FittedReadFiles& TheFittedReadFiles()
{
    static FittedReadFiles files;
    return files;
}

// How far one fitted read of the file raises the peak memory, in MB, in a
// child of its own (so neither read finds memory the other left); negative
// when it fails.
double FittedReadPeakMB(const QString& path)
{
    const qint64 growthKb = testsupport::PeakGrowthKb([&] {
        if (gdi::ReadPictureFile(path, QSize(1920, 1080)).error != gdi::PictureError::None)
            ::_exit(2);
    });
    return growthKb < 0 ? -1 : growthKb / 1024.0;
}

void BM_FittedReadPeak(benchmark::State& state)
{
    const FittedReadFiles& files = TheFittedReadFiles();
    if (!files.made) {
        state.SkipWithError("the 16,384 x 16,384 JPEGs could not be written");
        return;
    }
    double progressive = 0, baseline = 0, padded = 0;
    for (auto _ : state) {
        progressive = FittedReadPeakMB(files.progressive);
        baseline = FittedReadPeakMB(files.baseline);
        padded = FittedReadPeakMB(files.padded);
        if (progressive < 0 || baseline < 0 || padded < 0) {
            state.SkipWithError("a JPEG was not read");
            return;
        }
    }
    state.counters["progressive_MB"] = progressive;
    state.counters["baseline_MB"] = baseline;
    state.counters["padded_MB"] = padded;
    static bool reported = false;
    if (!std::exchange(reported, true))
        benchratios::Reports().push_back([progressive, baseline, padded] {
            benchratios::PrintRatio("peak of a fitted read: 16k progressive JPEG / 16k baseline JPEG",
                                    progressive / std::max(1.0, baseline), 1.5);
            benchratios::PrintRatio("progressive 16k JPEG padded with 1 GB of segments: peak of a fitted "
                                    "read / the same unpadded",
                                    padded / std::max(1.0, progressive), 1.5);
        });
}

BENCHMARK(BM_FittedReadPeak)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
