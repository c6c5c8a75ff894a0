#pragma once
// Letting the events of a test run until what it waits for has happened.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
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

// Lets events run for ms, as a user who waits.
inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

} // namespace testsupport
