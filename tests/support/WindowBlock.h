#pragma once
// The window thread under watch, for the tests' ratios and the benchmarks
// alike: the longest stretch in which it stands still while work runs.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace testsupport {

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

} // namespace testsupport
