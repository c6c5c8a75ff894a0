#include "platform/sys/Clock.h"

#include <QElapsedTimer>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// The way the product's animations wait: draw, then wait on the clock.
int BusyWaitAnimation(double seconds, double frameSeconds)
{
    int frames = 0;
    const double start = sys::GetClock();
    double last = start;
    while (sys::GetClock() - start < seconds) {
        ++frames;
        const double frameStart = sys::GetClock();
        EXPECT_GE(frameStart, last);
        sys::WaitUntil(frameStart + frameSeconds);
        last = sys::GetClock();
        EXPECT_GE(last, frameStart + frameSeconds);
    }
    return frames;
}

double ProcessorSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

TEST(Clock, RealClockIsMonotonicWithSubMillisecondSteps)
{
    double prev = sys::GetClock();
    double smallestStep = 1.0;
    for (int i = 0; i < 100000; ++i) {
        const double t = sys::GetClock();
        ASSERT_GE(t, prev);
        if (t > prev)
            smallestStep = std::min(smallestStep, t - prev);
        prev = t;
    }
    EXPECT_LT(smallestStep, 0.0005);
}

TEST(Clock, VirtualClockRunsTwoSecondBusyWaitInNoRealTime)
{
    QElapsedTimer real;
    real.start();
    int frames = 0;
    {
        sys::VirtualClock clock(500.0, 0.001);
        frames = BusyWaitAnimation(2.0, 0.020);
        EXPECT_GE(clock.Now(), 502.0);
        EXPECT_LT(clock.Now(), 502.1);
        EXPECT_GT(clock.Reads(), 2000);
    }
    EXPECT_LT(real.elapsed(), 500);
    // 20 ms frames with one 1 ms read between them: about 95 frames in 2 s.
    EXPECT_GE(frames, 80);
    EXPECT_LE(frames, 100);
}

TEST(Clock, VirtualClockAdvancesOnRequestAndRestoresRealClock)
{
    const double realBefore = sys::GetClock();
    {
        sys::VirtualClock outer(100.0, 0.0);
        EXPECT_DOUBLE_EQ(sys::GetClock(), 100.0);
        EXPECT_DOUBLE_EQ(sys::GetClock(), 100.0); // no step per read
        outer.Advance(1.25);
        EXPECT_DOUBLE_EQ(sys::GetClock(), 101.25);
        outer.Advance(-5.0); // never backwards
        EXPECT_DOUBLE_EQ(sys::GetClock(), 101.25);
        {
            sys::VirtualClock inner(7.0, 0.0);
            EXPECT_DOUBLE_EQ(sys::GetClock(), 7.0);
        }
        EXPECT_DOUBLE_EQ(sys::GetClock(), 101.25);
        EXPECT_EQ(sys::GetTickCount(), 101250u);
    }
    const double realAfter = sys::GetClock();
    EXPECT_GE(realAfter, realBefore);
    EXPECT_LT(realAfter - realBefore, 5.0);
}

TEST(Clock, TickCountWrapsLikeThirtyTwoBits)
{
    // 2^32 ms is 4294967.296 s.
    sys::VirtualClock clock(4294967.0, 0.0);
    const uint32_t before = sys::GetTickCount();
    EXPECT_EQ(before, 4294967000u);
    clock.Advance(0.5);
    const uint32_t after = sys::GetTickCount();
    EXPECT_EQ(after, 204u);
    // Differences taken in unsigned arithmetic stay right across the wrap.
    EXPECT_EQ(uint32_t(after - before), 500u);
}

TEST(Clock, WaitingOnTheRealClockSleepsInsteadOfSpinning)
{
    const double start = sys::GetClock();
    const double processorBefore = ProcessorSeconds();
    sys::WaitUntil(start + 0.2);
    EXPECT_GE(sys::GetClock(), start + 0.2);
    // A spinning wait would keep the processor busy all the time.
    EXPECT_LT(ProcessorSeconds() - processorBefore, 0.1);
    // A moment already past returns at once.
    sys::WaitUntil(start);
}
