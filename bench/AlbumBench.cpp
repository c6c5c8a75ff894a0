// Reading and writing an album of 10,000 items: the reader against a plain
// split of the same file into lines, and the writer with its atomic save.
#include "BenchRatios.h"
#include "core/AlbumFileFormat.h"
#include "platform/sys/TextFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <utility>

namespace {

constexpr int kItems = 10000;

// An album as people make them: captions and comments on some items, turns,
// cuts, show times, a tone curve on every tenth and a sound now and then.
std::vector<std::shared_ptr<CPhoto>> MakeItems()
{
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (int i = 1; i <= kItems; ++i) {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(QStringLiteral("<AlbumPhotosPath>/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        if (i % 2 == 0)
            p->Caption = QStringLiteral("Am Strand von Sørvágur, Tag %1").arg(i / 7);
        if (i % 5 == 0)
            p->Comment = QStringLiteral("Übersicht");
        p->ThumbNailIndex = (i - 1) % albumfile::MaxThumbnailCells + 1;
        if (i % 4 == 0)
            p->Arc = 90;
        if (i % 8 == 0) {
            p->CutArc = 2.5f;
            p->LeftCut = 120;
            p->TopCut = 80;
            p->RightCut = 40;
            p->BottomCut = 12;
        }
        if (i % 10 == 0)
            p->Gradation->ChangeBrightness(12);
        if (i % 3 == 0)
            p->AutoShowNext = 4.5;
        if (i % 50 == 0) {
            p->SoundFile = QStringLiteral("/home/u/Musik/Lied %1.mp3").arg(i);
            p->SoundFadeIn = 1500;
        }
        p->Animation = i % 35;
        photos.push_back(p);
    }
    return photos;
}

albumfile::AlbumHeader MakeHeader()
{
    albumfile::AlbumHeader h;
    h.Caption = QStringLiteral("Zehntausend Bilder");
    h.Comment = QStringLiteral("Eine lange Reise|2004");
    h.CoverName = QStringLiteral("Default");
    h.DefPath = QStringLiteral("<AlbumPhotosPath>");
    return h;
}

struct AlbumFile {
    QTemporaryDir dir;
    QString path;
    AlbumFile()
    {
        path = dir.path() + QStringLiteral("/Zehntausend.kvb");
        sys::WriteTextLines(path, albumfile::WriteAlbumLines(MakeHeader(), MakeItems()));
    }
};

AlbumFile& BenchAlbumFile()
{
    static AlbumFile file;
    return file;
}

// The reader against the plain split, alternating in the same iterations, so
// that the ratio is not skewed by the machine's mood between two runs:
// ratio = reading / plain split.
void BM_AlbumReadVsSplit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QString path = BenchAlbumFile().path;
    double split = 0, read = 0;
    for (auto _ : state) {
        // What each step produced is released outside the measured time.
        QStringList splitLines, readLines;
        auto reader = std::make_unique<albumfile::AlbumReader>();
        const auto t0 = Clock::now();
        sys::ReadTextLines(path, &splitLines);
        benchmark::DoNotOptimize(splitLines.size());
        const auto t1 = Clock::now();
        sys::ReadTextLines(path, &readLines);
        reader->ReadLines(readLines);
        if (reader->Photos.size() != size_t(kItems) + 1)
            state.SkipWithError("items missing");
        benchmark::DoNotOptimize(reader->Photos.data());
        const auto t2 = Clock::now();
        split += std::chrono::duration<double, std::milli>(t1 - t0).count();
        read += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["split_ms"] = split / n;
    state.counters["read_ms"] = read / n;
    state.counters["ratio"] = split > 0 ? read / split : 0;
    // The table takes the last run, the one with the most iterations.
    static double ratio = 0;
    static bool reported = false;
    ratio = split > 0 ? read / split : 0;
    if (ratio > 0 && !std::exchange(reported, true))
        benchratios::Reports().push_back([] {
            benchratios::PrintRatio("album read, 10000 items / split of the file into lines", ratio, 3.00);
        });
}
BENCHMARK(BM_AlbumReadVsSplit)->Unit(benchmark::kMillisecond);

void BM_AlbumWrite(benchmark::State& state)
{
    const auto photos = MakeItems();
    const albumfile::AlbumHeader header = MakeHeader();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Geschrieben.kvb");
    for (auto _ : state) {
        if (!sys::WriteTextLines(path, albumfile::WriteAlbumLines(header, photos)))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_AlbumWrite)->Unit(benchmark::kMillisecond);

void BM_AlbumWriteLinesOnly(benchmark::State& state)
{
    const auto photos = MakeItems();
    const albumfile::AlbumHeader header = MakeHeader();
    for (auto _ : state)
        benchmark::DoNotOptimize(albumfile::WriteAlbumLines(header, photos).size());
}
BENCHMARK(BM_AlbumWriteLinesOnly)->Unit(benchmark::kMillisecond);

} // namespace
