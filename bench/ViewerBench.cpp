// The viewer opening an album of 200,000 items (twice what it takes) against
// one of 100 items: the longest time the window's thread is held from the
// welcome window's button until the title page names the album.
#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchWindowThread.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "platform/forms/Application.h"
#include "show/frmPresentation.h"
#include "viewer/frmCommercial.h"
#include "viewer/frmEmpty.h"
#include "viewer/frmMain.h"
#include "viewer/modViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// An album of `count` items beside a viewer of its name in the folder; the
// base name (folder and name without extension) the viewer takes.
QString WriteViewerAlbum(const QString& folder, const QString& name, int count)
{
    QByteArray text = "<Header>\r\n Version=3.0\r\n Caption=" + name.toUtf8() + "\r\n</Header>\r\n<Photos>\r\n";
    text.reserve(qsizetype(count) * 90);
    for (int i = 1; i <= count; ++i)
        text += " <Photo>\r\n  FileName=<AlbumPhotosPath>\\Foto" + QByteArray::number(i) +
                ".jpg\r\n  Caption=Am See\r\n  AutoShowNext=0\r\n </Photo>\r\n";
    text += "</Photos>\r\n";
    const QString base = folder + u'/' + name;
    QDir().mkpath(base + QStringLiteral("_Photos"));
    QFile file(base + QStringLiteral(".kvb"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return base;
}

// The longest block from the welcome window's button until the title page
// names the album; negative when it never did.
double OpenBlock(const QString& base, const QString& caption)
{
    modViewer::ProgramFileOverride = base;
    modViewer::Main();
    forms::DoEvents();
    QWidget* welcome = forms::Instance<viewer::frmCommercial>().ClientWidget();
    bool named = false;
    const double block = benchwindow::LongestUntil(
        [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(welcome, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(welcome, &release);
        },
        [&] {
            named = forms::IsLoaded<viewer::frmMain>() &&
                    forms::Instance<viewer::frmMain>().AlbumCaption() == caption;
            return named;
        });
    forms::Unload<viewer::frmMain>();
    forms::Unload<viewer::frmCommercial>();
    forms::Unload<viewer::frmEmpty>();
    forms::DoEvents();
    return named ? block : -1;
}

double& Measured()
{
    static double ratio = 0;
    return ratio;
}

void BM_ViewerOpensALargeAlbum(benchmark::State& state)
{
    EnsureBenchApplication();
    QTemporaryDir folder;
    const QString large = WriteViewerAlbum(folder.path(), QStringLiteral("Riesig"), 200000);
    const QString small = WriteViewerAlbum(folder.path(), QStringLiteral("Klein"), 100);
    // What the viewer sets for itself, given back to the other benchmarks.
    const QString appPath = modKorvi::AppPath;
    const int32_t effect = modAlsoInViewer::CfgDefaultEffect;
    const bool stretch = modAlsoInViewer::CfgStretchSmallPhotos;
    const bool black = modAlsoInViewer::CfgBlackBackground;
    const int32_t titleFormat = modAlsoInViewer::CfgDefaultTitleFormat;
    const bool shadow = modAlsoInViewer::CfgPageViewShadow;
    for (auto _ : state) {
        if (large.isEmpty() || small.isEmpty()) {
            state.SkipWithError("the albums could not be written");
            break;
        }
        OpenBlock(small, QStringLiteral("Klein")); // what every opening shares, loaded once
        double last = 0;
        bool failed = false;
        Measured() = benchratios::BestRatio([&] { last = OpenBlock(large, QStringLiteral("Riesig")); },
                                            [&] { last = OpenBlock(small, QStringLiteral("Klein")); }, 5,
                                            [&](const std::function<void()>& work) {
                                                work();
                                                failed = failed || last < 0;
                                                return last;
                                            });
        if (failed) {
            Measured() = -1;
            state.SkipWithError("the title page did not name the album");
        }
    }
    modViewer::ProgramFileOverride.clear();
    frmPresentation::Host = nullptr;
    modKorvi::AppPath = appPath;
    modAlsoInViewer::CfgDefaultEffect = effect;
    modAlsoInViewer::CfgStretchSmallPhotos = stretch;
    modAlsoInViewer::CfgBlackBackground = black;
    modAlsoInViewer::CfgDefaultTitleFormat = titleFormat;
    modAlsoInViewer::CfgPageViewShadow = shadow;
    modAlsoInViewer::RandomEffectCount = 0;
    modAlsoInViewer::RandomEffectList.fill(0);
}

BENCHMARK(BM_ViewerOpensALargeAlbum)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    benchratios::Reports().push_back([] {
        if (Measured() > 0)
            benchratios::PrintRatio("viewer: open a 200,000-item album / a 100-item album", Measured(), 1.5);
    });
    return true;
}();

} // namespace
