// Work handed aside piece after piece is done by the same few threads, kept
// for it, on every road the program hands work aside by: no thread is
// started for each piece (a thread started anew takes memory of its own in
// the allocator, which stays after it ends).
#include "platform/forms/Application.h"
#include "platform/media/FrameScaler.h"
#include "platform/media/Player.h"
#include "platform/sys/Background.h"
#include "support/RunUntil.h"
#include "support/TestClips.h"

#include <QImage>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(KeptWorkers, WorkHandedAsideOneAfterAnotherIsDoneByTheSameFewThreads)
{
    using Note = std::function<void()>;
    struct Road {
        const char* name;
        std::function<void(const Note&)> handAside; // runs `note` aside once
        int pieces;
        size_t mostThreads;
    };
    const QTemporaryDir dir;
    const QString sound = testclips::MakeSilentWav(dir.path() + QStringLiteral("/quiet.wav"), 200);
    ASSERT_FALSE(sound.isEmpty());
    const Road roads[] = {
        {"work run aside while the window turns", [](const Note& note) { forms::RunAside(note); }, 50, 10},
        {"parts run side by side",
         [](const Note& note) {
             sys::RunInParallel(3, [&](int32_t part) {
                 if (part > 0)
                     note();
             });
         },
         50, 10},
        {"a frame scaled for a player made for it",
         [](const Note& note) {
             media::FrameScaler scaler;
             std::atomic<bool> scaled{false};
             scaler.Scale(QVideoFrame(), QSize(8, 8), [&](const QImage&) {
                 note();
                 scaled = true;
             });
             EXPECT_TRUE(testsupport::RunUntil([&] { return scaled.load(); }, 5000)) << "the frame was never scaled";
         },
         50, 10},
        {"a file handed to a new player's backend",
         [&sound](const Note& note) {
             media::SetSourceDelayForTesting = note; // on the thread that hands the file over
             media::Player player;
             EXPECT_EQ(player.Open(sound), media::OpenResult::Ok);
             media::SetSourceDelayForTesting = nullptr;
         },
         8, 3},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::mutex mutex;
        std::set<long> threads;
        const Note note = [&] {
            const std::lock_guard lock(mutex);
            threads.insert(::syscall(SYS_gettid));
        };
        for (int i = 0; i < road.pieces; ++i)
            road.handAside(note);
        // A worker still on its way back as the next piece comes leaves it
        // to one more; a loaded machine may see that now and then.
        EXPECT_LE(threads.size(), road.mostThreads) << "threads for " << road.pieces << " pieces";
        EXPECT_FALSE(threads.count(::syscall(SYS_gettid))) << "work ran on the window's thread";
    }
}

// A child forked from the program (as a measure of memory forks one) has
// none of the kept workers' threads: the work it hands aside is still done.
TEST(KeptWorkers, AChildForkedFromTheProgramHasWorkersOfItsOwn)
{
    std::atomic<int> parts{0};
    sys::RunInParallel(3, [&](int32_t) { ++parts; });
    ASSERT_EQ(parts, 3);
    // The program forks while its workers wait for work.
    ASSERT_TRUE(testsupport::RunUntil([] { return sys::WorkersWaiting() >= 2; }, 5000));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> done{0};
        sys::RunInParallel(3, [&](int32_t) { ++done; });
        ::_exit(done == 3 ? 0 : 1);
    }
    int status = 0;
    bool reaped = false;
    const bool ended = testsupport::RunUntil(
        [&] { return reaped = reaped || ::waitpid(child, &status, WNOHANG) == child; }, 10000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    EXPECT_TRUE(ended) << "the child waited for workers it does not have";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
