// Work handed aside piece after piece is done by the same few threads, kept
// for it, on every road the program hands work aside by: no thread is
// started for each piece (a thread started anew takes memory of its own in
// the allocator, which stays after it ends).
#include "platform/forms/Application.h"
#include "platform/media/FrameScaler.h"
#include "platform/sys/Background.h"
#include "support/RunUntil.h"

#include <QImage>
#include <QVideoFrame>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

TEST(KeptWorkers, WorkHandedAsideOneAfterAnotherIsDoneByTheSameFewThreads)
{
    using Note = std::function<void()>;
    struct Road {
        const char* name;
        std::function<void(const Note&)> handAside; // runs `note` aside once
    };
    const Road roads[] = {
        {"work run aside while the window turns", [](const Note& note) { forms::RunAside(note); }},
        {"parts run side by side",
         [](const Note& note) {
             sys::RunInParallel(3, [&](int32_t part) {
                 if (part > 0)
                     note();
             });
         }},
        {"a frame scaled for a player made for it",
         [](const Note& note) {
             media::FrameScaler scaler;
             std::atomic<bool> scaled{false};
             scaler.Scale(QVideoFrame(), QSize(8, 8), [&](const QImage&) {
                 note();
                 scaled = true;
             });
             EXPECT_TRUE(testsupport::RunUntil([&] { return scaled.load(); }, 5000)) << "the frame was never scaled";
         }},
    };
    constexpr int Pieces = 50;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::mutex mutex;
        std::set<long> threads;
        const Note note = [&] {
            const std::lock_guard lock(mutex);
            threads.insert(::syscall(SYS_gettid));
        };
        for (int i = 0; i < Pieces; ++i)
            road.handAside(note);
        // A worker still on its way back as the next piece comes leaves it
        // to one more; a loaded machine may see that now and then.
        EXPECT_LE(threads.size(), 10u) << "threads for " << Pieces << " pieces";
        EXPECT_FALSE(threads.count(::syscall(SYS_gettid))) << "work ran on the window's thread";
    }
}

} // namespace
