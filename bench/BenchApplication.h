#pragma once
// The Qt application that benchmarks of windows and pictures need: made once,
// without a display.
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
