/*
 * Reads time from the system's monotonic clock or, while one is installed, from the innermost
 * VirtualClock. GetClock, GetTickCount and WaitUntil go through ReadClock, so each of their
 * readings also moves virtual time on by its step. The installed pointer heads a chain of clocks
 * linked through previous_.
 */
#include "platform/sys/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace sys {

namespace {

VirtualClock* installed = nullptr;

double RealClock()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

double ReadClock()
{
    return installed ? installed->Read() : RealClock();
}

void WaitUntil(double until)
{
    for (double now = ReadClock(); now < until; now = ReadClock()) {
        if (installed)
            continue;
        // Slices of at most a millisecond keep the nanosecond field in range, and a sleep cut
        // short by a signal just leads to another reading.
        const double left = std::min(until - now, 0.001);
        timespec pause{0, long(left * 1e9)};
        nanosleep(&pause, nullptr);
    }
}

VirtualClock::VirtualClock(double startSeconds, double stepPerRead)
    : now_(std::isfinite(startSeconds) && startSeconds > 0 ? startSeconds : 0.0),
      step_(std::isfinite(stepPerRead) && stepPerRead > 0 ? stepPerRead : 0.0), previous_(installed)
{
    installed = this;
}

VirtualClock::~VirtualClock()
{
    // Taken out of the chain even when not the innermost one.
    if (installed == this) {
        installed = previous_;
        return;
    }
    // A clock destroyed out of order is unlinked from the one installed after it, so that one
    // later restores a live clock.
    for (VirtualClock* c = installed; c; c = c->previous_) {
        if (c->previous_ == this) {
            c->previous_ = previous_;
            break;
        }
    }
}

void VirtualClock::Advance(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0)
        now_ += seconds;
}

double VirtualClock::Read()
{
    const double t = now_;
    now_ += step_;
    ++reads_;
    return t;
}

double GetClock()
{
    return ReadClock();
}

int32_t MillisecondsSinceMidnight()
{
    constexpr double kDay = 86400000.0;
    // Now() leaves the virtual time unmoved; 86400.5 seconds wrap to 500.
    if (installed)
        return int32_t(std::fmod(std::floor(installed->Now() * 1000.0), kDay));
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return int32_t(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ts.tv_nsec / 1000000);
}

uint32_t GetTickCount()
{
    // Whole milliseconds, taken modulo 2^32 without overflow.
    const double ms = std::floor(ReadClock() * 1000.0);
    return uint32_t(uint64_t(std::fmod(ms, 4294967296.0)));
}

} // namespace sys
