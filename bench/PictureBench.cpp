// Stretching and picture loading: our fitted load of a 24-megapixel JPEG
// against djpeg's half-size decode and against a full decode, and of a
// 16,384 x 16,384 PNG against that JPEG's.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/Memory.h"
#include "platform/sys/ProgramFolder.h"
#include "shell/modKorviStart.h"

#include "BenchRatios.h"
#include "support/FlatJpeg.h"
#include "support/PngRows.h"
#include "support/PrivateHome.h"
#include "support/ReturningUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace gdi;

namespace {

constexpr QSize kPhotoSize(6000, 4000);
constexpr QSize kScreen(1920, 1080);

// Smooth gradients with detail: a sky-like vertical ramp, a warm horizontal
// ramp, soft waves and a fine texture with a few sharp edges.
QImage PhotoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    uint32_t noise = 2463534242u;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const double wave = 30 * std::sin(y * 0.004);
        for (int x = 0; x < w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 15) - 8;
            const bool edge = ((x / 250) + (y / 180)) % 5 == 0;
            const int r = std::clamp(60 + 150 * x / w + int(wave) + grain + (edge ? 40 : 0), 0, 255);
            const int g = std::clamp(90 + 120 * y / h + int(20 * std::sin(x * 0.01)) + grain, 0, 255);
            const int b = std::clamp(200 - 140 * y / h + grain - (edge ? 50 : 0), 0, 255);
            row[x] = 0xFF000000u | uint32_t(r << 16) | uint32_t(g << 8) | uint32_t(b);
        }
    }
    return image;
}

// The test files, made once per run in a temporary folder.
struct Files {
    QTemporaryDir dir;
    QString jpeg;
    QString hugePng; // 16,384 x 16,384 of one colour: a file under 1 MB
    QString paddedJpeg; // the photo behind 60 MB of APP1 segments, as phones write depth maps and XMP
    QImage source;
    Files()
    {
        source = PhotoLike(kPhotoSize);
        jpeg = dir.filePath(QStringLiteral("photo-24mp.jpg"));
        if (!SaveAsJpeg(source, jpeg, 90))
            std::fprintf(stderr, "could not write %s\n", qPrintable(jpeg));
        hugePng = dir.filePath(QStringLiteral("one-colour-16384.png"));
        const std::vector<uint8_t> row(size_t(16384) * 3, 0x80);
        const QByteArray png = testsupport::PngWritten(16384, 16384, PNG_COLOR_TYPE_RGB, 8, false,
                                                       [&](int) { return row.data(); });
        if (!benchratios::WriteBenchFile(hugePng, png))
            std::fprintf(stderr, "could not write %s\n", qPrintable(hugePng));
        paddedJpeg = dir.filePath(QStringLiteral("photo-24mp-padded.jpg"));
        QFile plain(jpeg);
        if (!plain.open(QIODevice::ReadOnly) || !testsupport::WritePaddedJpeg(paddedJpeg, plain.readAll(), 60LL << 20))
            std::fprintf(stderr, "could not write %s\n", qPrintable(paddedJpeg));
    }
};
Files& TheFiles()
{
    static Files files;
    return files;
}

// A memory context with its own bitmap.
struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    explicit Surface(QSize size) : bitmap(CreateCompatibleBitmap(dc, size.width(), size.height()))
    {
        SelectObject(dc, bitmap);
    }
    explicit Surface(const QImage& image) : bitmap(CreateBitmapFromImage(image)) { SelectObject(dc, bitmap); }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// The largest size of the picture's shape that fits into the box.
QSize Fitted(QSize picture, QSize box)
{
    return picture.scaled(box, Qt::KeepAspectRatio);
}

// Stretches a picture into a screen-sized surface, fitted and centred.
void StretchToScreen(HBITMAP picture, Surface& screen)
{
    SIZE size;
    GetBitmapSize(picture, &size);
    const QSize fit = Fitted(QSize(size.cx, size.cy), kScreen);
    HDC src = CreateBitmapDC(picture);
    SetStretchBltMode(screen.dc, HALFTONE);
    StretchBlt(screen.dc, (kScreen.width() - fit.width()) / 2, (kScreen.height() - fit.height()) / 2,
               fit.width(), fit.height(), src, 0, 0, size.cx, size.cy, SRCCOPY);
    DeleteDC(src);
}

void BM_StretchBlt(benchmark::State& state, int mode)
{
    Surface source(TheFiles().source);
    Surface target(kScreen);
    SetStretchBltMode(target.dc, mode);
    for (auto _ : state) {
        StretchBlt(target.dc, 0, 0, kScreen.width(), kScreen.height(), source.dc, 0, 0, kPhotoSize.width(),
                   kPhotoSize.height(), SRCCOPY);
        benchmark::ClobberMemory();
    }
}

// A 4000 x 3000 photo in an 800 x 600 view: zoomed 8x around its middle, and
// fitted whole (the peer).
void BM_ViewStretch(benchmark::State& state, int zoom)
{
    static const QImage photo = PhotoLike(QSize(4000, 3000));
    Surface source(photo);
    Surface view(QSize(800, 600));
    SetStretchBltMode(view.dc, HALFTONE);
    const int w = 800 * zoom, h = 600 * zoom;
    for (auto _ : state) {
        StretchBlt(view.dc, (800 - w) / 2, (600 - h) / 2, w, h, source.dc, 0, 0, 4000, 3000, SRCCOPY);
        benchmark::ClobberMemory();
    }
}

// Our load: scaled decode to fit the screen, then the fitting HALFTONE stretch.
void LoadFittedRuns(benchmark::State& state, const QString& path)
{
    Surface screen(kScreen);
    for (auto _ : state) {
        std::shared_ptr<Picture> picture = LoadPicture(path, kScreen);
        if (!picture) {
            state.SkipWithError("load failed");
            break;
        }
        StretchToScreen(picture->Handle(), screen);
        benchmark::ClobberMemory();
    }
}

void BM_LoadFitted(benchmark::State& state)
{
    LoadFittedRuns(state, TheFiles().jpeg);
}

// The same for the 16,384 x 16,384 PNG: its rows reduced as they are read.
void BM_LoadPngFitted(benchmark::State& state)
{
    LoadFittedRuns(state, TheFiles().hugePng);
}

// The same result from a full-size decode.
void BM_LoadFullThenStretch(benchmark::State& state)
{
    const QString path = TheFiles().jpeg;
    Surface screen(kScreen);
    for (auto _ : state) {
        std::shared_ptr<Picture> picture = LoadPicture(path, QSize());
        if (!picture) {
            state.SkipWithError("load failed");
            break;
        }
        StretchToScreen(picture->Handle(), screen);
        benchmark::ClobberMemory();
    }
}

// The scaled decode alone, without the stretch.
void BM_DecodeHalf(benchmark::State& state)
{
    const QString path = TheFiles().jpeg;
    for (auto _ : state) {
        DecodedPicture decoded = ReadPictureFile(path, kScreen);
        benchmark::DoNotOptimize(decoded.image.constBits());
    }
}

// The size of a photo from its header, as a window asks before it reads it.
void ProbeRuns(benchmark::State& state, const QString& path, QSize expected)
{
    for (auto _ : state) {
        const PictureProbe probe = ProbePictureFile(path);
        if (probe.storedSize != expected) {
            state.SkipWithError("the probe named another size");
            break;
        }
    }
}

void BM_ProbePlainJpeg(benchmark::State& state)
{
    ProbeRuns(state, TheFiles().jpeg, kPhotoSize);
}

// The padding lasts longer than the probe walks: it names no size, and the
// photo is read on a worker.
void BM_ProbePaddedJpeg(benchmark::State& state)
{
    ProbeRuns(state, TheFiles().paddedJpeg, QSize());
}

// djpeg -scale 1/2 as a process, from start to exit.
void BM_DjpegHalf(benchmark::State& state)
{
    const std::string path = TheFiles().jpeg.toStdString();
    std::string args[] = {"djpeg", "-scale", "1/2", "-outfile", "/dev/null", path};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed (is libjpeg-turbo-progs installed?)");
            break;
        }
    }
}

BENCHMARK_CAPTURE(BM_StretchBlt, halftone, int(HALFTONE))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StretchBlt, coloroncolor, int(COLORONCOLOR))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewStretch, fitted, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ViewStretch, zoom8, 8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DjpegHalf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeHalf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFitted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadPngFitted)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFullThenStretch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProbePlainJpeg)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ProbePaddedJpeg)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The console report, remembering each benchmark's time for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median (reported after the runs) wins.
        for (const Run& run : runs) {
            if (run.error_occurred)
                failed_[run.run_name.str()] = run.error_message;
            else if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    // The benchmarks that stopped with an error; their lines have no ratio.
    const std::map<std::string, std::string>& Failed() const { return failed_; }
    void PrintTable() const
    {
        const auto time = [&](const std::string& name) {
            const auto it = times_.find(name);
            return it == times_.end() ? -1.0 : it->second;
        };
        const double halftone = time("BM_StretchBlt/halftone/real_time");
        const double nearest = time("BM_StretchBlt/coloroncolor/real_time");
        const double djpeg = time("BM_DjpegHalf/real_time");
        const double decode = time("BM_DecodeHalf/real_time");
        const double ours = time("BM_LoadFitted/real_time");
        const double full = time("BM_LoadFullThenStretch/real_time");
        std::printf("\n%-58s %10s\n", "6000 x 4000 picture, 1920 x 1080 screen", "ms");
        std::printf("%-58s %10.1f\n", "StretchBlt to 1920 x 1080, HALFTONE", halftone);
        std::printf("%-58s %10.1f\n", "StretchBlt to 1920 x 1080, COLORONCOLOR", nearest);
        std::printf("%-58s %10.1f\n", "djpeg -scale 1/2 (process, start to exit)", djpeg);
        std::printf("%-58s %10.1f\n", "our JPEG decode at 1/2 alone", decode);
        std::printf("%-58s %10.1f\n", "our fitted load (decode at 1/2 + HALFTONE fit)", ours);
        std::printf("%-58s %10.1f\n", "full decode + HALFTONE fit", full);
        if (djpeg > 0 && ours > 0 && full > 0)
            std::printf("%-58s %10.2f  (target <= 1.30)\n%-58s %10.2f\n",
                        "our fitted load / djpeg -scale 1/2", ours / djpeg,
                        "full-decode path / our fitted load", full / ours);
        for (const benchratios::Line& line : benchratios::Lines()) {
            const double peer = line.peer.empty() ? line.peerMs : time(line.peer);
            const double mine = time(line.ours);
            if (peer > 0 && mine > 0)
                benchratios::PrintRatio(line.what, mine / peer, line.limit);
            else if (failed_.count(line.ours) || failed_.count(line.peer))
                std::printf("%-58s %10s  (target <= %.2f)\n", line.what.c_str(), "failed", line.limit);
        }
        for (const auto& report : benchratios::Reports())
            report();
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, std::string> failed_; // run name: its error
};

const bool registered =
    benchratios::Add({"8x zoom of 4000 x 3000 into 800 x 600 / fitted 800 x 600 stretch",
                      "BM_ViewStretch/zoom8/real_time", "BM_ViewStretch/fitted/real_time", 0, 2.00}) &&
    benchratios::Add({"16,384² PNG fitted / 24 MP JPEG fitted", "BM_LoadPngFitted/real_time",
                      "BM_LoadFitted/real_time", 0, 3.00}) &&
    // Each large segment of the padding costs the probe one small read where
    // the plain photo's header costs a few; the probe stops after its first
    // 16 MB (a few hundred reads, well under 1.5 ms: no wait a user sees),
    // however many more segments follow.
    benchratios::Add({"probe of a JPEG with 60 MB of marker segments / a plain 24 MP JPEG",
                      "BM_ProbePaddedJpeg/real_time", "BM_ProbePlainJpeg/real_time", 0, 60.00});

} // namespace

QString benchratios::BenchPhotoJpeg()
{
    return TheFiles().jpeg;
}

QString benchratios::BenchHugePng()
{
    return TheFiles().hugePng;
}

int main(int argc, char** argv)
{
    sys::TuneHeapForPictures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The windows measured here read and write settings: they get a home of
    // their own, as a user who has chosen a library before.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    testsupport::PointStoresInto(home.path());
    const QString library = home.filePath(QStringLiteral("Alben"));
    QDir().mkpath(library);
    testsupport::SettingsOfAReturningUser(library, library);
    // The editor's window finds its artwork where the build puts it.
    modKorvi::ProgramFolderOverride = sys::ProgramFolder() + QStringLiteral("../bin/");
    TheFiles();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    // The table is out whole before the failures are said beside it.
    std::fflush(stdout);
    for (const auto& [name, error] : reporter.Failed())
        std::fprintf(stderr, "failed: %s: %s\n", name.c_str(), error.c_str());
    return reporter.Failed().empty() ? 0 : 1;
}
