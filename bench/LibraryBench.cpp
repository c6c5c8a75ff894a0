// The library's shelves against their peers in the same run: drawing a
// shelf view against one full-view copy, listing a shelf against listing its
// files alone, and a frame of the shelf slide against its 9 ms.
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/ProgramFolder.h"
#include "support/Editor.h"

#include "BenchApplication.h"
#include "BenchRatios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// The processor time of the work on this thread, so that other programs
// busy on the machine do not count.
double Seconds(const std::function<void()>& work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

// The median over rounds of ours / peer in processor time.
double MedianRatio(const std::function<void()>& ours, const std::function<void()>& peer, int rounds)
{
    return benchratios::MedianRatio(ours, peer, rounds, Seconds);
}

// A shelf folder with `count` album files of plausible names.
void MakeShelf(const QString& folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/Album %1 - Urlaub am See.kvb").arg(i, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
    }
}

void BM_Shelves(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString small = temp.path() + QStringLiteral("/Regal300");
    const QString large = temp.path() + QStringLiteral("/Regal2000");
    MakeShelf(small, 300);
    MakeShelf(large, 2000);

    double ratioDraw = 0, ratioList = 0, ratioFrame = 0;
    for (auto _ : state) {
        testsupport::OwnEditor main;
        main.Library().LoadSkins(sys::ProgramFolder() + QStringLiteral("../bin/"));
        main.Library().ShelfView().SetEnabled(true);
        main.Library().ShelfView().Move(0, 0, 1920, 1080);
        main.SelPage = 0;

        // The whole view of a 300-album shelf drawn anew (as on a resize)
        // against one copy of the full view.
        QString folder = small;
        main.Library().GoToFolder(folder, false, 1, false, false);
        ratioDraw = MedianRatio([&] { main.Library().DrawRegal(true); },
                                [&] {
                                    gdi::BitBlt(main.Library().ShelfView().hDC(), 0, 0, 1920, 1080,
                                                main.Library().ShelfBuffer().hDC(), 0, 0, gdi::SRCCOPY);
                                },
                                21);

        // Listing a shelf of 2000 albums, with its order and the view drawn,
        // against listing the folder's files alone.
        folder = large;
        main.Library().GoToFolder(folder, false, 1, false, false);
        ratioList = MedianRatio(
            [&] { main.Library().GoToFolder(folder, false, 1, false, false); },
            [&] { benchmark::DoNotOptimize(sys::ListFolder(large, QStringLiteral("*"), sys::Files)); }, 11);

        // The slide's 30 frames without their waits, against 30 x 9 ms.
        {
            sys::VirtualClock clock(1000.0, 0.0);
            int frames = 0;
            main.Library().SetShelfSlideFrameShown([&](int32_t) {
                clock.Advance(0.009);
                ++frames;
            });
            std::vector<double> perFrame;
            for (int round = 0; round < 5; ++round) {
                const double t = Seconds([&] {
                    main.Library().SlideRegal(1 + round % 4, main.Library().ShelfView().hDC(),
                                              main.Library().ShelfBuffer().hDC(), 1919, 1080);
                });
                perFrame.push_back(t / 30);
            }
            std::sort(perFrame.begin(), perFrame.end());
            ratioFrame = perFrame[perFrame.size() / 2] / 0.009;
            main.Library().SetShelfSlideFrameShown(nullptr);
        }
    }
    std::printf("%-62s %6.2f  (target <= 5.00)\n",
                "shelf: DrawRegal 1920 x 1080, 300 albums / full-view BitBlt", ratioDraw);
    std::printf("%-62s %6.2f  (target <= 3.00)\n", "shelf: GoToFolder, 2000 albums / listing its files",
                ratioList);
    std::printf("%-62s %6.2f  (target <= 0.50)\n", "shelf: SlideRegal frame at 1920 x 1080 / its 9 ms",
                ratioFrame);
}

BENCHMARK(BM_Shelves)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
