#pragma once
// The one clock of the product: monotonic, sub-millisecond, and replaceable
// by a virtual clock in tests so that busy-wait animations take no real time.

#include <cstdint>

namespace sys {

// Seconds since an arbitrary origin; only differences of two readings mean
// anything. Never goes backwards.
double GetClock();

// Milliseconds of the same clock, wrapping around at 2^32 like a 32-bit tick
// count.
uint32_t GetTickCount();

// Waits until the clock reads `until` or later. On the real clock the thread
// sleeps meanwhile; a virtual clock moves on with each reading.
void WaitUntil(double until);

// Milliseconds since local midnight by the wall clock (0 to 86399999).
// While a VirtualClock is installed, its time taken modulo one day, read
// without moving it on.
int32_t MillisecondsSinceMidnight();

// While an object of this class lives, GetClock and GetTickCount read a
// virtual time instead of the real clock. It starts at `startSeconds` and
// moves on only when read (each read advances it by `stepPerRead` after the
// reading) or when Advance is called. Installs nest: the destructor puts back
// the clock that was in place before. For the user-interface thread only.
class VirtualClock {
public:
    explicit VirtualClock(double startSeconds = 1000.0, double stepPerRead = 0.001);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // Moves the virtual time on by `seconds` (negative values are ignored).
    void Advance(double seconds);
    // The virtual time now, without moving it.
    double Now() const { return now_; }
    // Number of readings taken through GetClock and GetTickCount.
    int64_t Reads() const { return reads_; }

private:
    friend double ReadClock();
    double Read();

    double now_;
    double step_;
    int64_t reads_ = 0;
    VirtualClock* previous_;
};

} // namespace sys
