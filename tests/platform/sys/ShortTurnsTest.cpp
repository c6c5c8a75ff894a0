// The window's thread asks for short turns on a processor, and keeps the
// niceness it was started with; the workers it starts take ordinary turns.
#include "platform/sys/Background.h"
#include "platform/sys/SchedAttr.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using sys::ReadSchedAttr;
using sys::SchedAttr;

TEST(ShortTurns, TheThreadTakesTurnsOfAFifthOfAMillisecondAndKeepsItsNicenessItsWorkersDoNot)
{
    // On a thread of its own, which ends with the test: nobody else's turns change.
    bool known = false, nicer = false;
    SchedAttr before{}, after{}, worker{};
    std::thread([&] {
        // Started less urgent than the rest, as by "nice".
        nicer = ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 3) == 0;
        known = ReadSchedAttr(before);
        sys::TakeShortTurns();
        ReadSchedAttr(after);
        std::thread([&] { ReadSchedAttr(worker); }).join();
    }).join();
    if (!known || !nicer)
        GTEST_SKIP() << "the system does not tell how it schedules a thread";
    // A system that reports no length of turn for the ordinary policy knows
    // no such request (before Linux 6.12).
    if (before.runtime == 0)
        GTEST_SKIP() << "the system knows no length of turn";
    EXPECT_EQ(after.runtime, 200'000u);
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, 3);
    // A worker it starts takes the system's ordinary turns, longer ones.
    EXPECT_GT(worker.runtime, after.runtime);
    EXPECT_EQ(worker.nice, 3);
}
