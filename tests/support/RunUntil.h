#pragma once
// Letting the events of a test run until what it waits for has happened.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace testsupport {

// Lets events run until done() holds or ms have passed; returns done().
inline bool RunUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace testsupport
