// The page view: rendering a two-page spread of 18 photos of 24 megapixels
// at 1920 x 1080 (paper, layout, photos with their shadows), against loading
// the same 18 photos at the sizes they are drawn at alone.
#include "BenchApplication.h"
#include "BenchRatios.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "show/frmPageView.h"

#include <benchmark/benchmark.h>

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
        host.album.Photos.assign(1, std::make_shared<CPhoto>());
        std::vector<int32_t> items{0};
        for (int32_t i = 1; i <= Count; ++i) {
            auto item = std::make_shared<CPhoto>();
            item->SetFileName(photo);
            host.album.Photos.push_back(item);
            items.push_back(i);
        }
        view = &forms::Instance<frmPageView>();
        view->Host = &host;
        view->Sides = 2;
        view->SetPageLimits(6);
        page = view->GetPageWithPhotos(items);
        const QRect area(16, 31, 1920 - 16 - 34, 1080 - 69);
        buffer.Create(nullptr, area.width(), area.height());
    }
};

Spread& TheSpread()
{
    static Spread spread;
    return spread;
}

void BM_PageViewRenderSpread(benchmark::State& state)
{
    Spread& s = TheSpread();
    for (auto _ : state) {
        s.view->RenderPage(s.page, s.buffer);
        benchmark::ClobberMemory();
    }
}

// The same photos loaded for the boxes the rendering drew them into.
void BM_PageViewLoadPhotosFitted(benchmark::State& state)
{
    Spread& s = TheSpread();
    s.view->RenderPage(s.page, s.buffer);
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

BENCHMARK(BM_PageViewRenderSpread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageViewLoadPhotosFitted)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = benchratios::Add({"page view: spread of 18 photos of 24 MP / loading them fitted",
                                          "BM_PageViewRenderSpread/real_time",
                                          "BM_PageViewLoadPhotosFitted/real_time", 0, 1.30});

} // namespace
