#include "platform/sys/Background.h"
#include "platform/sys/SchedAttr.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sys {

namespace {

// The kept workers: each waits for its next work once it is done. Work given
// while none waits starts one more.
class Workers {
public:
    bool Run(std::function<void()> work)
    {
        {
            const std::lock_guard lock(mutex_);
            if (idle_ > 0) {
                --idle_;
                queue_.push_back(std::move(work));
                wake_.notify_one();
                return true;
            }
            ++started_;
        }
        try {
            std::thread([this, first = std::move(work)]() mutable { Serve(std::move(first)); }).detach();
        } catch (const std::system_error&) {
            const std::lock_guard lock(mutex_);
            --started_;
            return false;
        }
        return true;
    }
    int32_t Waiting()
    {
        const std::lock_guard lock(mutex_);
        return idle_;
    }
    int32_t AtWork()
    {
        const std::lock_guard lock(mutex_);
        return started_ - idle_;
    }

private:
    void Serve(std::function<void()> work)
    {
        for (;;) {
            work();
            work = nullptr; // what it holds goes before the worker waits
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return !queue_.empty(); });
            work = std::move(queue_.front());
            queue_.pop_front();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_; // given to workers that wait, one each
    int32_t idle_ = 0;                        // waiting workers no work is given to yet
    int32_t started_ = 0;                     // workers started, at work or waiting
};

Workers* kept = nullptr; // its threads outlive the program's statics

Workers& KeptWorkers()
{
    static const bool made = [] {
        kept = new Workers;
        // A child forked from the program has none of the workers' threads,
        // and may have forked while one held the lock: it keeps workers of its own.
        pthread_atfork(nullptr, nullptr, [] { kept = new Workers; });
        return true;
    }();
    (void)made;
    return *kept;
}

} // namespace

bool RunOnWorker(std::function<void()> work)
{
    return KeptWorkers().Run(std::move(work));
}

int32_t WorkersWaiting()
{
    return KeptWorkers().Waiting();
}

int32_t WorkersAtWork()
{
    return KeptWorkers().AtWork();
}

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
    // The parts on workers and how many of them are still at work; shared
    // with them, as a worker may still be telling its end as this returns.
    struct Running {
        std::mutex mutex;
        std::condition_variable ended;
        int32_t left = 0;
    };
    const auto running = std::make_shared<Running>();
    std::vector<int32_t> here; // no worker to be had: done here
    for (int32_t part = 1; part < parts; ++part) {
        {
            const std::lock_guard lock(running->mutex);
            ++running->left;
        }
        const bool taken = RunOnWorker([running, &work, part] {
            work(part);
            const std::lock_guard lock(running->mutex);
            if (--running->left == 0)
                running->ended.notify_all();
        });
        if (!taken) {
            const std::lock_guard lock(running->mutex);
            --running->left;
            here.push_back(part);
        }
    }
    if (parts > 0)
        work(0);
    for (const int32_t part : here)
        work(part);
    std::unique_lock lock(running->mutex);
    running->ended.wait(lock, [&] { return running->left == 0; });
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
