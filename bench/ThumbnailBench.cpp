// Thumbnails of camera-sized photos: our renderer (the JPEG read at a
// reduced size, then the HALFTONE fit into 90 x 90) against libvips'
// thumbnailer on the same files in one process; and the photo list's first
// screen and its scrolling.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/CPhoto.h"
#include "shell/frmMain.h"
#include "editing/modThumbnails.h"
#include "gfx/COffScreenDC.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureProbe.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kFiles = 4;

void BM_RenderThumbnail(benchmark::State& state)
{
    EnsureBenchApplication();
    const QString path = benchratios::BenchPhotoJpeg();
    CPhoto photo;
    photo.SetFileName(path);
    forms::PictureBox turnBox;
    COffScreenDC dest;
    dest.Create(nullptr, modThumbnails::CellSize, modThumbnails::CellSize);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            const QSize stored = gdi::ProbePictureFile(path).storedSize;
            auto picture = gdi::LoadPicture(path, modThumbnails::ReadSizeFor(0, 0, 0, 0, false, stored));
            COffScreenDC source;
            source.TakePicture(AnyForm(dest.hdc()), picture);
            modThumbnails::ThumbSource s{source.hdc(), source.ScaleWidth(), source.ScaleHeight(), stored.width(),
                                         stored.height()};
            modThumbnails::RenderThumbnail(photo, dest.hdc(), 0, 0, true, -1, -1, -1, -1, s, true, dest.hdc(), 0,
                                           turnBox);
        }
    }
}

void BM_VipsThumbnail(benchmark::State& state)
{
    const std::string path = benchratios::BenchPhotoJpeg().toStdString();
    QTemporaryDir out;
    std::vector<std::string> args{"vipsthumbnail", "--size", "90"};
    for (int i = 0; i < kFiles; ++i)
        args.push_back(path);
    args.push_back("-o");
    args.push_back((out.path() + QStringLiteral("/%s_t.jpg")).toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vipsthumbnail failed (is libvips-tools installed?)");
            break;
        }
    }
}

BENCHMARK(BM_RenderThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = benchratios::Add({"RenderThumbnail of 6000 x 4000 JPEGs / vipsthumbnail --size 90",
                                          "BM_RenderThumbnail/real_time", "BM_VipsThumbnail/real_time", 0, 1.00});

} // namespace

namespace {

// The photos page's list with Count items whose thumbnails are in the strip:
// a window that is never shown, laid out as on a 1024 x 768 screen.
struct ListWindow {
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>();
    explicit ListWindow(int count)
    {
        auto& photos = modAlsoInViewer::Photos;
        photos.assign(1, std::make_shared<CPhoto>());
        for (int i = 1; i <= count; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(QStringLiteral("/nirgends/bild%1.jpg").arg(i));
            photo->Caption = QStringLiteral("Photo %1").arg(i);
            photo->ThumbNailIndex = (i - 1) % 200 + 1;
            photos.push_back(photo);
        }
        window->picPhotoList.Move(13, 32, 4 * 130 + 3 + 17, 560);
        window->Album_PhotosPageLoaded = true;
    }
    ~ListWindow() { modAlsoInViewer::Photos.assign(1, std::make_shared<CPhoto>()); }
};

// The first screen of the list: building it and drawing what the view shows.
void BM_ListFirstScreen(benchmark::State& state)
{
    EnsureBenchApplication();
    ListWindow list(int(state.range(0)));
    for (auto _ : state)
        list.window->InitPhotosList(false);
}

// Scrolling by one row of cells, down the list and back up.
void BM_ListScrollRow(benchmark::State& state)
{
    EnsureBenchApplication();
    ListWindow list(2000);
    list.window->InitPhotosList(false);
    NewScrollbar& scroll = list.window->PhotosScroll;
    int32_t step = frmMain::PhotoCellHeight;
    for (auto _ : state) {
        if (scroll.Value() + step > scroll.Max() || scroll.Value() + step < 0)
            step = -step;
        scroll.SetValue(scroll.Value() + step);
    }
}

BENCHMARK(BM_ListFirstScreen)->Arg(24)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListScrollRow)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registeredList =
    benchratios::Add({"photo list first screen, 2000 items / 24 (one screen)", "BM_ListFirstScreen/2000/real_time",
                      "BM_ListFirstScreen/24/real_time", 0, 1.50}) &&
    benchratios::Add({"photo list scrolled by a row / its first screen drawn", "BM_ListScrollRow/real_time",
                      "BM_ListFirstScreen/2000/real_time", 0, 0.60});

} // namespace
