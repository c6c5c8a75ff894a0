// The thumbnail strip of a long album against a short one's in the same run:
// opening an album whose strip has 10,000 cells against one of 100 cells,
// the memory that opening it and drawing and scrolling its Photos page
// takes against the strip's pixel bytes, saving
// after one thumbnail changed, the strip growing row by row near the end of
// its first block against near its start, and the shelf's info card of a
// 10,000-photo album against a 100-photo album's.
#include "BenchRatios.h"
#include "core/AlbumFileFormat.h"
#include "editing/PhotoListPage.h"
#include "editing/modThumbnails.h"
#include "library/LibraryPage.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/TextFile.h"
#include "support/Editor.h"

#include "BenchApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) * 1e-9;
}

// The median over rounds of ours / peer in time on the clock: reading the
// strip's file counts.
double MedianRatio(const std::function<void()>& ours, const std::function<void()>& peer, int rounds)
{
    return benchratios::MedianRatio(ours, peer, rounds, Seconds);
}

// An album of `photos` items, item i naming strip cell cellOf(i).
void WriteAlbum(const QString& path, int32_t photos, const std::function<int32_t(int32_t)>& cellOf,
                const QString& photo)
{
    std::vector<std::shared_ptr<CPhoto>> items{std::make_shared<CPhoto>()};
    for (int32_t i = 1; i <= photos; ++i) {
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(photo);
        p->Caption = QStringLiteral("Tag %1").arg(i / 7);
        p->ThumbNailIndex = cellOf(i);
        items.push_back(p);
    }
    albumfile::AlbumHeader header;
    header.Caption = QStringLiteral("Reise");
    header.CoverName = QStringLiteral("Default");
    sys::WriteTextLines(path, albumfile::WriteAlbumLines(header, items));
}

// A strip of `cells` cells as the editor writes it (a bottom-up bitmap of 24
// bits a pixel), each cell of its own colour.
void WriteStrip(const QString& path, int32_t cells)
{
    const QSize size = modThumbnails::StripSize(cells);
    const qint64 stride = (qint64(size.width()) * 3 + 3) & ~qint64(3);
    QByteArray header(54, '\0');
    const auto put = [&](int at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header[at + i] = char(v >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put(2, uint32_t(54 + stride * size.height()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(size.width()), 4);
    put(22, uint32_t(size.height()), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, uint32_t(stride * size.height()), 4);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(header);
    QByteArray row(stride, '\0');
    for (int y = size.height() - 1; y >= 0; --y) {
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t c = uint32_t((x / 90) * 7919 + (y / 90) * 104729) * 2654435761u;
            row[3 * x] = char(c >> 8);
            row[3 * x + 1] = char(c >> 16);
            row[3 * x + 2] = char(c >> 24);
        }
        out.write(row);
    }
}

void BM_ThumbnailStrip(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString shelf = temp.path() + QStringLiteral("/Regal");
    QDir().mkpath(shelf);
    const QString small = shelf + QStringLiteral("/Hundert.kvb"),
                  large = shelf + QStringLiteral("/Zehntausend.kvb"),
                  wide = shelf + QStringLiteral("/Weit.kvb");
    // Every item shows the same small photo, which is there.
    const QString photo = temp.path() + QStringLiteral("/Foto.jpg");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(0x336699);
    gdi::SaveAsJpeg(picture, photo, 80);
    WriteAlbum(
        small, 100, [](int32_t i) { return i; }, photo);
    WriteStrip(shelf + QStringLiteral("/Hundert.ktb"), 100);
    WriteAlbum(
        large, 10000, [](int32_t i) { return i; }, photo);
    WriteStrip(shelf + QStringLiteral("/Zehntausend.ktb"), 10000);
    // The short album's 100 photos naming cells across a strip of 10,000: the
    // same album but for its strip.
    WriteAlbum(
        wide, 100, [](int32_t i) { return 100 * i; }, photo);
    QFile::copy(shelf + QStringLiteral("/Zehntausend.ktb"), shelf + QStringLiteral("/Weit.ktb"));
    // Two short albums ahead of them on the shelf: the cards of the albums
    // compared then slide out whole, none partly beyond the shelf's left edge.
    for (const char* name : {"Anfang", "Ausflug"})
        WriteAlbum(
            shelf + QLatin1Char('/') + QLatin1StringView(name) + QStringLiteral(".kvb"), 1,
            [](int32_t i) { return i; }, photo);
    const QSize wideStrip = modThumbnails::StripSize(10000);
    const double stripMB = 4.0 * wideStrip.width() * wideStrip.height() / (1024.0 * 1024.0);

    double ratioOpen = 0, ratioMemory = 0, ratioCard = 0, ratioSave = 0, ratioGrow = 0;
    for (auto _ : state) {
        auto window = std::make_unique<testsupport::OwnEditor>();
        window->Show();
        window->Move(0, 0, 1600, 900);
        window->EditMode = true;
        // Opening, each album after the other; the memory that opening the
        // long strip's album takes, after the short one's was open.
        window->OpenAlbum(small, false);
        window->OpenAlbum(wide, false);
        window->OpenAlbum(small, false);
        const double before = benchratios::ResidentMB();
        window->OpenAlbum(wide, false);
        // The Photos page drawn, as the user sees it, and scrolled once.
        window->SetRegisterPage(1);
        QCoreApplication::processEvents();
        window->PhotoList().PhotosScroll.SetValue(window->PhotoList().PhotosScroll.Max() / 2);
        QCoreApplication::processEvents();
        ratioMemory = (benchratios::ResidentMB() - before) / stripMB;
        window->SetRegisterPage(0);
        ratioOpen =
            MedianRatio([&] { window->OpenAlbum(wide, false); }, [&] { window->OpenAlbum(small, false); }, 5);

        // Saving after one thumbnail was turned: the long strip's file against
        // the short one's, each album open in its own window.
        window->OpenAlbum(wide, false);
        auto other = std::make_unique<testsupport::OwnEditor>();
        other->EditMode = true;
        other->OpenAlbum(small, false);
        const auto turnAndSave = [](testsupport::EditorFace& main) {
            main.PhotoList().TurnThumbnail(1, 90, false);
            main.Album.SaveAlbum(QString(), false);
        };
        ratioSave = MedianRatio([&] { turnAndSave(*window); }, [&] { turnAndSave(*other); }, 5);

        // The strip growing by a row as thumbnails are made: near the end of
        // its first block against near its start.
        const auto growBy = [&](int32_t from, int32_t rows) {
            return [&other, from, rows] {
                for (int32_t cells = from; cells < from + 10 * rows; cells += 10) {
                    other->Album.ThumbnailCellCount = cells;
                    other->PhotoList().SizeThumbnailStrip();
                }
            };
        };
        ratioGrow = MedianRatio(growBy(3300, 30), growBy(10, 30), 5);
        other->Album.Album_Changed = false;
        other->Album.Album_ThumbNailsChanged = false;
        other->Album.ResetAlbum();
        other.reset();

        window->Album.Album_Changed = false;
        window->Album.Album_ThumbNailsChanged = false;
        window->Album.ResetAlbum();

        // The info card, slid out without its waits.
        testsupport::EditorFace& main = *window;
        main.Library().LoadSkins(sys::ProgramFolder() + QStringLiteral("../bin/"));
        main.SelPage = 0;
        main.Library().ShelfView().SetEnabled(true);
        main.Library().ShelfView().Move(0, 0, 1600, 900);
        QString folder = shelf;
        main.Library().GoToFolder(folder, false, 1, false, false);
        const auto book = [&](const char* name) {
            return int32_t(main.Library().AlbumNames().indexOf(QString::fromUtf8(name))) + 1;
        };
        int32_t largeBook = book("Zehntausend"), smallBook = book("Hundert");
        sys::VirtualClock clock;
        // The album file is read on a worker: the card is timed until it has slid out.
        const auto card = [&](int32_t& book) {
            main.Library().ShowAlbumInfo(book, false);
            while (main.Library().InfoCardComing())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        ratioCard = MedianRatio([&] { card(largeBook); }, [&] { card(smallBook); }, 7);
        main.Library().HideAlbumInfo();
    }
    benchratios::Reports().push_back([ratioOpen, ratioMemory, ratioCard, ratioSave, ratioGrow] {
        benchratios::PrintRatio("open an album with a 10,000-cell strip / with a 100-cell strip", ratioOpen,
                                1.5);
        benchratios::PrintRatio("RSS growth on opening it / the strip's bytes", ratioMemory, 1.2);
        benchratios::PrintRatio("info card of the 10,000-photo album / of the 100-photo album", ratioCard,
                                1.5);
        benchratios::PrintRatio("save after one thumbnail turned: 10,000-cell strip / 100-cell", ratioSave,
                                1.5);
        benchratios::PrintRatio("strip grows 30 rows at 3,300 cells / at 10 cells", ratioGrow, 1.5);
    });
}

BENCHMARK(BM_ThumbnailStrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
