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
#include <QKeyEvent>
#include <QWidget>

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

} // namespace benchshow
