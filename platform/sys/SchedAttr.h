#pragma once
// The system's description of how a thread is scheduled, in its first form
// (C libraries bring no declaration of it), and its reading for the calling
// thread.
#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

namespace sys {

struct SchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime; // for the ordinary policy: the length of a turn
    uint64_t deadline;
    uint64_t period;
};

// The calling thread's; false where the system does not tell.
inline bool ReadSchedAttr(SchedAttr& attr)
{
    attr = SchedAttr{};
    return ::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0;
}

} // namespace sys
