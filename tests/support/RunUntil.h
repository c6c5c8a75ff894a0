#pragma once
// Letting the events of a test run until what it waits for has happened.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <functional>

namespace testsupport {

// Lets events run until done() holds or ms have passed; returns done().
// Between rounds the test rests a moment, so that the threads it waits for
// get the processor on a busy machine.
inline bool RunUntil(const std::function<bool()>& done, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}

// Lets events run until done() holds or ms have passed, the thread waiting
// for each next event as the program's own event loop does when the user is
// idle (a loop that spins would take a core from the threads it waits for);
// returns done().
inline bool IdleUntil(const std::function<bool()>& done, int ms = 10000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start(5);
    loop.exec();
    return done();
}

// Lets events run for ms, as a user who waits.
inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

} // namespace testsupport
