// The editor's window thread against its peers in the same run: the longest
// stretch in which the window stands still while a 50,000-item album opens
// from its book against a 100-item album's, and the processor time the
// editor takes while the pointer rests on a design bar against the time on
// the clock.
#include "core/AlbumFileFormat.h"
#include "library/LibraryPage.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/TextFile.h"
#include "support/BarMouse.h"
#include "support/Editor.h"

#include "BenchApplication.h"
#include "BenchRatios.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// An album of `items` photos, all showing the one photo file.
void WriteAlbum(const QString& path, int32_t items, const QString& photo)
{
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (int32_t i = 1; i <= items; ++i) {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(photo);
        p->Caption = QStringLiteral("Tag %1").arg(i / 7);
        if (i % 3 == 0)
            p->AutoShowNext = 4.5;
        photos.push_back(p);
    }
    albumfile::AlbumHeader header;
    header.Caption = QStringLiteral("Reise");
    header.CoverName = QStringLiteral("Default");
    sys::WriteTextLines(path, albumfile::WriteAlbumLines(header, photos));
}

// The longest time in seconds between two turns of the window thread's
// event loop while work runs, watched by a timer of a millisecond.
double LongestBlock(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), longest = 0;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    watch.start();
    last = clock.nsecsElapsed();
    work();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    watch.stop();
    return double(longest) * 1e-9;
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_EditorWindowThread(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString shelf = temp.path() + QStringLiteral("/Regal");
    QDir().mkpath(shelf);
    const QString photo = temp.path() + QStringLiteral("/Foto.jpg");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(0x336699);
    gdi::SaveAsJpeg(picture, photo, 80);
    WriteAlbum(shelf + QStringLiteral("/Hundert.kvb"), 100, photo);
    WriteAlbum(shelf + QStringLiteral("/Fünfzigtausend.kvb"), 50000, photo);

    double ratioOpen = 0, ratioIdle = 0;
    for (auto _ : state) {
        const testsupport::EditorFace main = testsupport::Editor();
        main.Move(0, 0, 1280, 900);
        main.Show();
        main.EditMode = false;
        main.Library().Settings().AnimateAlbums = true;
        main.Library().Settings().AnimateOpenAlbum = true;
        QString folder = shelf;
        main.Library().GoToFolder(folder, false, 1, false, false);

        // Each album opened from its book, as a click on it does, and closed
        // again; the median over rounds of the two longest blocks' ratio.
        const auto openFromBook = [&](const char* name) {
            QString at = shelf;
            main.Library().GoToFolder(at, false, 1, false, false);
            const int32_t book = int32_t(main.Library().AlbumNames().indexOf(QString::fromUtf8(name))) + 1;
            const double block = LongestBlock([&] { main.Library().OpenAlbumFromBook(book); });
            main.CloseAlbum(false, false);
            return block;
        };
        std::vector<double> ratios;
        for (int round = 0; round < 3; ++round) {
            const double large = openFromBook("Fünfzigtausend");
            const double small = openFromBook("Hundert");
            ratios.push_back(large / std::max(1e-6, small));
        }
        std::sort(ratios.begin(), ratios.end());
        ratioOpen = ratios[ratios.size() / 2];

        // The pointer comes onto the title bar's first object that shows a
        // hover look and rests there for two seconds.
        DesignBar& bar = main.TitleBar;
        int32_t hovered = 1;
        while (hovered < bar.ObjCount() && !(bar.ObjSrc(hovered) && bar.ObjSrc(hovered)->MouseOverable))
            ++hovered;
        const QPoint over = testsupport::BarObjectMiddle(bar, hovered);
        QCursor::setPos(bar.hwnd().Widget()->mapToGlobal(over));
        testsupport::SendBarMouse(bar, QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        QElapsedTimer wall;
        wall.start();
        const double cpu = ProcessSeconds();
        QEventLoop rest;
        QTimer::singleShot(2000, &rest, &QEventLoop::quit);
        rest.exec();
        ratioIdle = (ProcessSeconds() - cpu) / (double(wall.nsecsElapsed()) * 1e-9);

        testsupport::UnloadEditor();
    }
    benchratios::Reports().push_back([ratioOpen, ratioIdle] {
        benchratios::PrintRatio("open a 50,000-item album / a 100-item album", ratioOpen, 1.5);
        benchratios::PrintRatio("editor idle with the pointer on a design bar: CPU time / wall time",
                                ratioIdle, 0.02);
    });
}

BENCHMARK(BM_EditorWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
