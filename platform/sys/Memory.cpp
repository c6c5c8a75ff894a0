#include "platform/sys/Memory.h"
#include "platform/sys/Background.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <vector>

namespace sys {

void TuneHeapForPictures()
{
    // Blocks up to 32 MB (a full-screen surface is 8 MB) come from the heap,
    // and the heap keeps up to 256 MB of free space before it shrinks.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The threads share a few heaps: what a video's workers freed serves the
    // next video's instead of lying in heaps of their own, one per thread
    // that ever ran, which no trim gives back whole.
    mallopt(M_ARENA_MAX, 4);
}

namespace {

// What waits to be let go of, and whether a worker is asked for: one at a
// time, and one asked for again before it ran runs once.
std::mutex heldLock;
std::vector<std::shared_ptr<void>> held;
bool asked = false;

// Lets go of what is held and trims the heap, again while more came
// meanwhile.
void LetGoAndTrim()
{
    std::unique_lock lock(heldLock);
    do {
        std::vector<std::shared_ptr<void>> now;
        now.swap(held);
        lock.unlock();
        now.clear();
        malloc_trim(0);
        lock.lock();
    } while (!held.empty());
    asked = false;
}

} // namespace

bool ReturningFreeMemory()
{
    const std::lock_guard lock(heldLock);
    return asked;
}

void ReturnFreeMemoryWhenIdle(std::shared_ptr<void> letGoFirst)
{
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (!events)
        return; // no events to wait for: it goes here, and the heap keeps it
    {
        std::lock_guard lock(heldLock);
        if (letGoFirst)
            held.push_back(std::move(letGoFirst));
        if (asked)
            return;
        asked = true;
    }
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [waiting] {
        QObject::disconnect(*waiting);
        if (!RunOnWorker(LetGoAndTrim))
            LetGoAndTrim(); // no worker to be had: the window waits this once
    });
}

} // namespace sys
