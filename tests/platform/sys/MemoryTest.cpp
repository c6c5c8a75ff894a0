// What a closed document held goes on a worker once the window's thread
// has done its events and waits for the next, never on that thread, and
// nothing handed over is kept.
#include "platform/sys/Memory.h"
#include "support/RunUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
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
    EXPECT_TRUE(testsupport::IdleUntil([&] { return gone == 2; })) << gone << " of 2 let go of";

    sys::ReturnFreeMemoryWhenIdle(std::make_shared<Doomed>(gone, onWindowThread));
    EXPECT_TRUE(testsupport::IdleUntil([&] { return gone == 3; })) << gone << " of 3 let go of";
    EXPECT_EQ(onWindowThread, 0) << "let go of on the window's thread";
}
