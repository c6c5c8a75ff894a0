#pragma once
// The Qt application that benchmarks of windows and pictures need: made once,
// without a display, unless the run is told to use a window system
// ($QT_QPA_PLATFORM names one and $KORVI_BENCH_SHOW_KEYS_ON_X is set).
#include "platform/gdi/PictureInBackground.h"
#include "platform/sys/Background.h"

#include <QApplication>

inline void EnsureBenchApplication()
{
    static int argc = 1;
    static char name[] = "korvi_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        if (!qEnvironmentVariableIsSet("KORVI_BENCH_SHOW_KEYS_ON_X"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        // The window's thread takes its turns as in the programs.
        sys::TakeShortTurns();
    }
}

// Lets the photos read in the background arrive and be taken in, as they do
// while a show shows the photo before them.
inline void LetBackgroundReadsArrive()
{
    gdi::WaitForBackgroundPictures();
    QCoreApplication::processEvents();
}
