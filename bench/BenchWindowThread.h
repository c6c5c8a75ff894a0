#pragma once
// The window thread under watch: the longest stretch in which it stands
// still while work runs, and the processor time an idle window takes.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>

namespace benchwindow {

// The longest time in seconds between two turns of the window thread's
// event loop while work runs, watched by a timer of a millisecond.
inline double LongestBlock(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), longest = 0;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    watch.start();
    last = clock.nsecsElapsed();
    work();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    watch.stop();
    return double(longest) * 1e-9;
}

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

} // namespace benchwindow
