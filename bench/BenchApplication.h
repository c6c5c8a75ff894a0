#pragma once
// The Qt application that benchmarks of windows and pictures need: made once,
// without a display.
#include "platform/gdi/PictureInBackground.h"

#include <QApplication>

inline void EnsureBenchApplication()
{
    static int argc = 1;
    static char name[] = "korvi_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// Lets the photos read in the background arrive and be taken in, as they do
// while a show shows the photo before them.
inline void LetBackgroundReadsArrive()
{
    gdi::WaitForBackgroundPictures();
    QCoreApplication::processEvents();
}
