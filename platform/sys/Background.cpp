#include "platform/sys/Background.h"
#include "platform/sys/SchedAttr.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <sched.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sys {

void RunInBackground(std::function<void()> work, std::weak_ptr<void> alive, std::function<void()> done)
{
    // The answer goes to an object living on the calling thread.
    QPointer<QObject> target = QCoreApplication::instance();
    if (target && target->thread() != QThread::currentThread())
        target = nullptr;
    std::thread([work = std::move(work), alive = std::move(alive), done = std::move(done), target] {
        if (work)
            work();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [alive, done] {
                if (!alive.expired() && done)
                    done();
            },
            Qt::QueuedConnection);
    }).detach();
}

void RunInParallel(int32_t parts, const std::function<void(int32_t part)>& work)
{
    std::vector<std::thread> workers;
    std::vector<int32_t> left; // no thread to be had: done here
    for (int32_t part = 1; part < parts; ++part) {
        try {
            workers.emplace_back(work, part);
        } catch (const std::system_error&) {
            left.push_back(part);
        }
    }
    if (parts > 0)
        work(0);
    for (const int32_t part : left)
        work(part);
    for (std::thread& worker : workers)
        worker.join();
}

int32_t ParallelParts(int32_t most)
{
    return std::clamp(int32_t(std::thread::hardware_concurrency()), 1, std::max(1, most));
}

void TakeShortTurns()
{
    // A turn of a fifth of a millisecond; the thread's policy and niceness stay.
    constexpr uint64_t kTurnNs = 200'000;
    // The threads and programs it starts take ordinary turns again: a worker
    // with turns as short would not make way for the window, and a program it
    // opens (the viewer, the desktop's launcher) has needs of its own.
    constexpr uint64_t kResetOnFork = 0x01;
    SchedAttr attr{};
    if (!ReadSchedAttr(attr) || attr.policy != SCHED_OTHER)
        return;
    attr.size = sizeof attr;
    attr.flags = kResetOnFork;
    attr.runtime = kTurnNs;
    ::syscall(SYS_sched_setattr, 0, &attr, 0);
}

} // namespace sys
