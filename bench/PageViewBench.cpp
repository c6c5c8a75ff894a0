// The page view: what the user waits for on a two-page spread of 18 photos
// of 24 megapixels at 1920 x 1080 -- the page drawn with a grey box for each
// photo, the photos decoded on workers and each drawn into its cell as it
// arrives through the event loop -- against loading the same 18 photos, one
// after the other, at the sizes they are drawn at.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "show/frmPageView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

class BenchHost : public PageViewHost {
public:
    AlbumDocument album;
    AlbumDocument& Album() override { return album; }
    QSize WindowSize() override { return QSize(1920, 1080); }
    QRect BookRect() override { return QRect(0, 0, 1920, 1080); }
    int32_t PhotosPerSinglePage() override { return 9; }
    int32_t PhotosPerDoublePage() override { return 6; }
    QString CompletePath(const QString& Path) override { return Path; }
    void CopyScreenToDC(gdi::HDC, int32_t, int32_t) override {}
    std::shared_ptr<gdi::Picture> ClosingPicture() override { return nullptr; }
    bool AnimateClosing() override { return false; }
    int32_t ShowMode() override { return 2; }
    void ChangeShowMode(int32_t) override {}
    void StartShowAt(int32_t) override {}
    bool HasIconBar() override { return false; }
    void ShowHelp(const QString&) override {}
    void PopupMenu(frmPageView&, bool, int32_t, int32_t, bool) override {}
    void PageViewUnloaded() override {}
};

constexpr int32_t Count = 18;

struct Spread {
    BenchHost host;
    frmPageView* view = nullptr;
    CPage page;
    COffScreenDC buffer;

    Spread()
    {
        EnsureBenchApplication();
        const QString photo = benchratios::BenchPhotoJpeg();
        host.album.ClearPhotos();
        std::vector<int32_t> items{0};
        for (int32_t i = 1; i <= Count; ++i) {
            auto item = std::make_shared<CPhoto>();
            item->SetFileName(photo);
            host.album.AppendPhoto(item);
            items.push_back(i);
        }
        view = &forms::Instance<frmPageView>();
        view->Host = &host;
        view->Sides = 2;
        // Opened once, without showing it, for the window's geometry; what
        // that opening reads in the background is over before any timing.
        view->Start(1, false);
        LetBackgroundReadsArrive();
        view->SetPageLimits(6);
        page = view->GetPageWithPhotos(items);
        const QRect area = view->PageArea();
        buffer.Create(nullptr, area.width(), area.height());
    }
};

Spread& TheSpread()
{
    static Spread spread;
    return spread;
}

// Whether every photo of the page on screen is drawn, or every one is a grey
// box still (a photo's picture is drawn smaller than its cell, a grey box
// fills it).
bool EveryPhotoDrawn(const CPage& page, bool drawn)
{
    for (int32_t i = 1; i <= page.PhotoCount(); ++i)
        if ((page.PhotoInnerWidth(i) < page.PhotoWidth(i)) != drawn)
            return false;
    return true;
}

// From showing the spread (its first draw) until every photo has arrived and
// is drawn in its cell. Each run shows the photos under new names, so none
// comes from what the view kept of the run before.
void BM_PageViewSpreadUntilDrawn(benchmark::State& state)
{
    Spread& s = TheSpread();
    QTemporaryDir links;
    const QString photo = benchratios::BenchPhotoJpeg();
    using clock = std::chrono::steady_clock;
    int64_t run = 0;
    for (auto _ : state) {
        for (int32_t i = 1; i <= Count; ++i) {
            const QString name = links.filePath(QStringLiteral("%1-%2.jpg").arg(run).arg(i));
            if (!QFile::link(photo, name)) {
                state.SkipWithError("cannot link the photo");
                return;
            }
            s.host.album.Photos()[size_t(i)]->SetFileName(name);
        }
        const clock::time_point start = clock::now();
        s.view->ShowPage(s.page, &s.buffer, false, true);
        if (!EveryPhotoDrawn(s.view->CurrentPage(), false)) {
            state.SkipWithError("photos were drawn at once, not as they arrived");
            return;
        }
        const QDeadlineTimer deadline(std::chrono::minutes(1));
        while (!EveryPhotoDrawn(s.view->CurrentPage(), true) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
        state.SetIterationTime(std::chrono::duration<double>(clock::now() - start).count());
        if (deadline.hasExpired()) {
            state.SkipWithError("photos did not arrive");
            return;
        }
        for (int32_t i = 1; i <= Count; ++i)
            QFile::remove(links.filePath(QStringLiteral("%1-%2.jpg").arg(run).arg(i)));
        ++run;
    }
    for (int32_t i = 1; i <= Count; ++i)
        s.host.album.Photos()[size_t(i)]->SetFileName(photo);
}

// The same photos loaded for the boxes the rendering drew them into.
void BM_PageViewLoadPhotosFitted(benchmark::State& state)
{
    Spread& s = TheSpread();
    s.view->RenderPage(s.page, s.buffer);
    LetBackgroundReadsArrive();
    const int32_t shadow = s.view->ShadowSize;
    for (auto _ : state) {
        for (int32_t i = 1; i <= Count; ++i) {
            COffScreenDC photo;
            int32_t l = 0, t = 0, r = 0, b = 0;
            const bool loaded =
                LoadPagePhoto(s.page.PhotoObject(s.host.album, i)->FileName(),
                              *s.page.PhotoObject(s.host.album, i), s.page.PhotoWidth(i) - shadow,
                              s.page.PhotoHeight(i) - shadow, s.buffer.hdc(), photo, l, t, r, b);
            if (!loaded) {
                state.SkipWithError("load failed");
                return;
            }
            benchmark::DoNotOptimize(photo.hdc());
        }
    }
}

BENCHMARK(BM_PageViewSpreadUntilDrawn)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PageViewLoadPhotosFitted)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = benchratios::Add(
    {"page view: 18 photos of 24 MP, shown until all drawn / loading them fitted",
     "BM_PageViewSpreadUntilDrawn/manual_time", "BM_PageViewLoadPhotosFitted/real_time", 0, 1.30});

} // namespace
