// What a closed document held goes on a worker once the window's thread
// has done its events and waits for the next, never on that thread, and
// nothing handed over is kept.
#include "platform/sys/Memory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts its end and notes whether it came on the window's thread.
class Doomed {
public:
    Doomed(std::atomic<int>& gone, std::atomic<int>& onWindowThread)
        : gone_(gone), onWindowThread_(onWindowThread)
    {
    }
    Doomed(const Doomed&) = delete;
    Doomed& operator=(const Doomed&) = delete;
    ~Doomed()
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onWindowThread_;
        ++gone_;
    }

private:
    std::atomic<int>& gone_;
    std::atomic<int>& onWindowThread_;
};

// Lets the window's thread wait for events, as a user who does nothing,
// until done() holds (ten seconds at most).
bool IdleUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(20);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace

TEST(Memory, WhatAClosedDocumentHeldGoesOnAWorkerOnceTheWindowIsIdle)
{
    std::atomic<int> gone{0}, onWindowThread{0};
    // Two closes in a row before the window was idle, then one after.
    sys::ReturnFreeMemoryWhenIdle(std::make_shared<Doomed>(gone, onWindowThread));
    sys::ReturnFreeMemoryWhenIdle(std::make_shared<Doomed>(gone, onWindowThread));
    sys::ReturnFreeMemoryWhenIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(gone, 0) << "let go of while the window's events still ran";
    EXPECT_TRUE(IdleUntil([&] { return gone == 2; })) << gone << " of 2 let go of";

    sys::ReturnFreeMemoryWhenIdle(std::make_shared<Doomed>(gone, onWindowThread));
    EXPECT_TRUE(IdleUntil([&] { return gone == 3; })) << gone << " of 3 let go of";
    EXPECT_EQ(onWindowThread, 0) << "let go of on the window's thread";
}
