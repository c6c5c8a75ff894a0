#include "platform/sys/Memory.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <atomic>
#include <malloc.h>
#include <memory>
#include <system_error>
#include <thread>

namespace sys {

void TuneHeapForPictures()
{
    // Blocks up to 32 MB (a full-screen surface is 8 MB) come from the heap,
    // and the heap keeps up to 256 MB of free space before it shrinks.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void ReturnFreeMemoryWhenIdle()
{
    // One at a time: asked again before it ran, it runs once.
    static std::atomic<bool> asked{false};
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    if (!events || asked.exchange(true))
        return;
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [waiting] {
        QObject::disconnect(*waiting);
        try {
            std::thread([] {
                malloc_trim(0);
                asked = false;
            }).detach();
        } catch (const std::system_error&) {
            asked = false; // no thread to be had: the heap keeps it
        }
    });
}

} // namespace sys
