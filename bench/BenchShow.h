#pragma once
// The album show as the editor opens it, without its main window, on a
// 1920 x 1080 surface.

#include "BenchApplication.h"
#include "BenchRatios.h"
#include "BenchWindowThread.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace benchshow {

// Appends `count` items of the benchmarks' 24-megapixel photo, shown without a transition.
inline void AddPhotos(AlbumDocument& album, int count)
{
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<CPhoto>();
        item->SetFileName(benchratios::BenchPhotoJpeg());
        item->Animation = 0;
        album.AppendPhoto(item);
    }
}

// A key pressed and let go on the show's surface.
inline void PressKey(frmPresentation& show, int key)
{
    QWidget* surface = show.Viewer.UserControl.Widget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    if (!forms::IsLoaded<frmPresentation>())
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(show.Viewer.UserControl.Widget(), &release);
}

// The longest time the window's thread is held from Right, once the photo
// after the first is preloaded, until it is on screen; `shown` tells whether it came.
inline double StepOntoPreloaded(frmPresentation& show, bool& shown)
{
    QDeadlineTimer settle(60000);
    while (forms::IsLoaded<frmPresentation>() &&
           (show.Viewer.LoadPending() || show.Viewer.PreloadPending()) && !settle.hasExpired())
        LetBackgroundReadsArrive();
    LetBackgroundReadsArrive();
    const double step =
        benchwindow::LongestUntil([&] { PressKey(show, Qt::Key_Right); },
                                  [&] { return !forms::IsLoaded<frmPresentation>() || show.ActivePhoto == 2; });
    shown = forms::IsLoaded<frmPresentation>() && show.ActivePhoto == 2;
    return step;
}

inline frmPresentation& OpenShowOf(AlbumDocument& album)
{
    frmPresentation::Host = &EditorShowHost(album);
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.Move(0, 0, 1920, 1080);
    show.Viewer.UserControl.Move(0, 0, 1920, 1080);
    return show;
}

// The item on screen, its photo or video complete.
inline bool Shown(frmPresentation& show, int32_t item, int16_t type)
{
    if (!forms::IsLoaded<frmPresentation>() || show.ActivePhoto != item || show.Viewer.LoadPending())
        return false;
    return type == 1 ? show.Viewer.VidPlayer.AmPlaying() : !show.Viewer.PreloadPending();
}

// The longest block of the window's thread in seconds from `key` on item 1
// of `album`, the show running and what it reads ahead read, until its last
// item (of `type`) is shown or plays, and watched on for `atLeast` seconds
// from the key in all; -1 when it did not come or could not be read (unless
// `refused`: then -1 when it was read). `seconds` takes the time until it
// was shown.
inline double KeyBlock(AlbumDocument& album, Qt::Key key, int16_t type, double* seconds = nullptr,
                       double atLeast = 0, bool refused = false)
{
    frmPresentation& show = OpenShowOf(album);
    show.ShowPhoto(1, false, false, false, false);
    const int32_t last = album.PhotosUpperBound();
    bool ready = benchwindow::RunEventsUntil([&] {
        LetBackgroundReadsArrive();
        return Shown(show, 1, 0);
    });
    benchwindow::RunEvents(300);
    double longest = -1;
    if (ready) {
        QElapsedTimer clock;
        longest = benchwindow::LongestBlock([&] {
            clock.start();
            PressKey(show, key);
            ready = benchwindow::RunEventsUntil([&] { return Shown(show, last, type); });
            if (seconds)
                *seconds = double(clock.nsecsElapsed()) * 1e-9;
            const qint64 rest = qint64(atLeast * 1000) - clock.elapsed();
            if (ready && rest > 0)
                benchwindow::RunEvents(int(rest));
        });
        ready = ready && show.Viewer.PicLoadFailed == refused;
    }
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
    QCoreApplication::processEvents();
    return ready ? longest : -1;
}

// The longest block while the show steps on, for `seconds`, each time onto
// the next photo once it is preloaded; the window's events run meanwhile.
inline double StepsBlock(double seconds)
{
    constexpr int kPhotos = 400;
    AlbumDocument album;
    AddPhotos(album, kPhotos);
    frmPresentation& show = OpenShowOf(album);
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
            PressKey(show, Qt::Key_Right);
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

// Ours over the show stepping on: each side's shortest longest block over
// three rounds taken in turns, the show stepping for as long as ours took (a
// second at least). `ours` gives its longest block and the seconds it took,
// negative when it failed; the ratio is negative when a round failed.
inline double AgainstSteps(const std::function<double(double& seconds)>& ours)
{
    double best = -1, steps = -1;
    for (int round = 0; round < 3; ++round) {
        double took = 0;
        const double o = ours(took);
        const double s = o < 0 ? -1 : StepsBlock(std::max(took, 1.0));
        if (o < 0 || s < 0)
            return -1;
        best = best < 0 ? o : std::min(best, o);
        steps = steps < 0 ? s : std::min(steps, s);
    }
    return best / std::max(1e-6, steps);
}

} // namespace benchshow
