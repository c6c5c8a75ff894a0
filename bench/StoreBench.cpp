// Storing the edits of a photo of 16,384 x 16,384 pixels, turned a quarter,
// into a picture file, against a step of the show onto a preloaded photo:
// the longest time the window's thread is held by either.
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
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The longest block while the huge photo is stored into a new file of the
// folder; negative when no file came.
double StoreBlock(const QString& folder)
{
    AlbumDocument album;
    auto photo = std::make_shared<CPhoto>();
    photo->SetFileName(benchratios::BenchHugePng());
    photo->Arc = 90;
    album.AppendPhoto(photo);
    QString target = folder;
    QString photosFolder = folder;
    int32_t result = 0;
    const double block = benchwindow::LongestBlock([&] {
        result = modKorvi::SaveEditedPhoto(album, *photo, target, modKorvi::PicFormatJpeg, false,
                                           modKorvi::StoreTurn, false, 90, false, photosFolder, false, true);
    });
    const QStringList written = QDir(folder).entryList(QDir::Files);
    for (const QString& file : written)
        QFile::remove(QDir(folder).filePath(file));
    return result == 1 && !written.isEmpty() ? block : -1;
}

// The longest block of a step of the show onto a preloaded photo.
double StepBlock()
{
    AlbumDocument album;
    benchshow::AddPhotos(album, 3);
    frmPresentation& show = benchshow::OpenShowOf(album);
    show.Show(forms::vbModeless);
    show.ShowPhoto(1, false, false, false, false);
    bool shown = false;
    const double step = benchshow::StepOntoPreloaded(show, shown);
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    return shown ? step : -1;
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
            const double s = StoreBlock(folder.path());
            const double k = StepBlock();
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
