// Storing the edits of a photo of 16,384 x 16,384 pixels, turned a quarter,
// into a picture file, against the show stepping onto preloaded photos: the
// longest time the window's thread is held by either. The show steps for as
// long as the store took, so that both are watched as long on a loaded
// machine, where any thread now and then waits its turn for a while.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchShow.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/modKorviStorePhoto.h"
#include "show/frmPresentation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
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

// The longest block while the show steps on, for `seconds`, each time onto
// the next photo once it is preloaded; the window's events run meanwhile.
double StepsBlock(double seconds)
{
    constexpr int kPhotos = 400;
    AlbumDocument album;
    benchshow::AddPhotos(album, kPhotos);
    frmPresentation& show = benchshow::OpenShowOf(album);
    show.Show(forms::vbModeless);
    show.ShowPhoto(1, false, false, false, false);
    const auto open = [] { return forms::IsLoaded<frmPresentation>(); };
    int steps = 0;
    QElapsedTimer clock;
    clock.start();
    const double longest = benchwindow::LongestBlock([&] {
        while (open() && show.ActivePhoto < kPhotos && double(clock.nsecsElapsed()) * 1e-9 < seconds) {
            if (!benchwindow::RunEventsUntil([&] {
                    return !open() || (!show.Viewer.LoadPending() && !show.Viewer.PreloadPending());
                }) ||
                !open())
                break;
            const int from = show.ActivePhoto;
            benchshow::PressKey(show, Qt::Key_Right);
            if (!benchwindow::RunEventsUntil([&] { return !open() || show.ActivePhoto != from; }) || !open())
                break;
            ++steps;
        }
    });
    const bool stepped = open() && steps > 0;
    if (open())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    return stepped ? longest : -1;
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

void BM_StoreTurnedHugePhoto(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    for (auto _ : state) {
        // Each side's shortest block over three rounds taken in turns.
        double store = -1, step = -1;
        for (int round = 0; round < 3; ++round) {
            double took = 0;
            const double s = StoreBlock(folder.path(), took);
            const double k = s < 0 ? -1 : StepsBlock(took);
            if (s < 0 || k < 0) {
                store = -1;
                break;
            }
            store = store < 0 ? s : std::min(store, s);
            step = step < 0 ? k : std::min(step, k);
        }
        Measured() = store < 0 ? -1 : store / std::max(1e-6, step);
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
    });
    return true;
}();

} // namespace
