// Storing the edits of a photo of 16,384 x 16,384 pixels, turned a quarter,
// into a picture file, against the show stepping onto preloaded photos: the
// longest time the window's thread is held by either. The show steps for as
// long as the store took, so that both are watched as long on a loaded
// machine, where any thread now and then waits its turn for a while.
// And the store of the edits over an 805 MB BMP's own file, whose original
// is first kept aside: the longest block until the store's window shows.
#include "BenchAlbum.h"
#include "BenchApplication.h"
#include "BenchEditor.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "photoedit/modKorviStorePhoto.h"
#include "show/frmPresentation.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/Editor.h"
#include "support/TopDownBmp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The longest block while the huge photo is stored into a new file of the
// folder, and the seconds the store took; negative when no file came.
double StoreBlock(const QString& folder, double& seconds)
{
    AlbumDocument album;
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(benchratios::BenchHugePng());
    photo->Arc = 90;
    album.AppendPhoto(photo);
    QString target = folder;
    QString photosFolder = folder;
    int32_t result = 0;
    QElapsedTimer clock;
    clock.start();
    const double block = benchwindow::LongestBlock([&] {
        result = modKorvi::SaveEditedPhoto(album, *photo, target, modKorvi::PicFormatJpeg, false,
                                           modKorvi::StoreTurn, false, 90, false, photosFolder, false, true);
    });
    seconds = double(clock.nsecsElapsed()) * 1e-9;
    const QStringList written = QDir(folder).entryList(QDir::Files);
    for (const QString& file : written)
        QFile::remove(QDir(folder).filePath(file));
    return result == 1 && !written.isEmpty() ? block : -1;
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

double& MeasuredKeep()
{
    static double ratio = 0;
    return ratio;
}

// The longest block from the editor's store command over the photo's own
// file until the store's window shows, and the seconds until then; the store
// is given up there. Negative when no window came.
double KeepBlock(const testsupport::EditorFace& main, double& seconds)
{
    main.Album.Photos()[1]->Arc = 90;
    main.Album.Photos()[1]->Selected = true;
    frmPicSaveSet2::ScriptedUser = [](frmPicSaveSet2& dialog) {
        testsupport::Click(dialog.optOldFile);
        testsupport::ClickButton(dialog.btnOK);
    };
    frmSavePicSet::ScriptedUser = [](frmSavePicSet& dialog) { testsupport::ClickButton(dialog.btnOK); };
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    bool shown = false;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shown)
            return;
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (forms::IsLoaded<frmSavePic>() && forms::Instance<frmSavePic>().Visible()) {
            shown = true;
            seconds = double(now) * 1e-9;
            testsupport::ClickButton(forms::Instance<frmSavePic>().btnCancel);
        }
    });
    watch.start(1);
    last = clock.nsecsElapsed();
    main.PhotoSave();
    watch.stop();
    frmPicSaveSet2::ScriptedUser = nullptr;
    frmSavePicSet::ScriptedUser = nullptr;
    main.Album.Photos()[1]->Arc = 0;
    main.Album.Photos()[1]->Selected = false;
    return shown ? double(longest) * 1e-9 : -1;
}

void BM_StoreKeepsALargeOriginal(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    // 16,384 x 16,384 pixels of 24 bits: 805 MB, a hole of the file but for its header.
    const QString bmp = folder.filePath(QStringLiteral("gross.bmp"));
    const QString album = folder.filePath(QStringLiteral("Gross.kvb"));
    if (!testsupport::WriteTopDownBmp(bmp, 16384, 16384)) {
        state.SkipWithError("could not write the BMP");
        return;
    }
    benchalbum::WriteAlbum(album, {bmp}, QStringLiteral("Default"));
    for (auto _ : state) {
        MeasuredKeep() = benchshow::AgainstSteps([&](double& took) {
            const testsupport::EditorFace main = benchedit::ShownEditor();
            main.EditMode = true;
            double block = -1;
            if (main.OpenAlbum(album, false)) {
                block = KeepBlock(main, took);
                main.Album.Album_Changed = false;
                main.Album.Album_ThumbNailsChanged = false;
                main.CloseAlbum(false, false);
            }
            testsupport::UnloadEditor();
            return block;
        });
        if (MeasuredKeep() < 0)
            state.SkipWithError("the store's window never came, or the show did not step");
    }
}

BENCHMARK(BM_StoreKeepsALargeOriginal)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreTurnedHugePhoto(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    for (auto _ : state) {
        Measured() = benchshow::AgainstSteps([&](double& took) { return StoreBlock(folder.path(), took); });
        if (Measured() < 0)
            state.SkipWithError("the photo was not stored, or the show did not step");
    }
}

BENCHMARK(BM_StoreTurnedHugePhoto)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio("store a turned 16k PNG: longest UI block / a step of the show", Measured(),
                                    2.0);
        if (MeasuredKeep() > 0)
            benchratios::PrintRatio("store of an 800 MB BMP: longest UI block before its window / a step",
                                    MeasuredKeep(), 2.0);
    });
    return true;
}();

} // namespace
