// The editor's window thread against its peers in the same run: the longest
// stretch in which the window stands still while a 50,000-item and a
// 100,000-item album whose photos lie in its own photos folder open from
// their books, and while they close, against a 100-item album's; and the
// processor time the editor takes while the pointer rests on a design bar,
// on a dialog's button and on a photo's cell, against the time on the clock.
#include "core/AlbumFileFormat.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "photoedit/frmOrphan.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/TextFile.h"
#include "support/BarMouse.h"
#include "support/Editor.h"

#include "BenchApplication.h"
#include "BenchEditor.h"
#include "BenchRatios.h"
#include "BenchWindowThread.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

namespace {

using benchwindow::IdleShare;
using benchwindow::LongestBlock;
using benchwindow::RunEvents;
using benchwindow::SettleDown;

// An album of `items` photos, each a file of its own in the album's photos
// folder (links to the one photo), as an album made by moving photos in.
void WriteAlbumWithPhotos(const QString& path, int32_t items, const QString& photo)
{
    const QString folder = modKorvi::AlbumPhotosPathOf(path);
    QDir().mkpath(folder);
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (int32_t i = 1; i <= items; ++i) {
        const QString name = QStringLiteral("Foto%1.jpg").arg(i);
        const QString file = folder + QLatin1Char('/') + name;
        if (::link(QFile::encodeName(photo).constData(), QFile::encodeName(file).constData()) != 0)
            QFile::copy(photo, file);
        auto p = std::make_shared<CPhoto>();
        p->SetFileName(modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/') + name);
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

// Each album opened from its book, as a click on it does, and closed again:
// the medians over rounds of the longest blocks' ratios of the long album
// against the 100-item one, opening and closing.
std::pair<double, double> OpenAndCloseRatios(const testsupport::EditorFace& main, const QString& shelf,
                                             const char* longAlbum)
{
    struct Blocks {
        double open = 0, close = 0;
    };
    const auto openAndClose = [&](const char* name) {
        QString at = shelf;
        main.Library().GoToFolder(at, false, 1, false, false);
        const int32_t book = int32_t(main.Library().AlbumNames().indexOf(QString::fromUtf8(name))) + 1;
        Blocks blocks;
        blocks.open = LongestBlock([&] { main.Library().OpenAlbumFromBook(book); });
        // Closed as it was opened: nothing to save, only the photos folder to tidy.
        main.Album.Album_Changed = false;
        main.Album.Album_ThumbNailsChanged = false;
        blocks.close = LongestBlock([&] { main.CloseAlbum(false, false); });
        return blocks;
    };
    std::vector<double> open, close;
    for (int round = 0; round < 5; ++round) {
        const Blocks large = openAndClose(longAlbum);
        const Blocks small = openAndClose("Hundert");
        open.push_back(large.open / std::max(1e-6, small.open));
        close.push_back(large.close / std::max(1e-6, small.close));
    }
    return {benchratios::Median(open), benchratios::Median(close)};
}

// The pointer comes onto the title bar's first object that shows a hover
// look and rests there.
double IdleOnDesignBar(const testsupport::EditorFace& main)
{
    DesignBar& bar = main.TitleBar;
    int32_t hovered = 1;
    while (hovered < bar.ObjCount() && !(bar.ObjSrc(hovered) && bar.ObjSrc(hovered)->MouseOverable))
        ++hovered;
    const QPoint over = testsupport::BarObjectMiddle(bar, hovered);
    // The long albums just closed are let go of once the editor is idle.
    SettleDown(10000);
    QCursor::setPos(bar.hwnd().Widget()->mapToGlobal(over));
    testsupport::SendBarMouse(bar, QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    RunEvents(300);
    return IdleShare(2000);
}

// The pointer comes onto a button of a dialog (the photos folder's tidy-up)
// and rests there.
double IdleOnDialogButton()
{
    frmOrphan& dialog = forms::Instance<frmOrphan>();
    dialog.AddItem(QStringLiteral("Foto1.jpg"));
    dialog.Show();
    RunEvents(300);
    QWidget* face = dialog.cmdNo.Face().Widget();
    const QPointF middle = face->rect().center();
    QCursor::setPos(face->mapToGlobal(middle).toPoint());
    QMouseEvent move(QEvent::MouseMove, middle, face->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(face, &move);
    RunEvents(300);
    const double share = IdleShare(2000);
    forms::Unload<frmOrphan>();
    return share;
}

// The pointer rests on the first cell of the 100-item album's photo list
// until its info card shows, and stays.
double IdleOnPhotoCell(const testsupport::EditorFace& main, const QString& shelf)
{
    main.EditMode = true;
    if (!main.OpenAlbum(shelf + QStringLiteral("/Hundert.kvb"), false))
        return -1;
    main.ShowPage(1, true);
    main.SetRegisterPage(1);
    RunEvents(500);
    PhotoListPage& list = main.PhotoList();
    QWidget* surface = list.picPhotoList.Widget();
    int32_t x = 0, y = 0;
    list.GetPhotoPos(1, x, y);
    const QPoint at(x + 65, y - list.PhotosScroll.Value() + 50);
    QCursor::setPos(surface->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QDeadlineTimer deadline(10000);
    while (list.InfoCardItem() != 1 && !deadline.hasExpired())
        RunEvents(20);
    RunEvents(300);
    const double share = list.InfoCardItem() == 1 ? IdleShare(2000) : -1;
    main.Album.Album_Changed = false;
    main.Album.Album_ThumbNailsChanged = false;
    main.CloseAlbum(false, false);
    return share;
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
    WriteAlbumWithPhotos(shelf + QStringLiteral("/Hundert.kvb"), 100, photo);
    WriteAlbumWithPhotos(shelf + QStringLiteral("/Fünfzigtausend.kvb"), 50000, photo);
    WriteAlbumWithPhotos(shelf + QStringLiteral("/Hunderttausend.kvb"), 100000, photo);

    std::pair<double, double> ratios, ratiosLonger;
    double idleBar = 0, idleButton = 0, idleCell = 0;
    for (auto _ : state) {
        const testsupport::EditorFace main = benchedit::ShownEditor();
        main.EditMode = false;
        main.Library().Settings().AnimateAlbums = true;
        main.Library().Settings().AnimateOpenAlbum = true;
        QString folder = shelf;
        main.Library().GoToFolder(folder, false, 1, false, false);

        ratios = OpenAndCloseRatios(main, shelf, "Fünfzigtausend");
        ratiosLonger = OpenAndCloseRatios(main, shelf, "Hunderttausend");
        idleBar = IdleOnDesignBar(main);
        idleButton = IdleOnDialogButton();
        idleCell = IdleOnPhotoCell(main, shelf);

        testsupport::UnloadEditor();
    }
    benchratios::Reports().push_back([ratios, ratiosLonger, idleBar, idleButton, idleCell] {
        benchratios::PrintRatio(
            "open a 50,000-item album with its photos in its own folder / a 100-item album", ratios.first,
            1.5);
        benchratios::PrintRatio(
            "close a 50,000-item album with its photos in its own folder / a 100-item album", ratios.second,
            1.5);
        benchratios::PrintRatio(
            "open a 100,000-item album with its photos in its own folder / a 100-item album",
            ratiosLonger.first, 1.5);
        benchratios::PrintRatio(
            "close a 100,000-item album with its photos in its own folder / a 100-item album",
            ratiosLonger.second, 1.5);
        benchratios::PrintRatio("editor idle with the pointer on a design bar: CPU time / wall time", idleBar,
                                0.02);
        benchratios::PrintRatio("editor idle with the pointer on a dialog button: CPU time / wall time",
                                idleButton, 0.02);
        benchratios::PrintRatio("editor idle with the pointer on a photo cell: CPU time / wall time",
                                idleCell, 0.02);
    });
}

BENCHMARK(BM_EditorWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
