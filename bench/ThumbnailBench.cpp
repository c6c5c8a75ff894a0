// Thumbnails of camera-sized photos: our renderer (the JPEG read at a
// reduced size, then the HALFTONE fit into 90 x 90) against libvips'
// thumbnailer on the same files in one process; the photo list's first
// screen of a new album against that thumbnailer run on every core; and the
// list's first screen and its scrolling with thumbnails at hand; the editor
// left alone on the photos page of a long album whose thumbnails are made;
// a new album of three pictures of 16,384 x 16,384 and a small photo: the
// memory its thumbnails take and how long the small photo's waits.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "editing/PhotoListPage.h"
#include "editing/modThumbnails.h"
#include "gfx/COffScreenDC.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureProbe.h"
#include "support/Editor.h"
#include "support/PngRows.h"
#include "support/Rle8Bmp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kFiles = 8;

// Count distinct copies of the run's 6000 x 4000 JPEG (made once per count),
// so that no reader sees the same file twice.
const QStringList& PhotoCopies(int count)
{
    static QTemporaryDir folder;
    static std::map<int, QStringList> made;
    QStringList& files = made[count];
    if (files.isEmpty())
        for (int i = 0; i < count; ++i) {
            const QString file = folder.path() + QStringLiteral("/bild%1-%2.jpg").arg(count).arg(i + 1);
            QFile::copy(benchratios::BenchPhotoJpeg(), file);
            files.push_back(file);
        }
    return files;
}

// Starts one vipsthumbnail process for all the files; 0 when it could not start.
pid_t StartVipsThumbnail(const QStringList& files, const QString& outFolder)
{
    std::vector<std::string> args{"vipsthumbnail", "--size", "90"};
    for (const QString& file : files)
        args.push_back(file.toStdString());
    args.push_back("-o");
    args.push_back((outFolder + QStringLiteral("/%s_t.jpg")).toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, "vipsthumbnail", nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// Waits for a started process; false when it failed.
bool Finished(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Time per file: each iteration renders every file once.
void PerFile(benchmark::State& state, int files)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * files);
    state.counters["per file"] = benchmark::Counter(
        double(state.iterations()) * files, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderThumbnail(benchmark::State& state)
{
    EnsureBenchApplication();
    const QStringList& files = PhotoCopies(kFiles);
    CPhoto photo;
    forms::PictureBox turnBox;
    COffScreenDC dest;
    dest.Create(nullptr, modThumbnails::CellSize, modThumbnails::CellSize);
    for (auto _ : state) {
        for (const QString& path : files) {
            photo.SetFileName(path);
            const QSize stored = gdi::ProbePictureFile(path).storedSize;
            auto picture = gdi::LoadPicture(path, modThumbnails::ReadSizeFor(0, 0, 0, 0, false, stored));
            COffScreenDC source;
            source.TakePicture(AnyForm(dest.hdc()), picture);
            modThumbnails::ThumbSource s{source.hdc(), source.ScaleWidth(), source.ScaleHeight(),
                                         stored.width(), stored.height()};
            modThumbnails::RenderThumbnail(photo, dest.hdc(), 0, 0, true, -1, -1, -1, -1, s, true, dest.hdc(),
                                           0, turnBox);
        }
    }
    PerFile(state, kFiles);
}

void BM_VipsThumbnail(benchmark::State& state)
{
    const QStringList& files = PhotoCopies(kFiles);
    QTemporaryDir out;
    for (auto _ : state) {
        if (!Finished(StartVipsThumbnail(files, out.path()))) {
            state.SkipWithError("vipsthumbnail failed (is libvips-tools installed?)");
            break;
        }
    }
    PerFile(state, kFiles);
}

BENCHMARK(BM_RenderThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered =
    benchratios::Add({"RenderThumbnail / vipsthumbnail, per file over distinct 6000 x 4000 JPEGs",
                      "BM_RenderThumbnail/real_time", "BM_VipsThumbnail/real_time", 0, 1.00});

} // namespace

namespace {

// The photos page's list with Count items whose thumbnails are in the strip:
// a window that is never shown, laid out as on a 1024 x 768 screen.
struct ListWindow {
    std::unique_ptr<testsupport::OwnEditor> window = std::make_unique<testsupport::OwnEditor>();
    explicit ListWindow(int count)
    {
        window->Album.ClearPhotos();
        for (int i = 1; i <= count; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->SetFileName(QStringLiteral("/nirgends/bild%1.jpg").arg(i));
            photo->Caption = QStringLiteral("Photo %1").arg(i);
            photo->ThumbNailIndex = (i - 1) % 200 + 1;
            window->Album.AppendPhoto(photo);
        }
        window->PhotoList().picPhotoList.Move(13, 32, 4 * 130 + 3 + 17, 560);
        window->Album_PhotosPageLoaded = true;
    }
};

// The first screen of the list: building it and drawing what the view shows.
void BM_ListFirstScreen(benchmark::State& state)
{
    EnsureBenchApplication();
    ListWindow list(int(state.range(0)));
    for (auto _ : state)
        list.window->PhotoList().InitPhotosList(false);
}

// Scrolling by one row of cells, down the list and back up.
void BM_ListScrollRow(benchmark::State& state)
{
    EnsureBenchApplication();
    ListWindow list(2000);
    list.window->PhotoList().InitPhotosList(false);
    NewScrollbar& scroll = list.window->PhotoList().PhotosScroll;
    int32_t step = PhotoListPage::PhotoCellHeight;
    for (auto _ : state) {
        if (scroll.Value() + step > scroll.Max() || scroll.Value() + step < 0)
            step = -step;
        scroll.SetValue(scroll.Value() + step);
    }
}

BENCHMARK(BM_ListFirstScreen)->Arg(24)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListScrollRow)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registeredList =
    benchratios::Add({"photo list first screen, 2000 items / 24 (one screen)",
                      "BM_ListFirstScreen/2000/real_time", "BM_ListFirstScreen/24/real_time", 0, 1.50}) &&
    benchratios::Add({"photo list scrolled by a row / its first screen drawn", "BM_ListScrollRow/real_time",
                      "BM_ListFirstScreen/2000/real_time", 0, 0.60});

} // namespace

namespace {

constexpr int kFirstScreen = 40;

// An album file of the given photos, written beside them.
QString WriteAlbum(const QString& folder, const QStringList& files)
{
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (const QString& file : files) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        photos.push_back(photo);
    }
    const QString album = folder + QStringLiteral("/Neu.kvb");
    QFile out(album);
    if (out.open(QIODevice::WriteOnly))
        out.write((albumfile::WriteAlbumLines(albumfile::AlbumHeader(), photos).join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n"))
                      .toUtf8());
    return album;
}

// The photo list's first screen of an album whose 40 photos were never
// seen: from opening the album in the editor's window, whose list shows all
// 40 cells, to the last cell drawn with its thumbnail.
void BM_FirstScreenOfNewAlbum(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    const QString album = WriteAlbum(folder.path(), PhotoCopies(kFirstScreen));
    auto window = std::make_unique<testsupport::OwnEditor>();
    window->Show();
    // After its start, which puts the window where the user left it: a list
    // of 8 columns and 6 rows.
    window->Move(0, 0, 2100, 800);
    window->EditMode = true;
    for (auto _ : state) {
        if (!window->OpenAlbum(album, false)) {
            state.SkipWithError("the album did not open");
            break;
        }
        window->SetRegisterPage(1);
        const auto drawn = [&] {
            for (int32_t i = 1; i <= window->Album.PhotosUpperBound(); ++i)
                if (window->Album.Photos()[size_t(i)]->ThumbNailIndex == 0)
                    return false;
            return modThumbnails::ItemsBeingRead(window->PhotoList()).empty();
        };
        QElapsedTimer waited;
        waited.start();
        while (!drawn() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (!drawn()) {
            state.SkipWithError("the first screen was not drawn (does the list show all 40 cells?)");
            break;
        }
    }
    window->Album.Album_Changed = false;
    window->Album.Album_ThumbNailsChanged = false;
}

// vipsthumbnail over the same files, as one process per core in parallel.
void BM_VipsThumbnailParallel(benchmark::State& state)
{
    const QStringList& files = PhotoCopies(kFirstScreen);
    const int processes = std::max(1, QThread::idealThreadCount());
    std::vector<QStringList> parts(static_cast<size_t>(processes));
    for (int i = 0; i < files.size(); ++i)
        parts[size_t(i % processes)].push_back(files[i]);
    QTemporaryDir out;
    for (auto _ : state) {
        std::vector<pid_t> started;
        for (const QStringList& part : parts)
            if (!part.isEmpty())
                started.push_back(StartVipsThumbnail(part, out.path()));
        bool ok = true;
        for (const pid_t pid : started)
            ok = Finished(pid) && ok;
        if (!ok) {
            state.SkipWithError("vipsthumbnail failed (is libvips-tools installed?)");
            break;
        }
    }
}

BENCHMARK(BM_FirstScreenOfNewAlbum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsThumbnailParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registeredFirstScreen = benchratios::Add(
    {"photo list first screen of 40 new 6000 x 4000 JPEGs / vipsthumbnail, a process per core",
     "BM_FirstScreenOfNewAlbum/real_time", "BM_VipsThumbnailParallel/real_time", 0, 1.20});

} // namespace

namespace {

constexpr int kIdleItems = 100000;
constexpr int kIdleMs = 10000;

// The CPU time the whole process has used so far, all threads, in seconds.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU time / wall time of the idle editor; below 0 until measured.
double& IdleLoad()
{
    static double load = -1;
    return load;
}

// The editor's window on the photos page of an album of 100,000 items whose
// thumbnails are all in the strip, left alone while its event loop runs for
// 10 s: the CPU time the process takes meanwhile.
void BM_IdlePhotosPage(benchmark::State& state)
{
    EnsureBenchApplication();
    auto window = std::make_unique<testsupport::OwnEditor>();
    window->Show();
    window->Move(0, 0, 1024, 768);
    window->EditMode = true;
    window->Album.ClearPhotos();
    for (int i = 1; i <= kIdleItems; ++i) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(QStringLiteral("/nirgends/bild%1.jpg").arg(i));
        photo->ThumbNailIndex = (i - 1) % 200 + 1;
        window->Album.AppendPhoto(photo);
    }
    window->Album_PhotosPageLoaded = false;
    window->SetRegisterPage(1);
    if (!window->PhotoList().picPhotoList.Visible()) {
        state.SkipWithError("the photos page is not shown");
        return;
    }
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        wall.start();
        const double cpu = ProcessCpuSeconds();
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        IdleLoad() = (ProcessCpuSeconds() - cpu) / seconds;
        state.SetIterationTime(seconds);
    }
    window->Album.ClearPhotos();
    window->Album.Album_Changed = false;
    window->Album.Album_ThumbNailsChanged = false;
}

BENCHMARK(BM_IdlePhotosPage)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void ReportIdle()
{
    if (IdleLoad() >= 0)
        benchratios::PrintRatio("editor idle for 10 s on the Photos page of a 100,000-item album whose "
                                "thumbnails are all made: CPU time / wall time",
                                IdleLoad(), 0.02);
}

const bool registeredIdle = [] {
    benchratios::Reports().push_back(ReportIdle);
    return true;
}();

} // namespace

namespace {

constexpr int kHugeSide = 16384;

// Two new albums in folders of their own: three valid pictures of
// 16,384 x 16,384 that are small files (a PNG of one colour, a grey PNG, an
// RLE8 BMP) followed by a small photo, and the small photo alone.
struct HugeAlbums {
    QTemporaryDir folder;
    QString mixed, smallAlone;
    bool made = false;

    HugeAlbums()
    {
        const std::vector<uint8_t> grey(kHugeSide, 0x70), indices(kHugeSide, 1);
        const QString greyPng = folder.filePath(QStringLiteral("grau-16384.png"));
        const QString bmp = folder.filePath(QStringLiteral("rle8-16384.bmp"));
        QDir(folder.path()).mkpath(QStringLiteral("gemischt"));
        QDir(folder.path()).mkpath(QStringLiteral("allein"));
        made = benchratios::WriteBenchFile(
                   greyPng, testsupport::PngWritten(kHugeSide, kHugeSide, PNG_COLOR_TYPE_GRAY, 8, false,
                                                    [&](int) { return grey.data(); })) &&
               benchratios::WriteBenchFile(
                   bmp, testsupport::Rle8Bmp(kHugeSide, kHugeSide, {qRgb(0, 0, 0), qRgb(0x20, 0xA0, 0x40)},
                                             false, [&](int) { return indices.data(); }));
        mixed = WriteAlbum(folder.filePath(QStringLiteral("gemischt")),
                           {benchratios::BenchHugePng(), greyPng, bmp, benchratios::BenchSmallJpeg()});
        smallAlone = WriteAlbum(folder.filePath(QStringLiteral("allein")), {benchratios::BenchSmallJpeg()});
    }
};

const HugeAlbums& TheHugeAlbums()
{
    static const HugeAlbums albums;
    return albums;
}

// The peak resident memory while the mixed album's thumbnails were made,
// above what the process held before it opened, in MB; below 0 until measured.
double& HugeThumbnailsPeakMB()
{
    static double peak = -1;
    return peak;
}

// Opens the album in the editor's window on the photos page, as the first
// screen bench does, and runs its event loop until every thumbnail is drawn.
// The time from opening to the last item's thumbnail drawn is the iteration's.
// The editor's first opening, which sets up what every later one finds ready,
// is made before the runs, so that a few runs weigh as many.
void ThumbnailsOfNewAlbum(benchmark::State& state, const QString& album, bool measurePeak)
{
    EnsureBenchApplication();
    if (!TheHugeAlbums().made) {
        state.SkipWithError("the 16,384 x 16,384 pictures could not be written");
        return;
    }
    auto window = std::make_unique<testsupport::OwnEditor>();
    window->Show();
    window->Move(0, 0, 2100, 800);
    window->EditMode = true;
    // Seconds from the opening of `opened` to the last item's thumbnail
    // drawn; below 0 when the album did not open or its thumbnails were not drawn.
    const auto openAndDraw = [&](const QString& opened) {
        window->Album.Album_Changed = false;
        window->Album.Album_ThumbNailsChanged = false;
        QElapsedTimer clock;
        clock.start();
        if (!window->OpenAlbum(opened, false))
            return -1.0;
        window->SetRegisterPage(1);
        const int32_t last = window->Album.PhotosUpperBound();
        const auto drawn = [&](int32_t i) { return window->Album.Photos()[size_t(i)]->ThumbNailIndex != 0; };
        double lastDrawn = -1;
        const auto allDrawn = [&] {
            for (int32_t i = 1; i <= last; ++i)
                if (!drawn(i))
                    return false;
            return modThumbnails::ItemsBeingRead(window->PhotoList()).empty();
        };
        while (!allDrawn() && clock.elapsed() < 300000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            if (lastDrawn < 0 && drawn(last))
                lastDrawn = double(clock.nsecsElapsed()) / 1e9;
        }
        return allDrawn() ? lastDrawn : -1.0;
    };
    if (openAndDraw(TheHugeAlbums().smallAlone) < 0) {
        state.SkipWithError("the editor's first album did not show its thumbnail");
        return;
    }
    for (auto _ : state) {
        const double before = benchratios::ResidentMB();
        if (measurePeak && !benchratios::ResetPeakResident()) {
            state.SkipWithError("the peak resident memory cannot be reset");
            break;
        }
        const double lastDrawn = openAndDraw(album);
        if (lastDrawn < 0) {
            state.SkipWithError("the album did not open or its thumbnails were not drawn");
            break;
        }
        state.SetIterationTime(lastDrawn);
        if (measurePeak)
            HugeThumbnailsPeakMB() = std::max(HugeThumbnailsPeakMB(), benchratios::PeakResidentMB() - before);
    }
    window->Album.Album_Changed = false;
    window->Album.Album_ThumbNailsChanged = false;
}

// The small photo's thumbnail behind the three huge pictures' in its album.
void BM_SmallThumbnailAfterHugePictures(benchmark::State& state)
{
    ThumbnailsOfNewAlbum(state, TheHugeAlbums().mixed, true);
}

// The small photo's thumbnail in an album of its own.
void BM_SmallThumbnailAlone(benchmark::State& state)
{
    ThumbnailsOfNewAlbum(state, TheHugeAlbums().smallAlone, false);
}

// A few runs: the huge pictures' decodes take seconds each.
BENCHMARK(BM_SmallThumbnailAfterHugePictures)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_SmallThumbnailAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void ReportHugeThumbnailsPeak()
{
    if (HugeThumbnailsPeakMB() >= 0)
        benchratios::PrintRatio("thumbnails of three 16,384² pictures (PNG, grey PNG, RLE8 BMP) and a small "
                                "photo: peak resident growth / 1 GB",
                                HugeThumbnailsPeakMB() / 1024.0, 1.00);
}

const bool registeredHuge = benchratios::Add({"small photo's thumbnail behind three 16,384² pictures / alone",
                                              "BM_SmallThumbnailAfterHugePictures/iterations:3/manual_time",
                                              "BM_SmallThumbnailAlone/iterations:10/manual_time", 0, 1.50}) &&
                            [] {
                                benchratios::Reports().push_back(ReportHugeThumbnailsPeak);
                                return true;
                            }();

} // namespace
