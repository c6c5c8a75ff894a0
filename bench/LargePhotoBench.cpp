// The editor's window thread while a very large photo is read for what it
// shows, against a 24-megapixel photo's in the same run: the longest stretch
// in which the window stands still from a click on the brightness button
// until the dialog's preview shows the photo, and from a click on an album's
// book until its cover "Erstes Photo" shows the album's first photo.
#include "editing/PhotoListPage.h"
#include "library/LibraryPage.h"
#include "photoedit/frmBright.h"
#include "show/CCover.h"
#include "support/BarMouse.h"
#include "support/ButtonClick.h"
#include "support/Editor.h"
#include "support/TopDownBmp.h"

#include "BenchAlbum.h"
#include "BenchApplication.h"
#include "BenchEditor.h"
#include "BenchRatios.h"
#include "BenchWindowThread.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

using benchedit::ClickCell;
using benchwindow::LongestBlock;
using benchwindow::RunEventsUntil;

// Each side's shortest longest block over five rounds taken in turns, the
// one over the other (a photo read on the window's thread blocks it in every
// round). Negative when a round failed.
double BestBlockRatio(const std::function<double()>& ours, const std::function<double()>& peer)
{
    double last = 0;
    bool failed = false;
    const double ratio = benchratios::BestRatio([&] { last = ours(); }, [&] { last = peer(); }, 5,
                                                [&](const std::function<void()>& work) {
                                                    work();
                                                    failed = failed || last < 0;
                                                    return last;
                                                });
    return failed ? -1 : ratio;
}

// The longest block from a click on the left bar's brightness button until
// the dialog's preview shows item's photo; the dialog is cancelled then.
// Negative when the photo never showed.
double BrightnessDialogBlock(const testsupport::EditorFace& main, int32_t item)
{
    ClickCell(main.PhotoList(), item);
    LetBackgroundReadsArrive();
    const int32_t button = testsupport::BarObjectWithAction(main.dbEditLeft, QStringLiteral("bright"));
    bool shown = false;
    frmBright::ScriptedUser = [&](frmBright& dialog) {
        // The preview's middle leaves the colour it is cleared with once the photo is drawn.
        const gdi::COLORREF back = dialog.picOld.BackColor();
        const QRgb cleared = qRgb(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF));
        shown = RunEventsUntil(
            [&] { return (dialog.picOld.Surface().pixel(45, 45) & 0xFFFFFF) != (cleared & 0xFFFFFF); });
        testsupport::ClickButton(dialog.Command2);
    };
    const double block = LongestBlock([&] { testsupport::ClickBarObject(main.dbEditLeft, button); });
    frmBright::ScriptedUser = nullptr;
    return shown ? block : -1;
}

// The longest block from a click on the album's book until its cover shows
// the first photo; the album is closed again. Negative when it never showed.
double CoverBlock(const testsupport::EditorFace& main, const QString& shelf, const QString& album)
{
    QString at = shelf;
    main.Library().GoToFolder(at, false, 1, false, false);
    const int32_t book = int32_t(main.Library().AlbumNames().indexOf(album)) + 1;
    bool shown = false;
    const double block = LongestBlock([&] {
        main.Library().OpenAlbumFromBook(book);
        shown = RunEventsUntil([&] {
            const CCover* cover = main.Cover();
            return cover && !cover->PictureComing() && cover->Pic;
        });
    });
    main.Album.Album_Changed = false;
    main.Album.Album_ThumbNailsChanged = false;
    main.CloseAlbum(false, false);
    return shown ? block : -1;
}

struct Ratios {
    double brightness = -1, cover = -1, coverBmp = -1;
};

Ratios& Measured()
{
    static Ratios ratios;
    return ratios;
}

void BM_LargePhotoWindowThread(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir temp;
    const QString shelf = temp.path() + QStringLiteral("/Regal");
    QDir().mkpath(shelf);
    const QString huge = benchratios::BenchHugePng(), photo = benchratios::BenchPhotoJpeg();
    benchalbum::WriteAlbum(shelf + QStringLiteral("/Beide.kvb"), {huge, photo}, QStringLiteral("Default"));
    benchalbum::WriteAlbum(shelf + QStringLiteral("/Riesig.kvb"), {huge}, QStringLiteral("FirstWhite"));
    benchalbum::WriteAlbum(shelf + QStringLiteral("/Gross.kvb"), {photo}, QStringLiteral("FirstWhite"));
    const QString topDown = temp.path() + QStringLiteral("/top-down-16384.bmp");
    if (!testsupport::WriteTopDownBmp(topDown, 16384, 16384))
        state.SkipWithError("could not write the BMP");
    benchalbum::WriteAlbum(shelf + QStringLiteral("/Verkehrt.kvb"), {topDown}, QStringLiteral("FirstWhite"));

    for (auto _ : state) {
        const testsupport::EditorFace main = benchedit::ShownEditor();
        main.Library().Settings().AnimateAlbums = true;
        main.Library().Settings().AnimateOpenAlbum = true;

        // The dialog on the huge photo (item 1) against the photo (item 2),
        // after a first opening that loads what every opening shares; the
        // bar's button does not flash, so the dialog's own work counts.
        main.EditMode = true;
        main.dbEditLeft.DoAnimate = false;
        Measured().brightness = -1;
        if (main.OpenAlbum(shelf + QStringLiteral("/Beide.kvb"), false)) {
            main.ShowPage(1, true);
            main.SetRegisterPage(1);
            if (BrightnessDialogBlock(main, 2) >= 0)
                Measured().brightness = BestBlockRatio([&] { return BrightnessDialogBlock(main, 1); },
                                                       [&] { return BrightnessDialogBlock(main, 2); });
            main.Album.Album_Changed = false;
            main.Album.Album_ThumbNailsChanged = false;
            main.CloseAlbum(false, false);
        }
        main.dbEditLeft.DoAnimate = main.BarAnimations;

        // The albums opened from their books in view mode, their cover in front.
        main.EditMode = false;
        Measured().cover = BestBlockRatio([&] { return CoverBlock(main, shelf, QStringLiteral("Riesig")); },
                                          [&] { return CoverBlock(main, shelf, QStringLiteral("Gross")); });
        Measured().coverBmp =
            BestBlockRatio([&] { return CoverBlock(main, shelf, QStringLiteral("Verkehrt")); },
                           [&] { return CoverBlock(main, shelf, QStringLiteral("Gross")); });
        testsupport::UnloadEditor();

        if (Measured().brightness < 0)
            state.SkipWithError("the brightness dialog did not show the photo");
        else if (Measured().cover < 0 || Measured().coverBmp < 0)
            state.SkipWithError("the cover did not show the first photo");
    }
}

BENCHMARK(BM_LargePhotoWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured().brightness > 0)
            benchratios::PrintRatio("brightness dialog on a 16k PNG / on a 24 MP JPEG: longest UI block",
                                    Measured().brightness, 1.5);
        if (Measured().cover > 0)
            benchratios::PrintRatio(
                "open an album whose cover is a 16k first photo: longest UI block / a 24 MP first photo",
                Measured().cover, 1.5);
        if (Measured().coverBmp > 0)
            benchratios::PrintRatio(
                "cover whose first photo is a 16k top-down BMP: longest UI block / a 24 MP JPEG cover",
                Measured().coverBmp, 1.5);
    });
    return true;
}();

} // namespace
