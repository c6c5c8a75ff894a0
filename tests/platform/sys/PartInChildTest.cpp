// A part of a test run in a child process takes along only the thread that
// forks: what the program's other threads were doing at that moment must
// not leave the child waiting for ever.
#include "platform/sys/Background.h"
#include "support/TestHome.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// A thread of the program takes a lock and holds it a moment, as a kept
// worker does while it lets go of a closed album's photos: a child forked
// meanwhile, whose own work takes the same lock, ends all the same.
TEST(PartInChild, EndsWhereAnotherThreadHeldALockAsItWasForked)
{
    struct Holder {
        const char* name;
        std::function<void(std::function<void()>)> start;
    };
    const Holder holders[] = {
        {"a kept worker", [](std::function<void()> work) { ASSERT_TRUE(sys::RunOnWorker(std::move(work))); }},
        {"a thread of Qt's pool", [](std::function<void()> work) { QThreadPool::globalInstance()->start(work); }},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        static std::mutex lock; // a lock of the program's, shared by its threads
        std::atomic<bool> taken{false};
        holder.start([&taken] {
            const std::lock_guard held(lock);
            taken = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!taken && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(taken);
        // The child fails the test where it does not end within its bound.
        EXPECT_TRUE(testsupport::InChildProcess([] { return true; }, [] { const std::lock_guard mine(lock); }));
    }
}

} // namespace
