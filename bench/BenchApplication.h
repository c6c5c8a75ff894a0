#pragma once
// The Qt application that benchmarks of windows and pictures need: made once,
// without a display, unless the run is told to use a window system
// ($QT_QPA_PLATFORM names one and $KORVI_BENCH_SHOW_KEYS_ON_X is set).
#include "platform/gdi/PictureInBackground.h"
#include "platform/sys/Background.h"

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QString>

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

// Runs the benchmarks that `filter` matches in a new process of this program,
// with `alone` set in its environment, and gives what follows `prefix` on the
// first line of its output that begins with it; empty when none did. For a
// measure of memory that the benchmarks before it in this process would spoil.
inline QByteArray LineOfAlone(const char* alone, const QString& filter, const QByteArray& prefix)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(alone), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=") + filter});
    if (!process.waitForFinished(-1))
        return {};
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}
