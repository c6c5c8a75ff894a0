// Thumbnails of camera-sized photos: our renderer (the JPEG read at a
// reduced size, then the HALFTONE fit into 90 x 90) against libvips'
// thumbnailer on the same files in one process; and the photo list's first
// screen and its scrolling.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/CPhoto.h"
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
