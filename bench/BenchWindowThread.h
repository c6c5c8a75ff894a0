#pragma once
// The window thread under watch: the longest stretch in which it stands
// still while work runs (support/WindowBlock.h, as the tests watch it), and
// the processor time an idle window takes.
#include "support/WindowBlock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <functional>

namespace benchwindow {

using testsupport::LongestBlock;

// The longest blocks of ours and of its peer, in seconds; negative where one
// was not measured.
struct Blocks {
    double ours = -1, peer = -1;
};

inline double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Lets the window's events run for ms milliseconds.
inline void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the window's events until `done` holds, a minute at most; whether it
// holds then.
inline bool RunEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Runs the window's events until `done` holds (a minute at most), watching
// the longest time the window's thread is held, `begin` included.
inline double LongestUntil(const std::function<void()>& begin, const std::function<bool()>& done)
{
    return LongestBlock([&] {
        begin();
        RunEventsUntil(done);
    });
}

// The processor time the process takes over the time on the clock while the
// window's events run for ms milliseconds and nothing else happens.
inline double IdleShare(int ms)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = ProcessSeconds();
    RunEvents(ms);
    return (ProcessSeconds() - cpu) / (double(wall.nsecsElapsed()) * 1e-9);
}

// Runs the window's events until the process has spent a quarter second
// with next to no processor time, ms milliseconds at most: what earlier work
// left to do once the window is idle (a closed album's items let go of on a
// worker, the heap trimmed) is done before an idle window is measured.
inline void SettleDown(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms && IdleShare(250) > 0.01) {
    }
}

} // namespace benchwindow
